#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package into a temporary folder and checks its control
# file: every library the program links is there as its runtime package (Qt 6,
# SDL2, ...), data packages that such a library needs come along, and nothing
# from the build (no -dev package) is asked for.
set -uo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
deb=$(ls "$work"/ditmora_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no ditmora_*.deb made" >&2; exit 1; }

arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "ditmora_1.0.0.1_${arch}.deb" ] || fail "package file is called $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = ditmora ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0.0.1 ] || fail "Version: $(dpkg-deb -f "$deb" Version)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line (alternatives split, versions dropped).
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:any//; s/[[:space:]]//g' | grep -v '^$')
has() { grep -qxF "$1" <<<"$names"; }

for p in libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0; do
  has "$p" || fail "Depends lacks $p"
done
dev=$(grep -E -- '-dev$|-dev-' <<<"$names")
[ -z "$dev" ] || fail "Depends asks for build packages: $dev"

# Each library the program names must come from a package it depends on.
program=$build/ditmora
while read -r soname path; do
  [ -n "$path" ] || { fail "$soname is not found"; continue; }
  real=$(readlink -f "$path")
  owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null || dpkg -S "$path" 2>/dev/null)
  pkg=$(head -1 <<<"$owner" | cut -d: -f1)
  [ -n "$pkg" ] || { fail "no package owns $real"; continue; }
  has "$pkg" || fail "the program links $soname from $pkg, which Depends lacks"
done < <(objdump -p "$program" | awk '/NEEDED/ {print $2}' | while read -r so; do
           # The dynamic loader is listed by its path alone ("/lib64/ld-linux-x86-64.so.2 (0x...)").
           echo "$so $(ldd "$program" | awk -v so="$so" '$1 == so {print $3} $1 ~ ("/" so "$") {print $1}' | head -1)"
         done)

# Speech needs its voices, which the library does not depend on.
if objdump -p "$program" | grep -q 'NEEDED *libespeak-ng'; then
  has espeak-ng-data || fail "the program speaks through libespeak-ng but Depends lacks espeak-ng-data"
fi
# The history needs Qt SQL's SQLite driver, a plugin the library does not depend on.
if objdump -p "$program" | grep -q 'NEEDED *libQt6Sql'; then
  has libqt6sql6-sqlite || fail "the program keeps its history through Qt SQL but Depends lacks libqt6sql6-sqlite"
fi

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/ditmora ./usr/share/applications/ditmora.desktop \
         ./usr/share/icons/hicolor/scalable/apps/ditmora.svg ./usr/share/doc/ditmora/copyright; do
  grep -qF " $f" <<<"$contents" || fail "the package lacks $f"
done

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): control file and contents good"
