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
                           "precision, statistic, provenance")),
          identical(refusal(clarvel_report("pyramid")),
                    "every argument needs its name, as in shape = \"pyramid\""),
          identical(refusal(clarvel_report(bias = NA)), "bias: NA is not allowed"))

# A factor (expand.grid, read.csv(stringsAsFactors = TRUE)) is read by its labels, never its
# codes, in every argument: each call the same text as with the plain values.
plain <- function(f, ...) f(..., seed = 1, threads = 1)
same <- list(
  list(clarvel_report, list(bias = factor(c(0, 4.58)), jobs = 3),
       list(bias = c(0, 4.58), jobs = 3)),
  list(clarvel_report, list(shape = factor(c("rectangle", "pyramid")), jobs = factor(2)),
       list(shape = c("rectangle", "pyramid"), jobs = 2)),
  list(clarvel_report, list(turnover = factor(0.3), max_periods = factor(60),
                            format = factor("csv"), jobs = 2),
       list(turnover = 0.3, max_periods = 60, format = "csv", jobs = 2)),
  list(tamsel_report, list(rate = factor(c("40%", "5%")), dist = factor("skew"),
                           runs = factor(10), jobs = 2),
       list(rate = c("40%", "5%"), dist = "skew", runs = 10, jobs = 2)),
  list(tamsel_report, list(runs = 10, jobs = 150, precision = factor(0.05),
                           statistic = factor("Pd:2:5")),
       list(runs = 10, jobs = 150, precision = 0.05, statistic = "Pd:2:5")))
for (case in same)
  stopifnot(identical(do.call(plain, c(list(case[[1]]), case[[2]])),
                      do.call(plain, c(list(case[[1]]), case[[3]]))))
grid <- expand.grid(bias = c(0, 4.58), shape = "rectangle")
stopifnot(is.factor(grid$shape),
          identical(clarvel_jobs(shape = grid$shape[1], bias = grid$bias, jobs = 2, seed = 1),
                    clarvel_jobs(shape = "rectangle", bias = c(0, 4.58), jobs = 2, seed = 1)))

# What would run the wrong settings, or give no number, stops with one line naming it;
# what the user typed shows escaped.
bias_allowed <- paste("1% (2.01 points), 5% (4.58 points), a number of points from 0 to 1000,",
                      "or a comma-separated list of them")
refused <- list(
  list(quote(clarvel_report(bias = factor(NA))), "bias: NA is not allowed"),
  list(quote(clarvel_report(bias = numeric(0))),
       paste0("--bias: '' is not a list; allowed: ", bias_allowed)),
  list(quote(tamsel_report(jobs = character(0))),
       "--jobs: '' is not allowed; allowed: a whole number from 1 to 100000000"),
  list(quote(clarvel_report(bias = c(1, 1))),
       paste0("--bias: '1' is given twice; allowed: ", bias_allowed, ", each once")),
  list(quote(clarvel_report(shape = factor(c("pyramid", "pyramid")))),
       paste("--shape: 'pyramid' is given twice; allowed: pyramid, rectangle, 8 head-counts",
             "from level 1 up, parted by '/', each at least 1 and adding up to 1424, e.g.",
             "500/350/200/150/100/74/40/10, or a",
             "comma-separated list of them, each once")),
  list(quote(clarvel_report(bias = 1.7e308)),
       paste0("--bias: '1.7e+308' is not allowed; allowed: ", bias_allowed)),
  list(quote(tamsel_report(dist = "\001bell\n")),
       paste("--dist: '\\x01bell\\x0a' is not allowed; allowed: bell, skew, bimodal, 7 weights",
             "of the categories 1 to 7, parted by '/', each from 0 to 1000000 and not all 0,",
             "e.g. 1/2/4/6/4/2/1, or a",
             "comma-separated list of them")))
for (case in refused) stopifnot(identical(refusal(eval(case[[1]])), case[[2]]))

# A table too large for the memory stops before any job runs, saying what to ask for instead.
line <- refusal(clarvel_jobs(jobs = 1e8, bias = 0:3))
stopifnot(grepl(paste0("^--jobs: '100000000' is too many for the memory here: 4 combinations ",
                       "of 100000000 jobs would hold about [0-9.]+ [GT]B in their results and ",
                       "the jobs' table, and [0-9.]+ [KMGT]B is available; allowed: at most ",
                       "[0-9]+ jobs per combination here, or fewer combinations; ",
                       "clarvel_report\\(\\) of the same arguments keeps about [0-9]+ bytes a ",
                       "job$"), line))

# The package is cited with its year, and without a warning.
warned <- FALSE
cited <- withCallingHandlers(format(citation("clarveltamsel"), style = "text"),
                             warning = function(w) { warned <<- TRUE; invokeRestart("muffleWarning") })
stopifnot(!warned, grepl("(2026)", cited, fixed = TRUE),
          grepl(paste("R package version", packageVersion("clarveltamsel")), cited, fixed = TRUE))

# A report with its provenance: the report and the crate in the folder, the crate naming the
# package as what ran it and the tool's command line that makes the report again.
crate <- file.path(tempfile("crate-"), "run")
dir.create(dirname(crate))
text <- clarvel_report(jobs = 2, seed = 9, format = "json", provenance = crate)
stopifnot(identical(sort(list.files(crate)), c("report.json", "ro-crate-metadata.json")),
          identical(readChar(file.path(crate, "report.json"), 1e6, useBytes = TRUE), text))
metadata <- readLines(file.path(crate, "ro-crate-metadata.json"))
stopifnot(any(grepl("\"name\": \"clarveltamsel (R)\"", metadata, fixed = TRUE)),
          any(grepl(paste0("\"description\": \"clarvel-cli --shape pyramid --bias 5% --turnover ",
                           "0.15 --max-periods 100000 --jobs 2 --seed 9 --format json --output ",
                           "report.json\""), metadata, fixed = TRUE)))
unlink(dirname(crate), recursive = TRUE)
