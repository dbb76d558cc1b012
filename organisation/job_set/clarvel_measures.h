// Clarvel's statistics as one schema: the periods a job took, and at each level the women's
// share and the mean score at the end of the job, over the jobs that ended; with the
// comparison, each level's difference from the same job without the bias. And the record of a
// job's raw result: its periods, each level's women and mean score, and whether it was stopped
// at the period limit. Every report, reader, plot and precision target of Clarvel is made
// from these rows.
#pragma once

#include <array>
#include <string_view>

#include "common/report/job_records.h"
#include "common/report/measures.h"
#include "organisation/job_set/clarvel_job_result.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

using ClarvelMeasure = ct::report::Measure<ClarvelJobResult, ClarvelSettings>;
using ct::report::Place;

// The one axis along which Clarvel's statistics are split. A place's at[0] is therefore the level
// itself, counted from 1, and it indexes the job's arrays and the size tables directly, with no
// shift by one.
inline constexpr ct::report::PlaceAxis kLevelAxis{.name = "level",
                                                  .count = kLevels,
                                                  .label = "Level",
                                                  .help = "L a level from 1 to 8",
                                                  .tableWidth = 5};

// Rank 1 goes with the single axis: only at[0] of a place is read in these rows. The size is an
// extra beside the statistics, the same for each job of a combination because it follows from the
// settings.
inline constexpr ct::report::Places<ClarvelSettings> kLevelPlaces{
    .key = "levels",
    .axes = {kLevelAxis},
    .rank = 1,
    .extra = {.name = "size",
              .tableWidth = 5,
              .value = [](const ClarvelSettings& settings, const Place& place) {
                // The size depends on the shape alone, so it can be given even where no job of the
                // combination finished.
                return static_cast<int>(LevelSizesOf(settings.shape)[place.at[0]]);
              }}};

// Each row pairs a name with a function that takes one number from one job; the template's 3 has
// to equal the number of rows. The periods are a single number per job, so that row turns perPlace
// off and ignores its place, and it takes no part in the comparison. The functions do not look at
// whether the job finished, so leaving out stopped jobs is up to their callers. The names are also
// keys: TopWomenShare finds its row by the text women_share, so a renamed row needs that text
// changed too.
inline constexpr ct::report::MeasuresSchema<ClarvelJobResult, ClarvelSettings, 3> kClarvelMeasures{
    .rows = {{
        {.name = "periods",
         .perPlace = false,
         .value = [](const ClarvelJobResult& job, const ClarvelSettings&,
                     const Place&) { return static_cast<double>(job.periods); },
         .decimals = 2,
         .spread = ct::report::Spread::IntervalAndRange,
         .compared = false,
         .heading = "periods",
         .help = "the periods a job took to replace the whole first staff",
         .plot = {.title = "Periods a job took",
                  .yLabel = "Jobs",
                  .xLabel = "Periods",
                  .histogramWidth = 1.0}},
        {.name = "women_share",
         .value =
             [](const ClarvelJobResult& job, const ClarvelSettings& settings, const Place& place) {
               const int level = place.at[0];
               // The cast comes before the division to keep the fraction: 3 women in a level of 12
               // give 0.25, where whole numbers would give 0. Numerator and size have to be of the
               // same level, and the settings have to be those the job ran with, since another
               // shape would give another size.
               return static_cast<double>(job.women[level]) / LevelSizesOf(settings.shape)[level];
             },
         .decimals = 4,
         .heading = "women share",
         .help = "the women's share of a level at the end of a job",
         .plot = {.title = "Women's share at the end of a job, by level",
                  .yLabel = "Women's share",
                  .differenceTitle =
                      "Difference from no bias in the women's share, by level (paired by job seed)",
                  .differenceYLabel = "Women's share less that without bias"}},
        {.name = "mean_score",
         .value = [](const ClarvelJobResult& job, const ClarvelSettings&,
                     const Place& place) { return job.meanScore[place.at[0]]; },
         .decimals = 3,
         .heading = "mean score",
         .help = "the mean score of a level at the end of a job",
         .plot = {.title = "Mean score at the end of a job, by level",
                  .yLabel = "Mean score",
                  .differenceTitle =
                      "Difference from no bias in the mean score, by level (paired by job seed)",
                  .differenceYLabel = "Mean score less that without bias"}},
    }},
    .places = kLevelPlaces,
    .comparison = {.key = "compared_with_no_bias", .placesKey = "levels"},
    .table = {.meanWidth = 8, .ci95Width = 7, .sdWidth = 8, .headingWidth = 35}};

using ClarvelRecordField = ct::report::RecordField<ClarvelJobResult>;

// Each get and set are a pair that must undo one another, so that a job written and read back
// gives the same statistics. All values pass as doubles, and the whole numbers are cast back to
// int on the way in. The women's upper bound is the slots of the whole organisation, because a
// level's size depends on the shape and these functions receive no settings. The last field turns
// the sense round: a finished job gives 0 and a stopped one 1, and set takes exactly 0 as
// finished.
inline constexpr std::array<ClarvelRecordField, 4> kClarvelRecords{{
    {.name = "periods",
     .kind = ct::report::FieldKind::Whole,
     .low = 1,
     .high = kMaxPeriodsSetting.high,
     .get = [](const ClarvelJobResult& job,
               const Place&) { return static_cast<double>(job.periods); },
     .set = [](ClarvelJobResult& job, const Place&,
               double value) { job.periods = static_cast<int>(value); }},
    {.name = "women",
     .perPlace = true,
     .kind = ct::report::FieldKind::Whole,
     .low = 0,
     .high = kSlots,
     .get = [](const ClarvelJobResult& job,
               const Place& place) { return static_cast<double>(job.women[place.at[0]]); },
     .set = [](ClarvelJobResult& job, const Place& place,
               double value) { job.women[place.at[0]] = static_cast<int>(value); }},
    {.name = "mean_score",
     .perPlace = true,
     .get = [](const ClarvelJobResult& job,
               const Place& place) { return job.meanScore[place.at[0]]; },
     .set = [](ClarvelJobResult& job, const Place& place,
               double value) { job.meanScore[place.at[0]] = value; }},
    {.name = "unfinished",
     .kind = ct::report::FieldKind::UnfinishedMark,
     .get = [](const ClarvelJobResult& job, const Place&) { return job.finished ? 0.0 : 1.0; },
     .set = [](ClarvelJobResult& job, const Place&, double value) { job.finished = value == 0.0; }},
}};

}  // namespace ct::organisation
