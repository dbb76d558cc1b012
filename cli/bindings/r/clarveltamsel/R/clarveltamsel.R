# Each function passes its named arguments, each a value or a vector, to the tools' own
# command line and core; a refused value stops with the tool's one-line message.

clarvel_report <- function(...) {
  .Call(ct_report, "clarvel", list(...))
}

tamsel_report <- function(...) {
  .Call(ct_report, "tamsel", list(...))
}

clarvel_jobs <- function(...) {
  .Call(ct_jobs, "clarvel", list(...))
}

tamsel_jobs <- function(...) {
  .Call(ct_jobs, "tamsel", list(...))
}
