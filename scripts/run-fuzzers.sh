#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time each, starting from its
# seeds in fuzz/corpus/<target>/. New inputs go to a scratch folder, so the
# repository's corpus stays small; a crash leaves its input in <build>/fuzz-crashes/.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-120}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-crashes"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "$work/$name"
  echo "== $name, ${seconds} s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-crashes/$name-" "$work/$name" "$root/fuzz/corpus/$name"; then
    echo "$name FAILED" >&2
    status=1
  fi
done
exit $status
