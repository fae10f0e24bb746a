#!/usr/bin/env bash
# The Linux program as a person uses it, on a virtual display: the window appears centred with
# the caret in the archive box (the toolkit's own command-line options, given here, change
# nothing), typing and clicking compute the code, and Esc ends the program
# with exit status 0. Usage: tests/e2e/linux_program.sh PROGRAM
set -euo pipefail

source "$(dirname "$0")/linux_harness.sh"
[ "${1:-}" = --on-display ] || e2e_on_display 1024x768x24 "$0" "$(realpath "$1")"
program=$2

calculator_window() { xdotool search --onlyvisible --name 'PelorinV1.0' 2>/dev/null | head -n 1 || true; }
e2e_start_window calculator_window -- "$program" -title XYZ -geometry 100x100+0+0 -reverse
sleep 0.3

geometry=$(xdotool getwindowgeometry "$window")
grep -q "Position: 286,179" <<<"$geometry" || fail "not centred on 1024x768: $geometry"
grep -q "Geometry: 445x385" <<<"$geometry" || fail "wrong client size: $geometry"

# The caret starts in the archive box: type there, tab twice (past the button) to the picture box.
xdotool type --delay 20 "18"
xdotool key --delay 50 Tab Tab
xdotool type --delay 20 "4320"
# Click the button (its centre is at 98 + 120, 146 + 24 in the window).
xdotool mousemove --window "$window" 218 170 click 1
sleep 0.3
# Tab from the button to the result box, select everything and copy it.
xdotool key --delay 50 Tab Tab ctrl+a ctrl+c
sleep 0.2
result=$(xclip -selection clipboard -o 2>/dev/null || true)
[ "$result" = "176" ] || fail "the result box holds '$result', not 176"

xdotool key Escape
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
echo "PASS: centred window, 18 and 4320 give 176, Esc ends with 0"
