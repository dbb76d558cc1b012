#!/usr/bin/env bash
# The plain CMake flow with CMake's default generator, Unix Makefiles, which (unlike Ninja)
# does not make the folder a custom command writes into. A fresh tree in a temporary folder,
# configured as a user's first `cmake -S . -B build` is, builds the targets that custom
# commands make into folders of their own (the icons, the guides and ODD pages), unoptimised
# to be quick and going on past a failure so that every fault shows; each of their files must
# then be there.
#   default_generator_test.sh SOURCE_DIR JOBS
set -euo pipefail
source=$1 jobs=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/build

if ! cmake -S "$source" -B "$tree" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=None \
    -DCT_BUILD_TESTS=OFF -DCT_PYTHON=OFF -DCT_R_PACKAGE=OFF >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  echo "FAIL: the tree does not configure with Unix Makefiles" >&2
  exit 1
fi
if ! cmake --build "$tree" -j "$jobs" --target ct_icons ct_doc_guides -- -k \
    >"$scratch/build.log" 2>&1; then
  grep -E 'Error|No such file|\*\*\*' "$scratch/build.log" | sort -u | head -n 20
  echo "FAIL: the custom commands' targets do not build with Unix Makefiles" >&2
  exit 1
fi

failures=0
for file in packaging/icons/16x16/org.clarveltamsel.Clarvel.png \
    packaging/icons/256x256/org.clarveltamsel.Tamsel1.png guides/doc/guide-clarvel.html \
    guides/doc/guide-perception.html guides/doc/clarvel-odd.html guides/doc/perception-odd.html \
    guides/doc/site.css; do
  if [ ! -s "$tree/$file" ]; then
    echo "FAIL: $file was not made" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "the custom commands' targets build with Unix Makefiles"
