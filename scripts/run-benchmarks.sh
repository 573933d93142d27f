#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark program of a build and prints its figures.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
echo "Machine: $(nproc) cores, $(uname -srm), $(date -I)"
for b in "$build"/bench/bench_*; do
  # Only the programs: CMake leaves folders (bench_*_autogen) beside them.
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo
  echo "== $(basename "$b")"
  "$b"
done
