#!/usr/bin/env bash
# Installs the Python module's and the R package's Debian packages as a user would
# (apt-get install ./x.deb), runs the documents' Python and R examples as written against them
# (Debian's python3 and R with no path of the build tree), and removes them again. Where a
# real install must not happen (not root and no password-less sudo, or a package installed
# already), they are unpacked into a throw-away root whose folders are put on the paths.
#   installed_bindings_test.sh DOCS_DIR CLARVEL_CLI TAMSEL_CLI EXAMPLES_TEST DEB...
set -euo pipefail
docs=$1 clarvel_cli=$2 tamsel_cli=$3 examples=$4
shift 4
debs=()
for deb in "$@"; do debs+=("$(realpath "$deb")"); done
turn=/tmp/clarvel-tamsel-installed-bindings-test.lock
[ -e "$turn" ] || : 2>/dev/null >"$turn" || true
exec {turn_fd}<"$turn"
flock -w 900 "$turn_fd" || { echo "FAIL: another test run held $turn for 15 minutes" >&2; exit 1; }

packages=()
for deb in "${debs[@]}"; do packages+=("$(dpkg-deb --field "$deb" Package)"); done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
apt() { DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -y -o DPkg::Lock::Timeout=300 "$@"; }

scratch=$(mktemp -d)
mode=unpacked
cleanup() {
  if [ "$mode" = apt ]; then apt remove --purge "${packages[@]}" >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

any_installed=false
for package in "${packages[@]}"; do installed "$package" && any_installed=true; done
if $any_installed || ! "${as_root[@]}" true 2>/dev/null; then
  root=$scratch/root
  for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
  module_dir=$root/usr/lib/python3/dist-packages
  r_library=$root/usr/lib/R/site-library
  echo "unpacked into $root (a package is installed already, or this user may not install)"
else
  mode=apt
  if ! apt install "${debs[@]}" >"$scratch/apt.log" 2>&1; then
    cat "$scratch/apt.log" >&2
    echo "FAIL: apt-get install ${debs[*]}" >&2
    exit 1
  fi
  module_dir= r_library=
  echo "installed ${packages[*]} with apt-get"
fi
/usr/bin/python3 "$examples" "$docs" "$clarvel_cli" "$tamsel_cli" "$module_dir" "$r_library"
