#!/usr/bin/env bash
# The Linux program as a person uses it, on a virtual display: the window appears centred with
# the caret in the archive box (the toolkit's own command-line options, given here, change
# nothing), typing and clicking compute the code, and Esc ends the program
# with exit status 0. Usage: tests/e2e/linux_program.sh PROGRAM
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
  opener_dir=$(mktemp -d)
  trap 'rm -rf "$opener_dir"' EXIT
  printf '#!/bin/sh\nexit 0\n' >"$opener_dir/xdg-open"
  chmod +x "$opener_dir/xdg-open"
  PATH="$opener_dir:$PATH" exec xvfb-run -a -s "-screen 0 1024x768x24" \
    "$(realpath "$0")" --on-display "$(realpath "$1")"
fi
program=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb now and then drops a new client at once; a program that could not reach the display is
# started again (up to three times), anything else is a failure.
window=""
for attempt in 1 2 3; do
  "$program" -title XYZ -geometry 100x100+0+0 -reverse 2>"/tmp/pelorin-e2e.$$" &
  pid=$!
  for _ in $(seq 600); do  # up to 30 s: a first start on a new machine builds the font cache
    window=$(xdotool search --onlyvisible --name 'PelorinV1.0' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$window" ] && break
  kill "$pid" 2>/dev/null || true  # a program whose window never showed is not left running
  wait "$pid" 2>/dev/null || true
  grep -q "needs a graphical display" "/tmp/pelorin-e2e.$$" || break
  echo "attempt $attempt: the display dropped the program; starting it again"
done
rm -f "/tmp/pelorin-e2e.$$"
[ -n "$window" ] || fail "the window did not appear"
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
