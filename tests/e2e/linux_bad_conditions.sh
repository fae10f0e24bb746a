#!/usr/bin/env bash
# The Linux program under bad conditions, each of which must end in a clear message rather than
# an abort or a window full of garbage: no display, no character-set converter, no Chinese font.
# Usage: tests/e2e/linux_bad_conditions.sh PROGRAM FAILING_ICONV_LIBRARY
set -uo pipefail
program=$1 failing_iconv=$2
source "$(dirname "$0")/linux_harness.sh"
err=$(mktemp)
trap 'rm -rf "$err" "${fonts_dir:-}"' EXIT

# Runs the program with the given environment changes; sets status and the text of standard error.
run() {
  env "$@" "$program" 2>"$err" >/dev/null
  status=$?
  stderr_text=$(cat "$err")
}

# No display at all, and a display that does not exist: one line naming the variable, exit 1.
run -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
[ "$status" -eq 1 ] || fail "without DISPLAY the exit status is $status, not 1"
[ "$(wc -l <"$err")" -eq 1 ] || fail "without DISPLAY more than one line: $stderr_text"
grep -q "graphical display" "$err" && grep -q "DISPLAY is not set" "$err" ||
  fail "without DISPLAY the message is: $stderr_text"

run -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE DISPLAY=:7391
[ "$status" -eq 1 ] || fail "with DISPLAY=:7391 the exit status is $status, not 1"
grep -q "DISPLAY=:7391 could not be opened" "$err" || fail "with DISPLAY=:7391: $stderr_text"

run QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=pelorin-none XDG_RUNTIME_DIR=/tmp
[ "$status" -eq 1 ] || fail "with an absent Wayland display the exit status is $status, not 1"
grep -q "WAYLAND_DISPLAY=pelorin-none" "$err" || fail "with an absent Wayland display: $stderr_text"

# No converter: the program refuses to start, before it looks for a display.
run -u DISPLAY LD_PRELOAD="$failing_iconv"
[ "$status" -eq 1 ] || fail "without a converter the exit status is $status, not 1"
grep -q "cannot start: no converter from GBK" "$err" || fail "without a converter: $stderr_text"

# No Chinese font: the window still comes up (on the headless platform here), and standard
# error names the fonts looked for.
fonts_dir=$(mktemp -d)
cat >"$fonts_dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$fonts_dir/cache</cachedir></fontconfig>
CONF
e2e_stand_in_opener "$fonts_dir"
FONTCONFIG_FILE="$fonts_dir/fonts.conf" QT_QPA_PLATFORM=offscreen PATH="$fonts_dir:$PATH" \
  timeout 10 "$program" 2>"$err" >/dev/null
grep -q "no font for 宋体 is installed (looked for 宋体, SimSun" "$err" ||
  fail "without Chinese fonts: $(cat "$err")"
grep -q "no font for 楷体_GB2312 is installed" "$err" || fail "without Chinese fonts: $(cat "$err")"
echo "PASS: no display, no converter and no Chinese font each end in a clear message"
