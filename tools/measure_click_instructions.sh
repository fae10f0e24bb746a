#!/usr/bin/env bash
# Counts the instructions one click of 计 算 costs in the Linux program: the program runs under
# callgrind on a virtual display, collecting only inside OnCalculateClicked, while the archive
# and picture boxes are filled with 18 and 4320 and the button is clicked again and again.
# Usage: tools/measure_click_instructions.sh PROGRAM [clicks]  (default 10 clicks)
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  program=$2 clicks=$3 output=$4
  valgrind --tool=callgrind --callgrind-out-file="$output" \
    --toggle-collect='pelorin::OnCalculateClicked()' "$program" 2>"$output.log" &
  pid=$!
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name 'PelorinV1.0' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { grep -v '^==' "$output.log" >&2; exit 1; }
    sleep 0.1
  done
  sleep 1
  for _ in $(seq "$clicks"); do
    # Fill both boxes afresh (the click leaves "0" in them), then click the button.
    xdotool mousemove --window "$window" 94 60 click 1 key ctrl+a BackSpace
    xdotool type --delay 30 18
    xdotool mousemove --window "$window" 235 64 click 1 key ctrl+a BackSpace
    xdotool type --delay 30 4320
    xdotool mousemove --window "$window" 218 170 click 1
    sleep 0.5
  done
  xdotool key --window "$window" Escape
  wait "$pid"
  exit 0
fi

program=$(realpath "$1")
clicks=${2:-10}
output=$(mktemp)
opener_dir=$(mktemp -d)
trap 'rm -rf "$opener_dir" "$output" "$output.log"' EXIT
printf '#!/bin/sh\nexit 0\n' >"$opener_dir/xdg-open"  # the website opener ends at once
chmod +x "$opener_dir/xdg-open"
# A busy virtual display now and then drops a new client; such a start is repeated.
for attempt in 1 2 3; do
  PATH="$opener_dir:$PATH" xvfb-run -a -s "-screen 0 1024x768x24" \
    "$(realpath "$0")" --on-display "$program" "$clicks" "$output" && break
  [ "$attempt" -lt 3 ] || exit 1
done
total=$(callgrind_annotate "$output" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
calls=$(grep -A1 'cfn=.*pelorin::OnCalculateClicked()$' "$output" | awk '/^calls=/ {sub("calls=", "", $1); n += $1} END {print n}')
echo "$(basename "$program"): $total instructions in $calls clicks, $((total / calls)) per click"
