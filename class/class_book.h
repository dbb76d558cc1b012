// The classes the server holds, as they stand in its database: each class's code, teacher's
// key, activity, groups' settings, batch seed, expiry and state, and its students in the order
// they joined, each with the group and job given at the join (job j of group g draws from
// JobSeed(seed, g, j)), the optional nickname, the prediction and the run the server computed.
// The database is the truth: this is what it holds, read at start and changed only after each
// change is committed there.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "class/activities.h"
#include "class/class_model.h"

namespace ct::classroom {

inline constexpr std::size_t kMostStudents = 300;  // in one class
inline constexpr std::size_t kMostClasses = 5000;  // on one server at once

struct Submission {
  std::string record;  // the tools' record of the job the server ran
  std::optional<double> value;
  bool removed = false;  // by the teacher: kept out of every number
};

struct Student {
  std::int64_t id = 0;  // the database's
  std::string token;
  std::string nickname;  // empty: none given, or hidden (and deleted) by the teacher
  bool nicknameHidden = false;
  int group = 0;
  int job = 0;
  std::optional<double> prediction;
  std::optional<Submission> submission;
};

struct ClassRecord {
  std::int64_t id = 0;
  std::string code;
  std::string key;
  const Activity* activity = nullptr;
  std::vector<SettingTexts> groups;
  std::uint64_t seed = 0;
  std::int64_t created = 0;  // seconds since 1970
  std::int64_t expires = 0;
  bool closed = false;
  std::int64_t version = 0;  // counts the class's changes
  std::vector<Student> students;

  // The students of a group, and who joins next: the group with the fewest students, the
  // first of them on a tie.
  int StudentsIn(int group) const;
  int NextGroup() const;
  const Student* FindStudent(std::int64_t id) const;
  Student* FindStudent(std::int64_t id);
};

class ClassBook {
 public:
  ClassRecord* Find(std::string_view code);
  const ClassRecord* Find(std::string_view code) const;
  ClassRecord* FindById(std::int64_t id);

  // The student of a token in that class; none in another class.
  Student* FindStudent(ClassRecord& record, std::string_view token);

  ClassRecord& Add(ClassRecord record);
  void AddStudent(ClassRecord& record, Student student);
  void Remove(std::int64_t classId);
  void Clear();

  std::size_t Size() const { return byCode_.size(); }
  template <class F>
  void ForEach(F&& f) {
    for (auto& [code, record] : byCode_)
      f(record);
  }

 private:
  std::map<std::string, ClassRecord, std::less<>> byCode_;
  std::unordered_map<std::int64_t, std::string> codeOfId_;
  // A token's class and student, by the token.
  std::unordered_map<std::string, std::pair<std::int64_t, std::int64_t>> tokens_;
};

}  // namespace ct::classroom
