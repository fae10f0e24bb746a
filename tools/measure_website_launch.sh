#!/usr/bin/env bash
# Measures the time from the program's start to its first visible window, with a fake opener that
# ends at once, with one that never ends, and with no opener at all on PATH.
#
#   xvfb-run -a bash tools/measure_website_launch.sh build/linux/pelorin [runs]
#
# Prints the median, lowest and highest time in milliseconds for each opener. The window is looked
# for every 10 ms, so a figure can be up to about 10 ms late.
set -uo pipefail

if [[ $# -lt 1 || ! -x $1 || -z ${DISPLAY:-} ]]; then
  echo "usage: xvfb-run -a bash $0 <path of the pelorin program> [runs]" >&2
  exit 2
fi
program=$(realpath "$1")
runs=${2:-10}
work=$(mktemp -d)
trap 'kill -9 $(cat "$work"/*.pids 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/ends-at-once" "$work/never-ends" "$work/none"
printf '#!/bin/sh\nexit 0\n' >"$work/ends-at-once/xdg-open"
printf '#!/bin/sh\nPATH=/usr/bin:/bin\necho $$ >>"%s/never-ends.pids"\nexec sleep 600\n' "$work" \
  >"$work/never-ends/xdg-open"
chmod +x "$work"/*/xdg-open

# The X server may still be starting.
for ((tries = 0; tries < 100; tries++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }

measure_once() {  # folder on the program's PATH
  local start pid attempt
  for attempt in 1 2 3; do
    start=$(now_ms)
    env PATH="$1" "$program" >"$work/output" 2>&1 &
    pid=$!
    until xdotool search --all --onlyvisible --pid "$pid" --name 'PelorinV1\.0' >/dev/null 2>&1; do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo $(($(now_ms) - start))
      kill "$pid"
      wait "$pid" 2>/dev/null
      sleep 0.3  # let the X server forget the client before the next one comes
      return
    fi
    wait "$pid"
    # A virtual X server that has just seen many clients come and go now and then drops a new
    # connection at once; that run is tried again.
    grep -q -e "needs a graphical display" -e "could not connect to display" "$work/output" || break
  done
  echo "the program ended before its window showed: $(cat "$work/output")" >&2
  exit 1
}

for opener in ends-at-once never-ends none; do
  times=()
  for ((i = 0; i < runs; i++)); do
    took=$(measure_once "$work/$opener") || exit 1
    times+=("$took")
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  printf '%-13s runs %d  median %5d ms  lowest %5d ms  highest %5d ms\n' "$opener" "$runs" \
    "${sorted[$((runs / 2))]}" "${sorted[0]}" "${sorted[$((runs - 1))]}"
done
