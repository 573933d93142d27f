#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a virtual X server with its own D-Bus message bus and
# accessibility bus, read by an AT-SPI client as a screen reader reads it:
#   tests/atspi/check_atspi.sh [build]
# Exit 77 (skipped) when Xvfb, D-Bus, the AT-SPI bus or its client library are
# missing. Every step has a time limit.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
inside=0
[ "${1:-}" = "--inside" ] && { inside=1; shift; }
build=$(cd "${1:-$here/../../build}" && pwd)
program=$build/ditmora
launcher=/usr/libexec/at-spi-bus-launcher
# The system Python, where Debian installs the client library.
python=${PYTHON:-/usr/bin/python3}
for tool in Xvfb xdotool dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$launcher" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
"$python" -c "import pyatspi" 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
[ -x "$program" ] || { echo "FAIL: $program is not built"; exit 1; }

if [ "$inside" = 0 ]; then
  work=$(mktemp -d)
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  # A free display number, chosen by the server itself.
  exec 5>"$work/display"
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=:$(cat "$work/display")
  export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  timeout 120 dbus-run-session -- "$0" --inside "$build"
  exit $?
fi
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & wm=$!; }
cleanup() { kill "$app" "$bus" ${wm:-} 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
# The toolkit's bridge talks to the bus whether or not a desktop says a screen
# reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
# Under the sanitizers, the X keyboard library's own strndup trips the strict
# string checks at connection time, before any of the program's code runs.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS=detect_leaks=0
"$program" >/dev/null 2>&1 &
app=$!
timeout 60 "$python" "$here/read_tree.py"
status=$?
# The announcements of changing values and results, caught where Qt hands them
# to the bridge (offscreen has none).
if [ -x "$build/tests/test_ui" ]; then
  if ! out=$(timeout 60 "$build/tests/test_ui" --gtest_filter="AccessibilityTest.ChangingValuesAndResultsAreAnnounced:AccessibilityTest.ControlsAndResultAreasReadAsWhatTheyAre" 2>&1) ||
     ! grep -q "\[  PASSED  \] 2 tests" <<<"$out"; then
    echo "FAIL: announcements"; echo "$out" | tail -20; status=1
  else
    echo "announcements: passed"
  fi
fi
# The same for the learning windows (course, drill, export).
if [ -x "$build/tests/test_access" ]; then
  if ! out=$(timeout 60 "$build/tests/test_access" --gtest_filter="LearningWindowsTest.ResultsOfTheLearningWindowsAreAnnounced" 2>&1) ||
     ! grep -q "\[  PASSED  \] 1 test" <<<"$out"; then
    echo "FAIL: announcements of the learning windows"; echo "$out" | tail -20; status=1
  else
    echo "announcements of the learning windows: passed"
  fi
fi
exit $status
