// The state of one simulated organisation: eight levels of fixed head-count, 1424 staff
// slots ordered from the top level down, and the per-level measures of the last period.
// One object holds everything a job touches, so a program owns one for its life and
// tests or batch tools can run many side by side. Tables count from 1 (index 0 unused).
#pragma once

#include <array>
#include <cstdint>

namespace ct::organisation {

inline constexpr int kLevels = 8;
inline constexpr int kSlots = 1424;

// The standard values of the settings that shape every hire and the first staff: a score is
// drawn from a normal distribution of this mean and standard deviation, a man's carrying the
// bias on top; a hire is a woman with this chance. Each job takes its own from its settings.
inline constexpr double kScoreMean = 50.0;
inline constexpr double kScoreSd = 10.0;
inline constexpr double kWomanChance = 0.5;

// One staff slot; copied and exchanged whole. The score first, so that the record packs
// into 16 bytes: two 8-byte moves per copy, and the staff fits the processor's first cache
// better (a few per cent of a job in the browser).
struct TEmployee {
  double Score = 0.0;           // normal(ScoreMean, ScoreSd), plus Bias for a man
  std::int32_t EmployeeNo = 0;  // 1..1424 first staff, higher numbers hired during the job
  bool Occupied = false;
  bool Female = false;
  std::uint8_t Level = 0;  // level 1..8 of the slot's range; 0 in a cleared slot
};
static_assert(sizeof(TEmployee) == 16, "a record is two 8-byte words");

using LevelTable = std::array<std::int32_t, kLevels + 1>;  // indexed by level 1..8

// The two shapes of the organisation: head-counts per level, each summing to 1424, every
// size even. Level 6 of the pyramid holds 74.
enum class Shape { Pyramid, Rectangle };

inline constexpr LevelTable PyramidSizes = {0, 500, 350, 200, 150, 100, 74, 40, 10};
inline constexpr LevelTable RectangleSizes = {0, 178, 178, 178, 178, 178, 178, 178, 178};

inline constexpr const LevelTable& LevelSizesOf(Shape shape) {
  return shape == Shape::Pyramid ? PyramidSizes : RectangleSizes;
}

struct Organisation {
  std::array<TEmployee, kSlots + 1> Staff{};  // slots 1..1424, top level first
  LevelTable LevelSize{};                     // head-counts in force
  double Bias = 0.0;
  std::int32_t HireCount = 0;  // last employee number given out

  std::int32_t PeriodNo = 0;
  std::array<std::int32_t, kLevels + 1> FemaleCount{};
  std::array<double, kLevels + 1> MeanScore{};
  std::int32_t ReplacedCount = 0;  // slots held by employees hired during the job
  bool Finished = false;           // no member of the first staff is left

  // Chance that an employee leaves in a period, put in force with the other settings at
  // every job start (settings.h): the standard one in the window, a setting of the tools.
  double LeaveChance = 0.0;
  // Every score's mean and sd, and a hire's chance of being a woman, put in force in the same
  // way; they start at the standard values.
  double ScoreMean = kScoreMean;
  double ScoreSd = kScoreSd;
  double WomanChance = kWomanChance;

  // Slots whose record came in, by staffing, promotion or hiring, since their level was
  // last reordered; the level's other records still stand in the order it left them.
  std::array<bool, kSlots + 1> Newcomer{};
};

struct SlotRange {
  int first;
  int last;  // first - 1 for an empty level
};

// Slots of a level under the sizes in force: level 8 takes the first LevelSize[8]
// slots, level 1 the last LevelSize[1].
inline SlotRange LevelSlots(const Organisation& org, int level) {
  int first = 1;
  for (int above = level + 1; above <= kLevels; ++above)
    first += org.LevelSize[above];
  return {first, first + org.LevelSize[level] - 1};
}

}  // namespace ct::organisation
