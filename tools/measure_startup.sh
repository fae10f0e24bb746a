#!/usr/bin/env bash
# Measures, on a virtual display, the time from start to the first visible window and the peak
# memory (maximum resident set) of the Linux program and of a minimal Qt window built the same
# way. Usage: tools/measure_startup.sh [runs]  (default 20 runs each; medians are printed)
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  program=$2 title=$3 runs=$4
  times=() memories=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o /tmp/pelorin-rss "$program" &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    sleep 0.3
    pkill -P "$pid" 2>/dev/null || true  # the program under /usr/bin/time
    wait "$pid" 2>/dev/null || true
    times+=($(((end - start) / 1000000)))
    memories+=("$(tail -n 1 /tmp/pelorin-rss)")
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  echo "$(basename "$program"): start-up to visible window $(median "${times[@]}") ms, peak RSS $(median "${memories[@]}") KiB (median of $runs)"
  exit 0
fi

cd "$(dirname "$0")/.."
runs=${1:-20}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_BUILD_BENCHMARKS=ON \
  -DPELORIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench --target pelorin minimal_qt_window >/dev/null
opener_dir=$(mktemp -d)
trap 'rm -rf "$opener_dir"' EXIT
printf '#!/bin/sh\nexit 0\n' >"$opener_dir/xdg-open"   # the website opener ends at once
chmod +x "$opener_dir/xdg-open"
self=$(realpath "$0")
for target in "minimal_qt_window:PelorinV1.0 minimal" "pelorin:PelorinV1.0   "; do
  PATH="$opener_dir:$PATH" xvfb-run -a -s "-screen 0 1024x768x24" \
    "$self" --on-display "build/bench/${target%%:*}" "${target#*:}" "$runs"
done
