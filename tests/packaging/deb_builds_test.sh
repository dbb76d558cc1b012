#!/usr/bin/env bash
# Builds the suite's Debian package from the release tree into a folder of its own, as
# ./dev package does, so the tests after it check a package made afresh.
#   deb_builds_test.sh CPACK CPACK_CONFIG OUT_DIR EXPECTED_DEB
set -euo pipefail
cpack=$1 config=$2 out=$3 deb=$4

rm -rf "$out"
"$cpack" --config "$config" -G DEB -B "$out"
if [ ! -f "$deb" ]; then
  echo "no package at $deb; the folder holds:" >&2
  ls -l "$out" >&2
  exit 1
fi
