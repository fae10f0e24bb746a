# The Linux end-to-end checks' shared set-up, sourced by each of them: a virtual display with a
# stand-in website opener, starting a program and waiting for its window, and finding a window by
# its full title.
#
#   source "$(dirname "$0")/linux_harness.sh"
#   [ "${1:-}" = --on-display ] || e2e_on_display 1024x768x24 "$0" "$(realpath "$1")"
#                           # the first run starts Xvfb and runs the check again on it, where
#                           # $1 is --on-display
#   e2e_start_window calculator_window -- "$program" ARGUMENTS...   # sets $pid and $window

fail() { echo "FAIL: $*" >&2; exit 1; }

# The checks look for real windows on the virtual display, so a platform chosen for headless
# runs (QT_QPA_PLATFORM=offscreen in the developer's shell) must not reach the programs.
unset QT_QPA_PLATFORM
ok() { echo "ok    $*"; }

# Writes into FOLDER an xdg-open that ends at once, so a program's website launch opens nothing.
e2e_stand_in_opener() {
  printf '#!/bin/sh\nexit 0\n' >"$1/xdg-open"
  chmod +x "$1/xdg-open"
}

# e2e_on_display SCREEN SCRIPT ARGUMENTS...: runs SCRIPT --on-display ARGUMENTS... on a new virtual display of SCREEN (WIDTHxHEIGHTxDEPTH) with the
# stand-in opener first on PATH, and ends with its exit status. Paths among the arguments should
# be absolute, since the check runs again.
e2e_on_display() {
  local screen=$1 script=$2
  shift 2
  local opener_dir status=0
  opener_dir=$(mktemp -d)
  e2e_stand_in_opener "$opener_dir"
  PATH="$opener_dir:$PATH" xvfb-run -a -s "-screen 0 $screen -nolisten tcp" \
    "$(realpath "$script")" --on-display "$@" || status=$?
  rm -rf "$opener_dir"
  exit "$status"
}

# The visible window whose title is exactly TITLE, read back as UTF-8 bytes. xdotool's own title
# pattern is matched in the test's locale against the legacy title property, which a bare
# system's POSIX locale leaves unreadable, so only ASCII_START (a pattern) is searched for.
e2e_window_titled() {
  local ascii_start=$1 title=$2 id
  for id in $(xdotool search --onlyvisible --name "$ascii_start" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] && { echo "$id"; return; }
  done
}

# e2e_start_window FINDER -- COMMAND ARGUMENTS...: starts COMMAND in the background and waits up
# to 30 s (a first start on a new machine builds the font cache) for FINDER, a command that prints
# the window's id, to find it. Sets $pid and $window; fails when no window shows. Xvfb now and then
# drops a new client at once: a program that could not reach the display is started again (up to
# three times), a program that ended otherwise is a failure. A program whose window never showed is
# not left running.
e2e_start_window() {
  local finder=$1 errors attempt
  shift 2
  errors=$(mktemp)
  window=""
  for attempt in 1 2 3; do
    "$@" 2>"$errors" &
    pid=$!
    for _ in $(seq 600); do
      window=$("$finder")
      [ -n "$window" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    [ -n "$window" ] && break
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -qE "needs a graphical display|could not connect to display" "$errors" || break
    echo "attempt $attempt: the display dropped the program; starting it again"
  done
  local said
  said=$(head -c 2000 "$errors")
  rm -f "$errors"
  [ -n "$window" ] || fail "the window did not appear${said:+: $said}"
}
