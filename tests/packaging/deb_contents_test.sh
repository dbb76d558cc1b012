#!/usr/bin/env bash
# The package's fields and its exact list of files, with their owners and modes.
#   deb_contents_test.sh DEB VERSION EXPECTED_FILES
set -euo pipefail
deb=$1 version=$2 expected=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = clarvel-tamsel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project is $version"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)'"

# Libraries found by dpkg-shlibdeps, what the windows load at run time, and what opens the
# offline file.
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libstdc++6 libc6 qt6-qpa-plugins fonts-ipafont-gothic \
  fonts-liberation sensible-utils; do
  grep -Eq "(^|, )${needed//+/\\+}( |,|\$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "Description has no real long text: $description"

# Every file and link (folders follow from them), exactly.
listing=$(dpkg-deb --contents "$deb")
actual=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
if ! diff -u <(sort "$expected") <(printf '%s\n' "$actual") >&2; then
  fail "the file list differs from $expected (- expected, + in the package)"
fi

# Programs executable by all, everything else readable by all, all owned by root.
while read -r mode owner _ _ _ path _; do
  case $mode in
    d*) want=drwxr-xr-x ;;
    *) case $path in ./usr/bin/*) want=-rwxr-xr-x ;; *) want=-rw-r--r-- ;; esac ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
done <<<"$listing"

[ "$failures" -eq 0 ] || exit 1
echo "clarvel-tamsel $version: fields, $(wc -l <<<"$actual") files and their modes as expected"
