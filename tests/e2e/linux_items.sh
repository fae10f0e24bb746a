#!/usr/bin/env bash
# The Linux picture browser's item view as a person uses it, on a virtual display: started on a
# Data folder with "--items StdItems.DB" (the item view, the bag pictures in the grid), the
# filter "#5" leaves 屠龙 and 布衣, a click on 屠龙 shows its picture, the go-to box picks the
# picture at 12, and "设为此物品的外观" with Enter on the confirmation writes 12 into 屠龙's
# Looks (a Paradox number field) with a backup of the table as it was; 撤销 puts it back.
# Usage: tests/e2e/linux_items.sh PROGRAM FIXTURE_WRITER [SCREENSHOT.png]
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
table="$server/StdItems.DB"
cp "$table" "$server/original.DB"

browser_window() {
  local id
  for id in $(xdotool search --onlyvisible --name 'Pelorin' 2>/dev/null); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == *"Pelorin 图库" ]] && { echo "$id"; return; }
  done
}
e2e_start_window browser_window -- "$program" "$server/Data" --items "$table"
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 1.5

# Where the window's parts are at its first size (1100 x 720), without a window manager.
filter_box=(160 286)
first_item=(100 376)
go_to_box=(515 21)
set_looks_button=(120 677)
undo_button=(272 677)

xdotool mousemove --window "$window" "${filter_box[@]}" click 1
xdotool type --delay 30 '#5'
sleep 0.5
xdotool mousemove --window "$window" "${first_item[@]}" click 1
sleep 0.5
# 屠龙's Looks is picture 5 of the bag archive, which Ctrl+C copies.
xdotool key ctrl+c
sleep 0.3
copied=$(xclip -selection clipboard -o 2>/dev/null || true)
[ "$copied" = 5 ] || fail "屠龙's picture copies as '$copied', not 5"
xdotool mousemove --window "$window" "${go_to_box[@]}" click 1
xdotool type --delay 30 '12'
xdotool key Return
sleep 1
[ -z "$screenshot" ] || import -window root -crop 1100x720+0+0 +repage "$screenshot"

xdotool mousemove --window "$window" "${set_looks_button[@]}" click 1
sleep 1
cmp -s "$table" "$server/original.DB" || fail "the table changed before the confirmation"
xdotool key Return
sleep 1

# Exactly the Looks field of item 3 holds 12 now (a Paradox number: a big-endian double with
# its sign bit flipped).
python3 - "$table" "$server/original.DB" "$offsets" <<'PY' || fail "the table's bytes are not as expected"
import json, struct, sys
table, original = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
at = json.loads(sys.argv[3])["looks_offsets"][2]
field = bytearray(struct.pack(">d", 12.0))
field[0] ^= 0x80
expected = original[:at] + bytes(field) + original[at + 8:]
sys.exit(0 if table == expected else 1)
PY
backups=$(find "$server" -maxdepth 1 -name 'StdItems.DB?*' ! -name '*.pelorin-journal' | wc -l)
[ "$backups" = 1 ] || fail "$backups backups beside the table"
backup=$(find "$server" -maxdepth 1 -name 'StdItems.DB?*' ! -name '*.pelorin-journal')
cmp -s "$backup" "$server/original.DB" || fail "the backup is not the table as it was"
[ -f "$table.pelorin-journal" ] || fail "no journal beside the table"
ok "屠龙's Looks set to 12 through the confirmation, with a backup of the table as it was"

# 撤销 asks first; its default answer is 取消, which writes nothing.
xdotool mousemove --window "$window" "${undo_button[@]}" click 1
sleep 1
xdotool key Return
sleep 1
cmp -s "$table" "$server/original.DB" && fail "撤销 wrote before it was agreed to"
xdotool mousemove --window "$window" "${undo_button[@]}" click 1
sleep 1
xdotool key shift+Tab space
sleep 1
cmp -s "$table" "$server/original.DB" || fail "撤销 did not put the table back as it was"
kill -0 "$pid" || fail "the program ended"
echo "PASS: the filter, a click on 屠龙, the picture at 12, the confirmation and 撤销"
