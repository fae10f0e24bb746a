#!/usr/bin/env bash
# Usage: tools/screenshot.sh PROGRAM OUTPUT.png
# Starts PROGRAM on a virtual display (Xvfb, no window manager, so no title bar) and saves a
# picture of its window.
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  program=$2 output=$3
  "$program" &
  pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'PelorinV1.0' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 0.5
  [ -n "$window" ] && import -window "$window" "$output"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
  exit 0
fi

program=$(realpath "$1")
mkdir -p "$(dirname "$2")"
output=$(realpath "$2")
opener_dir=$(mktemp -d)
trap 'rm -rf "$opener_dir"' EXIT
# The program opens the maker's website at start; for a screenshot nothing should open.
printf '#!/bin/sh\nexit 0\n' >"$opener_dir/xdg-open"
chmod +x "$opener_dir/xdg-open"
PATH="$opener_dir:$PATH" xvfb-run -a -s "-screen 0 1024x768x24" \
  "$(realpath "$0")" --on-display "$program" "$output"
