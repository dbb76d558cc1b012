#!/usr/bin/env bash
# One window's menu records as a desktop reads them: the .desktop entry and the AppStream
# record validate cleanly, and they agree with each other, with the icons built for them
# and with the screenshots the README shows, and its help link names its guide.
#   menu_records_test.sh APP_ID PACKAGING_SOURCE PACKAGING_BUILD DOCS
set -euo pipefail
id=$1 source=$2 build=$3 docs=$4
desktop=$source/applications/$id.desktop
metainfo=$build/metainfo/$id.metainfo.xml
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Errors and warnings fail; the one hint left is that Education and Science are both main
# categories, which is what the entries are meant to say.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
grep -E ': (error|warning):' <<<"$report" && fail "desktop-file-validate complains about $desktop"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects $metainfo"

key() { sed -n "s/^$1=//p" "$desktop"; }
element() { sed -n "s:.*<$1[^>]*>\\(.*\\)</$1>.*:\\1:p" "$metainfo"; }

[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), not $id"
[ "$(key Categories)" = "Education;Science;" ] || fail "Categories=$(key Categories)"
[ "$(element id)" = "$id" ] || fail "metainfo id is $(element id)"
[ "$(element launchable)" = "$id.desktop" ] || fail "metainfo launches $(element launchable)"
program=$(key Exec)
[ "$(key TryExec)" = "$program" ] || fail "TryExec=$(key TryExec), Exec=$program"
grep -qx "$program" <<<"$(element binary)" || fail "metainfo does not provide $program"

# The software centre's help link: the program's guide on the published site, one the
# project builds (from a model's docs/ folder).
help=$(element url)
guide=${help##*/}
[ -n "$help" ] && compgen -G "$source/../*/docs/$guide.in" >/dev/null ||
  fail "metainfo's help link '$help' names no guide"
case $id:$guide in
  *.Clarvel:guide-clarvel.html | *.Tamsel2:guide-perception.html | *.Tamsel1:guide-perception.html) ;;
  *) fail "$id's help link is $guide, not its own guide" ;;
esac

# The scalable icon and one PNG per hicolor size, each really that size.
[ -f "$source/icons/$id.svg" ] || fail "no scalable icon $id.svg"
for size in 16 22 24 32 48 64 128 256; do
  png=$build/icons/${size}x$size/$id.png
  if [ ! -f "$png" ]; then
    fail "no $png"
    continue
  fi
  # Width and height are the two big-endian words after the PNG signature and IHDR tag.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
done

# The screenshots are the README's pictures: the same file names under docs/.
shots=$(element image)
[ -n "$shots" ] || fail "metainfo has no screenshot"
for url in $shots; do
  name=${url##*/}
  [ -f "$docs/$name" ] || fail "screenshot $url has no docs/$name"
  grep -q "(docs/$name)" "$docs/../README.md" || fail "the README does not show docs/$name"
done

[ "$failures" -eq 0 ] || exit 1
echo "$id: desktop entry, metainfo, icons and screenshots agree"
