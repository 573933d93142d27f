#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png: the real main window in a virtual X server.
# Needs xvfb, x11-utils and imagemagick (apt-get install xvfb x11-utils imagemagick).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
fi
export SDL_AUDIODRIVER=dummy
XDG_RUNTIME_DIR=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR XDG_CONFIG_HOME
"$build/ditmora" &
pid=$!
sleep 4
geometry=$(xwininfo -root -tree | grep '"Ditmora ' | head -1 | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -1)
import -window root "$XDG_RUNTIME_DIR/root.png"
kill "$pid"
convert "$XDG_RUNTIME_DIR/root.png" -crop "$geometry" +repage "$top/docs/screenshot.png"
echo "wrote docs/screenshot.png ($geometry)"
