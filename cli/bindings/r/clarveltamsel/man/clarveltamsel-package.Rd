\name{clarveltamsel-package}
\alias{clarveltamsel-package}
\alias{clarveltamsel}
\docType{package}
\title{Clarvel and Tamsel2 job sets on the tools' own core}
\description{
The models of Clarvel and Tamsel2, run in process on the C++ core of the
command-line tools: see \code{\link{clarvel_report}}.
}
