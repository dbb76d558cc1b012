# The package's functions: the report's forms, the jobs' data frame in long form, what the
# arguments take, and the tool's one-line refusals.
library(clarveltamsel)

# A CSV report reads back with one row per combination and level.
report <- clarvel_report(shape = c("pyramid", "rectangle"), jobs = 4, seed = 3,
                         threads = 2, format = "csv")
stopifnot(is.character(report), length(report) == 1)
rows <- read.csv(text = report)
stopifnot(nrow(rows) == 16, identical(unique(rows$shape), c("pyramid", "rectangle")),
          all(rows$seed == 3), all(rows$jobs == 4))

# The same arguments give the same text on any number of threads.
stopifnot(identical(clarvel_report(jobs = 6, seed = 8, threads = 1),
                    clarvel_report(jobs = 6, seed = 8, threads = 3)))

# Whole numbers given as doubles, integers or texts are the same value; NULL is not given.
stopifnot(identical(tamsel_report(runs = 10, jobs = 2, seed = 1, format = "json"),
                    tamsel_report(runs = 10L, jobs = "2", seed = 1L, format = "json",
                                  precision = NULL)))

# R's numbers are doubles: a whole one is the count it is (1e5 is 100000, the standard limit).
stopifnot(identical(clarvel_report(max_periods = 1e5, jobs = 2, seed = 1),
                    clarvel_report(jobs = 2, seed = 1)))

# Each job's records: the mean of the jobs' periods is the report's.
jobs <- clarvel_jobs(shape = "rectangle", jobs = 5, seed = 21, threads = 2)
stopifnot(identical(names(jobs), c("seed", "combination", "shape", "bias", "turnover",
                                   "max_periods", "job", "record", "value")),
          all(jobs$seed == "21"), identical(sort(unique(jobs$job)), 0:4))
periods <- jobs[jobs$record == "periods", "value"]
reported <- read.csv(text = clarvel_report(shape = "rectangle", jobs = 5, seed = 21,
                                           format = "csv"))
stopifnot(length(periods) == 5, isTRUE(all.equal(mean(periods), reported$periods_mean[1])))

cells <- tamsel_jobs(rate = c("10%", "40%"), runs = 10, jobs = 2, seed = 7, threads = 1)
stopifnot(nrow(cells) == 2 * 2 * 4 * 2 * 5, is.integer(cells$runs),
          identical(head(cells$record, 2), c("M:1:1", "M:1:2")))

# Refusals stop with the tool's own line.
refusal <- function(expr) tryCatch({ expr; "" }, error = function(e) conditionMessage(e))
stopifnot(identical(refusal(clarvel_report(shape = "triangle")),
                    paste0("--shape: 'triangle' is not allowed; allowed: pyramid, rectangle, ",
                           "8 head-counts from level 1 up, parted by '/', each at least 1 and ",
                           "adding up to 1424, e.g. 500/350/200/150/100/74/40/10, or a ",
                           "comma-separated list of them")),
          identical(refusal(tamsel_jobs(jobs = 0)),
                    "--jobs: '0' is not allowed; allowed: a whole number from 1 to 100000000"),
          identical(refusal(clarvel_report(statistic = "women_share:8")),
                    "--statistic: needs --precision, the half-width aimed at"),
          identical(refusal(tamsel_report(shape = "pyramid")),
                    paste0("'shape' is not an argument of tamsel-cli; allowed: rate, dist, runs, ",
                           "notice_extreme, notice_middle, loss, recall_extreme, recall_middle, ",
                           "capacity, members, periods, jobs, seed, threads, compare, format, ",
                           "precision, statistic")),
          identical(refusal(clarvel_report("pyramid")),
                    "every argument needs its name, as in shape = \"pyramid\""),
          identical(refusal(clarvel_report(bias = NA)), "bias: NA is not allowed"))
