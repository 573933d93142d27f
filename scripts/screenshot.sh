#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the real main window in a virtual X server:
#   scripts/screenshot.sh [build]              docs/screenshot.png
#   scripts/screenshot.sh --dark [build]       docs/screenshot-dark.png, with the dark
#                                              "darker" palette of qt6ct and Fusion
#   scripts/screenshot.sh --scale 2 [build]    docs/screenshot-x2.png, as on a screen
#                                              at 200 % (not kept in the repository)
# Needs xvfb, x11-utils, xdotool and imagemagick; --dark also qt6ct
# (apt-get install xvfb x11-utils xdotool imagemagick qt6ct).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
args=("$@")
dark=0 scale=1
while [ $# -gt 0 ]; do
  case $1 in
    --dark) dark=1; shift ;;
    --scale) scale=$2; shift 2 ;;
    *) break ;;
  esac
done
build=${1:-$top/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 $((1280 * scale))x$((800 * scale))x24" "$0" "${args[@]}"
fi
export SDL_AUDIODRIVER=dummy
XDG_RUNTIME_DIR=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR XDG_CONFIG_HOME
out=$top/docs/screenshot.png
if [ "$dark" = 1 ]; then
  out=$top/docs/screenshot-dark.png
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  # The toolkit's usual font, so that only the colours differ from screenshot.png.
  printf '%s\n' '[Appearance]' 'color_scheme_path=/usr/share/qt6ct/colors/darker.conf' 'custom_palette=true' \
    'style=Fusion' '[Fonts]' 'general="Sans Serif,9,-1,5,50,0,0,0,0,0"' >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  export QT_QPA_PLATFORMTHEME=qt6ct
fi
if [ "$scale" != 1 ]; then
  out=$top/docs/screenshot-x$scale.png
  export QT_SCALE_FACTOR=$scale
fi
"$build/ditmora" &
pid=$!
sleep 4
# The start-up shows the About dialog over the window; close it as a user would.
xdotool key Escape 2>/dev/null || true
sleep 1
geometry=$(xwininfo -root -tree | grep '"Ditmora ' | head -1 | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -1)
import -window root "$XDG_RUNTIME_DIR/root.png"
kill "$pid"
convert "$XDG_RUNTIME_DIR/root.png" -crop "$geometry" +repage "$out"
echo "wrote ${out#"$top"/} ($geometry)"
