#!/usr/bin/env bash
# Installs the suite's Debian package as a user would (apt-get install ./x.deb), checks
# what that gives, and removes it again:
#   - the five programs and the class server in /usr/bin and on the default PATH, the tools'
#     and the server's --version naming the project's version, and a small batch from each
#     tool;
#   - the class server started from its installed path on its installed site, answering the
#     student's page, the teacher's and the activities, stopped by its pid with status 0;
#     its systemd unit installed and not enabled;
#   - the manual pages found by man, each tool's OPTIONS listing every option of its --help;
#   - the menu entries and icons in place;
#   - each window started from its installed path, found on a real X server, closed with
#     End, exit status 0.
# Where a real install must not happen -- not root and no password-less sudo, or the package
# already installed by hand, which a test must not take away -- the package is unpacked
# into a throw-away root instead (dpkg-deb -x) and the same checks run there.
# The package is the machine's, not the build tree's: two test runs at once (two checkouts)
# take turns, so that one never removes it under the other.
#   installed_programs_test.sh DEB VERSION INSTALLED_WINDOWS_CHECK
set -euo pipefail
deb=$(realpath "$1") version=$2 window_check=$3
turn=/tmp/clarvel-tamsel-installed-programs-test.lock
[ -e "$turn" ] || : 2>/dev/null >"$turn" || true
exec {turn_fd}<"$turn"  # read access is all flock needs, for every user
flock -w 900 "$turn_fd" || { echo "FAIL: another test run held $turn for 15 minutes" >&2; exit 1; }
package=$(dpkg-deb --field "$deb" Package)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; }
apt() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -y -o DPkg::Lock::Timeout=300 "$@"
}

scratch=$(mktemp -d)
mode=unpacked
cleanup() {
  if [ "$mode" = apt ] && installed; then apt remove --purge "$package" >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if installed || ! "${as_root[@]}" true 2>/dev/null; then
  root=$scratch/root
  dpkg-deb -x "$deb" "$root"
  man_path=(-M "$root/usr/share/man")
  echo "unpacked into $root (the package is installed already, or this user may not install)"
else
  mode=apt
  root=
  man_path=()
  if ! apt install "$deb" >"$scratch/apt.log" 2>&1; then
    cat "$scratch/apt.log" >&2
    echo "FAIL: apt-get install $deb" >&2
    exit 1
  fi
  echo "installed $package $version with apt-get"
fi
bin=$root/usr/bin
programs=(clarvel tamsel2 tamsel1 clarvel-cli tamsel-cli clarvel-tamsel-class)

for program in "${programs[@]}"; do
  [ -x "$bin/$program" ] || fail "$bin/$program is not installed"
  if [ "$mode" = apt ]; then
    found=$(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      sh -c "command -v $program" || true)
    [ -n "$found" ] || fail "$program is not on the default PATH"
  fi
done

for tool in clarvel-cli tamsel-cli clarvel-tamsel-class; do
  said=$("$bin/$tool" --version) || fail "$tool --version failed"
  [ "$said" = "$tool $version" ] || fail "$tool --version says '$said', the package is $version"
done
"$bin/clarvel-cli" --jobs 2 --seed 1 --threads 1 --format csv >"$scratch/clarvel.csv" ||
  fail "clarvel-cli batch failed"
"$bin/tamsel-cli" --runs 10 --jobs 2 --seed 1 --threads 1 --format csv >"$scratch/tamsel.csv" ||
  fail "tamsel-cli batch failed"
for result in clarvel tamsel; do
  [ "$(wc -l <"$scratch/$result.csv")" -gt 1 ] || fail "$result-cli wrote no result rows"
done

# The class server on loopback, a free port and a data folder of the test's own.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$bin/clarvel-tamsel-class" --port "$port" --bind 127.0.0.1 --data "$scratch/class-data" \
  >"$scratch/class.log" 2>&1 &
server=$!
for _ in $(seq 300); do
  grep -q ': listening on ' "$scratch/class.log" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if grep -q ': listening on ' "$scratch/class.log"; then
  /usr/bin/python3 - "$port" <<'EOF_PAGES' || fail "the installed class server's pages (above)"
import json, sys, urllib.request
origin = f"http://127.0.0.1:{sys.argv[1]}"
for path, holds in (("/", "Join the class"), ("/class.html", "A class together"),
                    ("/api/activities", "clarvel-predict")):
    with urllib.request.urlopen(origin + path, timeout=30) as reply:
        body = reply.read().decode()
        policy = reply.headers.get("Content-Security-Policy", "")
    if holds not in body or "default-src 'self'" not in policy:
        sys.exit(f"{path}: no '{holds}', or no content security policy: {policy!r}")
EOF_PAGES
else
  fail "the installed class server did not listen: $(cat "$scratch/class.log")"
fi
kill -TERM "$server" 2>/dev/null || true
wait "$server" || fail "the class server stopped with status $?: $(cat "$scratch/class.log")"
[ -f "$root/usr/lib/systemd/system/clarvel-tamsel-class.service" ] ||
  fail "the class server's systemd unit is not installed"
[ ! -e /etc/systemd/system/multi-user.target.wants/clarvel-tamsel-class.service ] ||
  fail "the class server's systemd unit is enabled"

# The page as `man` shows it, plain text on one line per paragraph.
page() { LC_ALL=C MANWIDTH=1000 man "${man_path[@]}" -P cat "$1" 2>/dev/null; }
for program in "${programs[@]}"; do
  text=$(page "$program") || true
  grep -q "^NAME" <<<"$text" || fail "man $program shows no page"
done
for tool in clarvel-cli tamsel-cli; do
  options=$(page "$tool" | awk '/^OPTIONS$/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside') ||
    true
  help=$("$bin/$tool" --help) || fail "$tool --help failed"
  listed=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u) || true
  grep -qx -- --seed <<<"$listed" || fail "$tool --help lists no --seed: $help"
  for option in $listed; do
    grep -qF -- "$option" <<<"$options" || fail "man $tool: OPTIONS lacks $option"
  done
done

for id in org.clarveltamsel.Clarvel org.clarveltamsel.Tamsel2 org.clarveltamsel.Tamsel1; do
  for file in applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/scalable/apps/$id.svg \
    icons/hicolor/16x16/apps/$id.png icons/hicolor/256x256/apps/$id.png; do
    [ -f "$root/usr/share/$file" ] || fail "$root/usr/share/$file is not installed"
  done
done

options=$(page clarvel-tamsel-class | awk '/^OPTIONS$/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside') ||
  true
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$("$bin/clarvel-tamsel-class" --help)" | sort -u); do
  grep -qF -- "$option" <<<"$options" || fail "man clarvel-tamsel-class: OPTIONS lacks $option"
done

CT_INSTALLED_BIN=$bin "$window_check" || fail "the installed windows (above)"

if [ "$mode" = apt ]; then
  apt remove --purge "$package" >"$scratch/apt.log" 2>&1 || fail "apt-get remove: $(cat "$scratch/apt.log")"
  ! installed || fail "$package is still installed after apt-get remove"
  for program in "${programs[@]}"; do
    [ ! -e "/usr/bin/$program" ] || fail "/usr/bin/$program is left after apt-get remove"
  done
  echo "removed $package"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$package $version: programs, class server, manual pages, menu entries, icons and windows as installed"
