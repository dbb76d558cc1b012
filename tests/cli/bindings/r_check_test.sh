#!/usr/bin/env bash
# R CMD check of the R package as the build made it (its sources with the build's Makevars):
# no error and no warning. Its own tests (tests/ in the package) run as part of the check.
# Usage: r_check_test.sh R PACKAGE_DIR
set -euo pipefail
r=$1
package=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
if ! "$r" CMD build --no-manual "$package" >build.log 2>&1; then
  cat build.log
  exit 1
fi
tarball=$(echo clarveltamsel_*.tar.gz)
# The check's look at file times asks a web server for the time; this machine may have none.
status=0
_R_CHECK_FUTURE_FILE_TIMESTAMPS_=false _R_CHECK_SYSTEM_CLOCK_=false \
  "$r" CMD check --no-manual "$tarball" >check.log 2>&1 || status=$?
cat check.log
[ $status -eq 0 ] || exit 1
if grep -E '^Status: .*(ERROR|WARNING)' check.log; then
  exit 1
fi
grep -E '^Status: ' check.log
