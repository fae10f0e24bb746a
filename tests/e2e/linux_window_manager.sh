#!/usr/bin/env bash
# The Linux program under a real window manager (openbox) on a virtual display: the manager
# frames the window around the same inner area as the Windows program's (445 x 385), offers to
# maximise it, maximises it with the controls staying at the top left, and restores it to its
# size. Usage: tests/e2e/linux_window_manager.sh PROGRAM
set -euo pipefail

source "$(dirname "$0")/linux_harness.sh"
[ "${1:-}" = --on-display ] || e2e_on_display 1024x768x24 "$0" "$(realpath "$1")"
program=$2

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
pid=""
trap 'kill "$pid" "$manager" 2>/dev/null || true' EXIT
# The manager owns the screen once it has set its check window on the root.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start"

calculator_window() { xdotool search --onlyvisible --name 'PelorinV1.0' 2>/dev/null | head -n 1 || true; }
e2e_start_window calculator_window -- "$program"
# Wait until the manager has framed the window.
for _ in $(seq 100); do
  xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "=" && break
  sleep 0.05
done

# Width and height of the window's inside, as the X server has them.
inner_size() {
  xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
# The controls are not X windows of their own, so where they are is read from the pixels: the
# 计算区 frame's top and the whole 使用说明 frame with the banner (nothing there blinks, unlike the
# caret in the archive box) must be the same before and after maximising.
still_parts() {
  local pixels
  pixels=$(mktemp)
  import -window "$window" miff:- |
    convert miff:- \( -clone 0 -crop 445x30+0+0 +repage \) \( -clone 0 -crop 445x140+0+245 +repage \) \
      -delete 0 -append -depth 8 rgb:"$pixels"
  # 445 x 170 pixels of 3 bytes, or the capture failed.
  [ "$(stat -c %s "$pixels")" -eq $((445 * 170 * 3)) ] || fail "the window could not be captured ($(stat -c %s "$pixels") bytes)"
  sha256sum <"$pixels"
  rm -f "$pixels"
}
size=$(inner_size)
[ "$size" = "445x385" ] || fail "inside of the framed window is $size, not 445x385"
ok "framed by the manager, the inside is 445 x 385"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
for action in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_MINIMIZE; do
  grep -q "$action" <<<"$actions" || fail "the manager does not offer $action: $actions"
done
ok "the manager offers to maximise and minimise"

before=$(still_parts)
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
for _ in $(seq 100); do
  [ "$(inner_size)" != "445x385" ] && break
  sleep 0.05
done
size=$(inner_size)
[ "$size" != "445x385" ] || fail "maximising did not change the window's size"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ ||
  fail "the window is not maximised"
sleep 0.3
after=$(still_parts)
[ "$before" = "$after" ] || fail "maximised ($size), the controls moved"
ok "maximised to $size, the controls stay where they were at the top left"

wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
for _ in $(seq 100); do
  [ "$(inner_size)" = "445x385" ] && break
  sleep 0.05
done
size=$(inner_size)
[ "$size" = "445x385" ] || fail "restored, the inside is $size, not 445x385"
ok "restored to 445 x 385"
