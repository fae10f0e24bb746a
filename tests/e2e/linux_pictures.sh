#!/usr/bin/env bash
# The Linux picture browser as a person uses it, on a virtual display: started on one archive
# file, a click on a picture and Ctrl+C put its code on the clipboard; the go-to box jumps to a
# code, whose number Ctrl+C copies again. Then the platform: a window moved and then killed
# opens where it was moved to; at a scale of 2 the window fits the screen; with a Chinese locale
# the folder dialog opens (PELORIN_SHOTS=FOLDER keeps screenshots of both to look at).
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
ok "a click copies 170, going to #176 copies 176, Esc leaves the window open"

shot() { [ -z "${PELORIN_SHOTS:-}" ] || import -window root "$PELORIN_SHOTS/$1" 2>/dev/null || true; }
stop_browser() {
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
position_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }

# Moved, then ended without closing: the next start opens where the window was moved to.
xdotool windowmove "$window" 210 130
sleep 1.5
stop_browser
e2e_start_window browser_window -- "$program" "$data/Mon18.wzl"
sleep 0.5
[ "$(position_of "$window")" = "210 130" ] ||
  fail "after a move and a kill the window opened at $(position_of "$window"), not 210 130"
ok "a window moved and then killed opens where it was moved to"
stop_browser

# At a scale of 2 the first size fits the 1280 x 800 screen (nothing remembered).
rm -rf "$XDG_CONFIG_HOME/Pelorin"
QT_SCALE_FACTOR=2 e2e_start_window browser_window -- "$program" "$data/Mon18.wzl"
sleep 1
read -r x y < <(position_of "$window")
read -r width height < <(size_of "$window")
shot scale-2.png
[ $((x + width)) -le 1280 ] && [ $((y + height)) -le 800 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] ||
  fail "at a scale of 2 the window is ${width}x${height} at $x,$y on a 1280x800 screen"
ok "at a scale of 2 the window (${width}x${height} at $x,$y) fits the screen"
stop_browser

# A Chinese locale: the folder dialog comes up (its Qt texts are checked in the window test).
LANG=zh_CN.UTF-8 LANGUAGE=zh_CN e2e_start_window browser_window -- "$program" "$data/Mon18.wzl"
sleep 0.5
xdotool mousemove --window "$window" 420 200 click 1
sleep 0.3
xdotool key ctrl+o
sleep 1.5
shot folder-dialog-zh.png
[ -n "$(e2e_window_titled '.' '选择客户端的 Data 文件夹')" ] || fail "Ctrl+O showed no folder dialog"
ok "Ctrl+O shows the folder dialog"
stop_browser
echo "PASS"
