\name{clarvel_report}
\alias{clarvel_report}
\alias{tamsel_report}
\alias{clarvel_jobs}
\alias{tamsel_jobs}
\title{Clarvel and Tamsel2 job sets: the tools' reports and each job's records}
\description{
Runs whole jobs of Clarvel or Tamsel2 on the core of the command-line tools
\code{clarvel-cli} and \code{tamsel-cli}, on every core unless \code{threads}
says otherwise. The report is the text the tool writes for the same options,
byte for byte; the jobs' records come as a data frame in long form.
}
\usage{
clarvel_report(...)
tamsel_report(...)
clarvel_jobs(...)
tamsel_jobs(...)
}
\arguments{
\item{...}{Named arguments: each is the tool's option without its dashes
(\code{max_periods} for \code{--max-periods}), a value or a vector of values,
each value one combination. Clarvel takes \code{shape}, \code{bias},
\code{turnover} and \code{max_periods}; Tamsel2 takes \code{rate},
\code{dist} and \code{runs}; both take \code{jobs}, \code{seed},
\code{threads}, \code{compare} (\code{TRUE} or \code{FALSE}),
\code{format} (\code{"csv"}, \code{"json"} or \code{"table"}),
\code{precision}, \code{statistic} and \code{provenance} (the reports
only: a folder, into which the report is written as \code{report.csv},
\code{report.json} or \code{report.txt} beside \code{ro-crate-metadata.json},
its provenance as a Workflow Run RO-Crate, which \code{clarvel-cli replay}
or \code{tamsel-cli replay} runs again). An argument not given takes the
tool's standard value. A factor is read by its labels.}
}
\value{
\code{clarvel_report} and \code{tamsel_report}: the report as one character
string. \code{clarvel_jobs} and \code{tamsel_jobs}: a data frame with one row
per job and recorded value, with the columns \code{seed} (as text, since a
seed may exceed what a double holds exactly), \code{combination} (from 1),
each setting, \code{job} (from 0, as the tools' files count them),
\code{record} (such as \code{"women:2"} for level 2, \code{"M:1:3"} for group
1 and period 3) and \code{value}.
}
\details{
A value the tool refuses stops with the tool's own one-line message. An
interrupt (Ctrl-C, Esc) stops the workers between two periods.
}
\examples{
report <- clarvel_report(shape = c("pyramid", "rectangle"), bias = 4.58,
                         jobs = 20, seed = 1, threads = 2, format = "csv")
cat(report)
jobs <- tamsel_jobs(rate = "10\%", runs = 10, jobs = 3, seed = 7, threads = 1)
head(jobs)
}
