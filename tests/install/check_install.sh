#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build into a temporary DESTDIR under /usr, as the package does,
# and checks the tree: the program and what makes it a desktop program, the
# validators' verdicts on the menu entry and the metainfo, and that the
# installed program answers --version and --help without a display, a sound
# device or the single-instance marker.
set -uo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if ! DESTDIR=$root cmake --install "$build" --prefix /usr --component ditmora >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
  exit 1
fi

share=$root/usr/share
program=$root/usr/bin/ditmora
desktop=$share/applications/ditmora.desktop
metainfo=$share/metainfo/org.ditmora.Ditmora.metainfo.xml
manpage=$share/man/man1/ditmora.1.gz

# Every file, and nothing but these.
expected="usr/bin/ditmora
usr/share/applications/ditmora.desktop
usr/share/doc/ditmora/copyright
usr/share/icons/hicolor/128x128/apps/ditmora.png
usr/share/icons/hicolor/256x256/apps/ditmora.png
usr/share/icons/hicolor/48x48/apps/ditmora.png
usr/share/icons/hicolor/scalable/apps/ditmora.svg
usr/share/man/man1/ditmora.1.gz
usr/share/metainfo/org.ditmora.Ditmora.metainfo.xml"
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"

[ -x "$program" ] || fail "the program is not executable"

# Menu entry.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
if grep -qE ': (error|warning):' <<<"$out"; then fail "desktop-file-validate: $out"; fi
for line in "Name=Ditmora" "GenericName=Morse code trainer" "Exec=ditmora" "Icon=ditmora" \
            "Type=Application" "Terminal=false"; do
  grep -qxF "$line" "$desktop" || fail "ditmora.desktop lacks '$line'"
done
categories=$(sed -n 's/^Categories=//p' "$desktop")
for c in Education HamRadio; do
  tr ';' '\n' <<<"$categories" | grep -qxF "$c" || fail "ditmora.desktop is not in category $c"
done
keywords=$(sed -n 's/^Keywords=//p' "$desktop")
for k in Morse CW telegraphy; do
  tr ';' '\n' <<<"$keywords" | grep -qxF "$k" || fail "ditmora.desktop lacks keyword $k"
done
grep -q '^Comment=.' "$desktop" || fail "ditmora.desktop has no Comment"

# Icons: the PNGs at their theme size, the SVG as SVG.
for size in 48 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/ditmora.png
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
svg=$share/icons/hicolor/scalable/apps/ditmora.svg
file -b "$svg" | grep -q "SVG" || fail "$svg: $(file -b "$svg")"

# AppStream metainfo.
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q '<launchable type="desktop-id">ditmora.desktop</launchable>' "$metainfo" || fail "metainfo does not launch ditmora.desktop"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo names no GPL-3.0-or-later"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"
grep -q '<description>' "$metainfo" || fail "metainfo has no description"
grep -q '@[A-Z_]*@' "$metainfo" && fail "metainfo has unfilled placeholders"

# Manual page: compressed, well formed, about the program.
gzip -t "$manpage" || fail "ditmora.1.gz is not a gzip file"
zcat "$manpage" | grep -q '^\.TH DITMORA 1 ' || fail "ditmora.1 has no title line"
zcat "$manpage" | grep -qF '\-\-version' || fail "ditmora.1 does not document --version"
zcat "$manpage" | grep -q '@[A-Z_]*@' && fail "ditmora.1 has unfilled placeholders"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man reports: $warnings"
fi

# Licence.
grep -qx 'License: GPL-3.0-or-later' "$share/doc/ditmora/copyright" || fail "copyright names no GPL-3.0-or-later"

# The installed program answers without a display (a window would abort it),
# without sound and without taking the single-instance marker.
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=none \
    XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" "$program" "$@"
}
version=$(run --version 2>"$work/err"); rc=$?
[ $rc -eq 0 ] || fail "ditmora --version exits with $rc: $(cat "$work/err")"
[ "$version" = "Ditmora v1.0.0.1b" ] || fail "ditmora --version says '$version'"
help=$(run --help 2>"$work/err"); rc=$?
[ $rc -eq 0 ] || fail "ditmora --help exits with $rc: $(cat "$work/err")"
grep -q '^Usage: ditmora' <<<"$help" || fail "ditmora --help says '$help'"
[ -z "$(ls -A "$work/runtime")" ] || fail "--version or --help touched the runtime folder: $(ls -A "$work/runtime")"
[ ! -e "$work/config" ] || fail "--version or --help made the configuration folder"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed tree, menu entry, icons, metainfo, manual page, licence and --version/--help: all good"
