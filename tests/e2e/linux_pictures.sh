#!/usr/bin/env bash
# The Linux picture browser as a person uses it, on a virtual display: started on one archive
# file, a click on a picture and Ctrl+C put its code on the clipboard; the go-to box jumps to a
# code, whose number Ctrl+C copies again.
# Usage: tests/e2e/linux_pictures.sh PROGRAM FIXTURE_WRITER
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$2" "$work/Data"
  XDG_CONFIG_HOME="$work/config" exec xvfb-run -a -s "-screen 0 1280x800x24" \
    "$(realpath "$0")" --on-display "$(realpath "$1")" "$work/Data"
fi
program=$2
data=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
# The browser's visible window, told by its full title read back as UTF-8 bytes. xdotool's own
# title pattern is matched in the test's locale against the legacy title property, which a bare
# system's POSIX locale leaves unreadable; the ASCII start of the title is safe to search for.
browser_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Pelorin' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = 'Pelorin 图库' ] && { echo "$id"; return; }
  done
}

# Xvfb now and then drops a new client at once; a program that could not reach the display is
# started again (up to three times), anything else is a failure.
window=""
for attempt in 1 2 3; do
  "$program" "$data/Mon18.wzl" 2>"/tmp/pelorin-pictures-e2e.$$" &
  pid=$!
  for _ in $(seq 600); do  # up to 30 s: a first start on a new machine builds the font cache
    window=$(browser_window)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$window" ] && break
  kill "$pid" 2>/dev/null || true  # a program whose window never showed is not left running
  wait "$pid" 2>/dev/null || true
  grep -q "could not connect to display" "/tmp/pelorin-pictures-e2e.$$" || break
  echo "attempt $attempt: the display dropped the program; starting it again"
done
rm -f "/tmp/pelorin-pictures-e2e.$$"
[ -n "$window" ] || fail "the window did not appear"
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
xdotool mousemove --window "$window" 418 21 click 1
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
