#!/usr/bin/env bash
# Runs the timing benchmarks through a real sound server: a private PulseAudio
# with a null sink (nothing is heard), first on an idle machine, then with three
# busy processes competing for the cores. Needs pulseaudio and pulseaudio-utils.
set -euo pipefail
build=${1:-build}
for tool in pulseaudio pactl parec; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install pulseaudio pulseaudio-utils" >&2; exit 1; }
done
dir=$(mktemp -d)
busy=()
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

# start_server [extra module]: a private server with a null sink; PULSE_SERVER points at it.
start_server() {
  [ -n "${server:-}" ] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$dir/native"
  HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-null-sink sink_name=ditmora_null" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" ${1:+--load="$1"} \
    --log-target=stderr 2>/dev/null &
  server=$!
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
}
export PULSE_SERVER=unix:$dir/native SDL_AUDIODRIVER=pulseaudio QT_QPA_PLATFORM=offscreen
start_server

echo "Machine: $(nproc) cores, $(uname -srm), $(date -I), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo; echo "== idle machine"
"$build/bench/bench_in_step"
"$build/bench/bench_dropouts"
"$build/bench/bench_idle_cpu"
"$build/bench/bench_selftest_answer"
"$build/bench/bench_drill_reaction"
"$build/bench/bench_sidetone_latency" 100

echo; echo "== the start of a run after a rest (plain null sink, then with module-suspend-on-idle)"
"$build/bench/bench_late_start"
start_server "module-suspend-on-idle timeout=1"
"$build/bench/bench_late_start" 20 1500
start_server

for _ in 1 2 3; do sh -c 'while :; do :; done' & busy+=($!); done
echo; echo "== three busy processes"
"$build/bench/bench_in_step"
"$build/bench/bench_dropouts"
"$build/bench/bench_late_start"
