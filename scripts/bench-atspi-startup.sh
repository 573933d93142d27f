#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of the real program (launch to its first window on screen) under
# a virtual X server, with and without a screen reader's accessibility bus:
#   scripts/bench-atspi-startup.sh [build] [runs]
# Cases: no D-Bus at all; a D-Bus address that leads nowhere; a message bus with
# the accessibility bus running; a message bus on which the accessibility bus is
# missing (bridge asked for, nothing answers its name). Prints the median and the slowest run of each, in ms.
# Needs xvfb, xdotool, dbus-daemon and at-spi2-core.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}
program=$build/ditmora
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

if [ "${BENCH_INSIDE:-}" = "" ]; then
  work=$(mktemp -d)
  exec 5>"$work/display"
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display") BENCH_WORK=$work BENCH_INSIDE=1
  echo "Machine: $(nproc) cores, $(uname -srm), $(date -I); $runs runs per case"
  "$0" "$build" "$runs"
  exit $?
fi

export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
# One start: milliseconds from launch until a window of the program is mapped.
start_once() {
  local home
  home=$(mktemp -d "$BENCH_WORK/home.XXXX")
  mkdir -p "$home/config" "$home/runtime" && chmod 700 "$home/runtime"
  local t0 t1
  t0=$(date +%s%N)
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime "$program" >/dev/null 2>&1 &
  local app=$!
  timeout 60 xdotool search --sync --onlyvisible --pid "$app" >/dev/null 2>&1
  t1=$(date +%s%N)
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  echo $(((t1 - t0) / 1000000))
}

measure() {
  local label=$1 times=()
  for _ in $(seq "$runs"); do times+=("$(start_once)"); done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  printf '%-44s median %5d ms   slowest %5d ms\n' "$label" \
    "$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")" "$(tail -1 <<<"$sorted")"
}

case ${BENCH_CASE:-} in
  "")
    (unset DBUS_SESSION_BUS_ADDRESS; export BENCH_CASE=none; "$0" "$build" "$runs")
    (export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus BENCH_CASE=dead; "$0" "$build" "$runs")
    BENCH_CASE=bus timeout 600 dbus-run-session -- "$0" "$build" "$runs" 2>/dev/null
    # A message bus that cannot start the accessibility bus (no service files):
    # what a desktop without at-spi2-core, or one whose bus has died, offers.
    config=$BENCH_WORK/bus.conf
    printf '%s\n' '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"' \
      ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">' \
      "<busconfig><type>session</type><listen>unix:tmpdir=$BENCH_WORK</listen>" \
      '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>' \
      '<allow own="*"/></policy></busconfig>' >"$config"
    BENCH_CASE=nobus timeout 600 dbus-run-session --config-file="$config" -- "$0" "$build" "$runs" 2>/dev/null
    ;;
  none) measure "no D-Bus message bus" ;;
  dead) measure "D-Bus address that leads nowhere" ;;
  bus)
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    bus=$!
    sleep 0.5
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 measure "accessibility bus running (bridge on)"
    kill $bus
    ;;
  nobus) QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 measure "message bus, accessibility bus missing" ;;
esac
