#!/usr/bin/env bash
# Usage: tools/screenshot_pictures.sh PICTURES_PROGRAM FIXTURE_WRITER OUTPUT.png
# Writes a fixture client folder, starts the picture browser on it on a virtual display (Xvfb,
# no window manager, so no title bar), goes to code 176 and saves a picture of the window.
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  program=$2 data=$3 output=$4
  "$program" "$data" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 100); do
    # The window told by its full title as UTF-8 bytes: xdotool's pattern would be matched in the
    # locale's character set, which a bare system's POSIX locale cannot read it in.
    # The title names the archive shown first: "Mon1 — Pelorin 图库".
    for id in $(xdotool search --onlyvisible --name 'Pelorin' 2>/dev/null); do
      case "$(xdotool getwindowname "$id" 2>/dev/null)" in *'Pelorin 图库') window=$id ;; esac
    done
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
  sleep 0.5
  xdotool mousemove --window "$window" 520 21 click 1
  xdotool type --delay 30 '#176'
  xdotool key Return
  sleep 1.5
  import -window "$window" "$output"
  exit 0
fi

program=$(realpath "$1")
writer=$(realpath "$2")
mkdir -p "$(dirname "$3")"
output=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$writer" "$work/Data"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x800x24" \
  "$(realpath "$0")" --on-display "$program" "$work/Data" "$output"
