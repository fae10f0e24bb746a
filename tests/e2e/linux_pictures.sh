#!/usr/bin/env bash
# The Linux picture browser as a person uses it, on a virtual display: started on one archive
# file, a click on a picture and Ctrl+C put its code on the clipboard; the go-to box jumps to a
# code, whose number Ctrl+C copies again.
# Usage: tests/e2e/linux_pictures.sh PROGRAM FIXTURE_WRITER
set -euo pipefail

source "$(dirname "$0")/linux_harness.sh"
if [ "${1:-}" != "--on-display" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$2" "$work/Data"
  export XDG_CONFIG_HOME="$work/config"
  e2e_on_display 1280x800x24 "$0" "$(realpath "$1")" "$work/Data"
fi
program=$2
data=$3

browser_window() { e2e_window_titled 'Pelorin' 'Mon18 — Pelorin 图库'; }
e2e_start_window browser_window -- "$program" "$data/Mon18.wzl"
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 1

copied() { xclip -selection clipboard -o 2>/dev/null || true; }

# A picture in the middle of the grid's first rows: Mon18, a picture below 720, so code 170
# under the default table.
xdotool mousemove --window "$window" 420 200 click 1
sleep 0.3
xdotool key ctrl+c
sleep 0.3
[ "$(copied)" = "170" ] || fail "after a click the clipboard holds '$(copied)', not 170"

# The go-to box: #176 is picture 4320 of Mon18.
xdotool mousemove --window "$window" 520 21 click 1
sleep 0.2
xdotool type --delay 30 '#176'
xdotool key Return
sleep 0.5
xdotool key ctrl+c
sleep 0.3
[ "$(copied)" = "176" ] || fail "after going to #176 the clipboard holds '$(copied)', not 176"

# Esc does nothing special: the window stays.
xdotool key Escape
sleep 0.3
[ -n "$(browser_window)" ] || fail "Esc closed the window"
kill -0 "$pid" || fail "the program ended"
echo "PASS: a click copies 170, going to #176 copies 176, Esc leaves the window open"
