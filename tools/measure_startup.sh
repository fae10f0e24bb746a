#!/usr/bin/env bash
# Measures, on a virtual display, the time from start to the first visible window and the peak
# memory (maximum resident set) of the Linux program and of its yardstick, a plain Qt window built
# the same way that shows the same controls, texts and fonts and makes the same website launch
# (bench/startup/yardstick_qt_window.cpp). The programs take turns, run by run, so that a machine
# busy with other work slows them alike; a start that the display drops is repeated. The load
# averages before and after are printed with the figures.
# Usage: tools/measure_startup.sh [runs] [other builds of pelorin to compare...]
#        (default 20 runs each; medians are printed)
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  runs=$2
  shift 2
  programs=("$@")  # each "path|window title"
  declare -A times memories
  rss=$(mktemp)
  # One start: sets elapsed (ms) and peak (KiB), or fails when the program ended without a window.
  measure_once() {
    local program=$1 title=$2
    local start end pid
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$rss" "$program" 2>/dev/null &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
      kill -0 "$pid" 2>/dev/null || return 1
      sleep 0.005
    done
    end=$(date +%s%N)
    sleep 0.3
    pkill -P "$pid" 2>/dev/null || true  # the program under /usr/bin/time
    wait "$pid" 2>/dev/null || true
    elapsed=$(((end - start) / 1000000))
    peak=$(tail -n 1 "$rss")
  }
  for _ in $(seq "$runs"); do
    for entry in "${programs[@]}"; do
      for attempt in 1 2 3; do
        measure_once "${entry%%|*}" "${entry#*|}" && break
        wait 2>/dev/null || true
      done
      times[$entry]+="$elapsed "
      memories[$entry]+="$peak "
    done
  done
  # The median, with the lowest and highest in brackets.
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)] " (" a[1] "-" a[NR] ")"}'; }
  for entry in "${programs[@]}"; do
    # shellcheck disable=SC2086
    echo "${entry%%|*}: start-up to visible window $(median ${times[$entry]}) ms," \
      "peak RSS $(median ${memories[$entry]}) KiB (median of $runs)"
  done
  rm -f "$rss"
  exit 0
fi

cd "$(dirname "$0")/.."
runs=${1:-20}
shift || true
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_BUILD_BENCHMARKS=ON \
  -DPELORIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench --target pelorin yardstick_qt_window >/dev/null
opener_dir=$(mktemp -d)
trap 'rm -rf "$opener_dir"' EXIT
printf '#!/bin/sh\nexit 0\n' >"$opener_dir/xdg-open"   # the website opener ends at once
chmod +x "$opener_dir/xdg-open"
entries=("build/bench/yardstick_qt_window|PelorinV1.0 yardstick" "build/bench/pelorin|PelorinV1.0   ")
for other in "$@"; do entries+=("$other|PelorinV1.0   "); done
echo "before: $(uptime)"
PATH="$opener_dir:$PATH" xvfb-run -a -s "-screen 0 1024x768x24" \
  "$(realpath "$0")" --on-display "$runs" "${entries[@]}"
echo "after: $(uptime)"
