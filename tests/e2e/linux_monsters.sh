#!/usr/bin/env bash
# The Linux picture browser's monster list as a person uses it, on a virtual display: started on
# a Data folder with "--monsters Monster.DB", the filter "#176" leaves 骷髅, a click on it shows
# its picture, a click picks a picture of another block, the emptied filter keeps 骷髅 chosen,
# and "设为此怪物的外观" with Enter on the confirmation writes that picture's code into the table
# (with a backup of the table as it was).
# Usage: tests/e2e/linux_monsters.sh PROGRAM FIXTURE_WRITER [SCREENSHOT.png]
set -euo pipefail

source "$(dirname "$0")/linux_harness.sh"
if [ "${1:-}" != "--on-display" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  offsets=$("$2" "$work/server")
  export XDG_CONFIG_HOME="$work/config"
  screenshot=${3:+$(realpath "$3")}
  e2e_on_display 1280x800x24 "$0" "$(realpath "$1")" "$work/server" "$offsets" "$screenshot"
fi
program=$2
server=$3
offsets=$4
screenshot=${5:-}
table="$server/Monster.DB"
cp "$table" "$server/original.DB"

# The window's title may name the archive shown before "Pelorin 图库".
browser_window() {
  local id
  for id in $(xdotool search --onlyvisible --name 'Pelorin' 2>/dev/null); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == *"Pelorin 图库" ]] && { echo "$id"; return; }
  done
}
e2e_start_window browser_window -- "$program" "$server/Data" --monsters "$table"
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 1.5

# Where the window's parts are at its first size (1100 x 720), without a window manager.
filter_box=(150 286)
filter_clear_button=(293 286)
first_monster=(100 376)
grid_cell_above=(400 100)
set_code_button=(115 677)

xdotool mousemove --window "$window" "${filter_box[@]}" click 1
xdotool type --delay 30 '#176'
sleep 0.5
xdotool mousemove --window "$window" "${first_monster[@]}" click 1
sleep 0.5
# A picture above 骷髅's in the grid (the grid shows its block's first picture a few rows down):
# another block, another code, which Ctrl+C copies.
xdotool mousemove --window "$window" "${grid_cell_above[@]}" click 1
sleep 0.3
xdotool key ctrl+c
sleep 0.3
new_code=$(xclip -selection clipboard -o 2>/dev/null || true)
[[ "$new_code" =~ ^17[0-5]$ ]] || fail "the picture above 骷髅's has code '$new_code'"
# Emptying the filter shows every monster again, 骷髅 still chosen.
xdotool mousemove --window "$window" "${filter_clear_button[@]}" click 1
sleep 1
[ -z "$screenshot" ] || import -window root -crop 1100x720+0+0 +repage "$screenshot"

xdotool mousemove --window "$window" "${set_code_button[@]}" click 1
sleep 1
cmp -s "$table" "$server/original.DB" || fail "the table changed before the confirmation"
xdotool key Return
sleep 1

# Exactly the Appr field of monster 4 holds the new code now (a Paradox short: sign bit flipped).
python3 - "$table" "$server/original.DB" "$offsets" "$new_code" <<'PY' || fail "the table's bytes are not as expected"
import json, sys
table, original = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
at = json.loads(sys.argv[3])["code_offsets"][3]
expected = original[:at] + (int(sys.argv[4]) + 0x8000).to_bytes(2, "big") + original[at + 2:]
sys.exit(0 if table == expected else 1)
PY
backups=$(find "$server" -maxdepth 1 -name 'Monster.DB?*' ! -name '*.pelorin-journal' | wc -l)
[ "$backups" = 1 ] || fail "$backups backups beside the table"
backup=$(find "$server" -maxdepth 1 -name 'Monster.DB?*' ! -name '*.pelorin-journal')
cmp -s "$backup" "$server/original.DB" || fail "the backup is not the table as it was"
[ -f "$table.pelorin-journal" ] || fail "no journal beside the table"
kill -0 "$pid" || fail "the program ended"
echo "PASS: the filter, a click on 骷髅, a picture of code $new_code and the confirmation set its code, with a backup"
