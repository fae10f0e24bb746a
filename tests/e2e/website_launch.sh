#!/usr/bin/env bash
# The website link, end to end: the real program under a virtual X server, with fake openers first
# on its PATH.
#
#   xvfb-run -a bash tests/e2e/website_launch.sh build/linux/pelorin
#
# Needs xdotool. Each fake opener notes its arguments and whether the program's window was already
# visible when it was started.
set -uo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: $0 <path of the pelorin program>" >&2
  exit 2
fi
if [[ -z ${DISPLAY:-} ]]; then
  echo "no X display: run this under xvfb-run -a" >&2
  exit 2
fi
# The window must appear on that display, whatever platform the developer's shell chose.
unset QT_QPA_PLATFORM
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
address=$(python3 -c 'import json, sys; print("http://" + json.load(open(sys.argv[1]))["domain"].lower() + "/")' \
  "$here/../../app/maker.json")

title='PelorinV1\.0'
# The banner's rectangle in the window's client area.
banner_left=261 banner_top=254 banner_width=160 banner_height=56
banner_right=$((banner_left + banner_width - 1)) banner_bottom=$((banner_top + banner_height - 1))
banner_x=$((banner_left + banner_width / 2)) banner_y=$((banner_top + banner_height / 2))
# The first input box, and a spot of the window outside any group box.
edit_x=94 edit_y=60
window_x=3 window_y=3

work=$(mktemp -d)
failures=0
pid=
window=

cleanup() {
  [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
  if [[ -f $work/forever.pids ]]; then
    while read -r p; do kill -9 "$p" 2>/dev/null; done <"$work/forever.pids"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Polls a command until it succeeds; gives up after 20 seconds. Used only to wait for something
# that must happen, never to time it.
eventually() {
  local tries=400
  until "$@"; do
    ((--tries > 0)) || return 1
    sleep 0.05
  done
}

write_opener() {  # name body
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nPATH=%s\n%s\n' "$PATH" "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}

# Notes "visible|hidden", the number of arguments and the arguments, one launch a line.
recording_opener='
if xdotool search --onlyvisible --name "'"$title"'" >/dev/null 2>&1; then shown=visible; else shown=hidden; fi
printf "%s|%s|%s\n" "$shown" "$#" "$*" >>"'"$work"'/launches"'

# Notes its process number, then never ends.
never_ending_opener='
echo $$ >>"'"$work"'/forever.pids"
exec sleep 600'

launches() { [[ -f $work/launches ]] && wc -l <"$work/launches" || echo 0; }
launches_reach() { (($(launches) >= $1)); }
last_launch() { tail -n 1 "$work/launches"; }

start_program() {  # PATH for the program
  local attempt
  for attempt in 1 2 3; do
    # A session of its own, so that whatever it leaves behind can be found by session.
    setsid env PATH="$1" "$program" >"$work/output" 2>&1 &
    pid=$!
    window=
    local tries=600  # 30 seconds
    until window=$(xdotool search --all --onlyvisible --pid "$pid" --name "$title" 2>/dev/null |
      head -n 1) && [[ -n $window ]]; do
      if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        break
      fi
      if ((--tries == 0)); then
        echo "the window did not show within 30 seconds" >&2
        kill -9 "$pid"
        wait "$pid"
        pid=
        return 1
      fi
      sleep 0.05
    done
    [[ -n $window ]] && return 0
    # A virtual X server that has just seen many clients come and go now and then drops a new
    # connection at once; that is no fault of the program, so it gets another try.
    grep -q -e "needs a graphical display" -e "could not connect to display" "$work/output" || break
  done
  echo "the program ended before its window showed: $(cat "$work/output")" >&2
  pid=
  return 1
}

# The program's visible top-level windows.
top_level_windows() { xdotool search --maxdepth 1 --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }

press() {  # button x y, in the window's client coordinates
  xdotool mousemove --window "$window" "$2" "$3" click "$1"
}

# The processes whose parent is the given process, as "pid state".
children_of() {
  local parent=$1 stat line rest state ppid p
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    rest=${line##*) }
    read -r state ppid _ <<<"$rest"
    if [[ $ppid == "$parent" ]]; then
      p=${stat#/proc/}
      echo "${p%/stat} $state"
    fi
  done
}

has_no_children() { [[ -z $(children_of "$1") ]]; }

# Processes still in the program's session, which it leads: none of the openers, which get
# sessions of their own, but any intermediate process or zombie that it left behind.
session_members() {
  local leader=$1 stat line rest state session p
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    rest=${line##*) }
    read -r state _ _ session _ <<<"$rest"
    if [[ $session == "$leader" ]]; then
      p=${stat#/proc/}
      echo "${p%/stat} $state"
    fi
  done
}

program_ended() {
  [[ ! -d /proc/$pid || $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]]
}

# Closes the window with Esc; the program must end with exit code 0 and leave nothing behind.
close_program() {
  xdotool windowfocus "$window" 2>/dev/null
  xdotool key Escape
  if eventually program_ended; then
    wait "$pid"
    local code=$?
    ((code == 0)) || fail "the program ended with exit code $code"
  else
    fail "the program did not end on Esc"
    kill -9 "$pid"
    wait "$pid"
  fi
  local leftover
  leftover=$(session_members "$pid")
  [[ -z $leftover ]] || fail "processes of the program remain after it ended (pid state): $leftover"
  pid=
}

# The X server may still be starting.
for ((tries = 0; tries < 100; tries++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

# 1. A recording opener: one launch at start while the window is hidden, one per left press on
#    the banner, none for anything else.
write_opener xdg-open "$recording_opener"
if ! start_program "$work/bin:$PATH"; then
  fail "with a recording opener the window never became visible"
else
  eventually launches_reach 1
  [[ $(launches) -eq 1 ]] || fail "expected one launch at start, saw $(launches)"
  [[ $(last_launch) == "hidden|1|$address" ]] ||
    fail "launch at start: expected 'hidden|1|$address', saw '$(last_launch)'"

  expected=1
  for spot in "$banner_x $banner_y" "$banner_left $banner_top" "$banner_right $banner_top" \
    "$banner_left $banner_bottom" "$banner_right $banner_bottom"; do
    press 1 $spot
    expected=$((expected + 1))
    if ! eventually launches_reach $expected; then
      fail "a left press on the banner at ($spot) started nothing"
      expected=$(launches)
      continue
    fi
    [[ $(last_launch) == "visible|1|$address" ]] ||
      fail "left press at ($spot): expected 'visible|1|$address', saw '$(last_launch)'"
  done

  # Nothing else starts the opener. A left press on the banner comes last as a marker: the
  # program handles input in order, so a launch caused by anything before it is in by then.
  press 3 $banner_x $banner_y
  press 2 $banner_x $banner_y
  xdotool mousemove --window "$window" $((banner_x + 10)) $((banner_y + 5))
  press 1 $edit_x $edit_y
  press 1 $window_x $window_y
  press 1 $((banner_left - 1)) $banner_y
  press 1 $((banner_right + 1)) $banner_y
  press 1 $banner_x $((banner_top - 1))
  press 1 $banner_x $((banner_bottom + 1))
  press 1 $banner_x $banner_y
  expected=$((expected + 1))
  eventually launches_reach $expected
  sleep 0.5
  [[ $(launches) -eq $expected ]] ||
    fail "right or middle press, move, or press elsewhere: expected $expected launches, saw $(launches)"

  # A double-click is one left press and one unbound double-click.
  xdotool mousemove --window "$window" $banner_x $banner_y click --repeat 2 --delay 80 1
  press 1 $banner_x $banner_y
  expected=$((expected + 2))
  eventually launches_reach $expected
  sleep 0.5
  [[ $(launches) -eq $expected ]] ||
    fail "a double-click and a press: expected $expected launches, saw $(launches)"

  close_program
fi

# 2. An opener that never ends: the window still shows, and the program keeps no child.
rm -f "$work/launches"
write_opener xdg-open "$never_ending_opener"
if ! start_program "$work/bin:$PATH"; then
  fail "with an opener that never ends the window never became visible"
else
  eventually test -s "$work/forever.pids"
  press 1 $banner_x $banner_y
  eventually eval '(($(wc -l <"$work/forever.pids") >= 2))' ||
    fail "a left press with an opener that never ends started nothing"
  # While a launch waits, its intermediate process is a child of the program; after that the
  # program has no child at all, so no zombie either.
  eventually has_no_children "$pid" ||
    fail "the program keeps children (pid state): $(children_of "$pid")"
  while read -r p; do
    state=$(awk '{print $3}' "/proc/$p/stat" 2>/dev/null)
    [[ $state == [SR] ]] || fail "opener $p should still run, state '${state:-gone}'"
  done <"$work/forever.pids"
  close_program
  while read -r p; do
    [[ -d /proc/$p ]] || fail "opener $p ended with the program"
  done <"$work/forever.pids"
fi

# 3. No opener anywhere on PATH: the window shows as usual, with no message box.
mkdir -p "$work/empty"
if ! start_program "$work/empty"; then
  fail "without an opener the window never became visible"
else
  count=$(top_level_windows)
  press 1 $banner_x $banner_y
  sleep 1
  count_later=$(top_level_windows)
  [[ $count -eq 1 && $count_later -eq 1 ]] ||
    fail "without an opener: expected one top-level window at start and after a press on the" \
      "banner, saw $count, then $count_later"
  grep -q xdg-open "$work/output" && fail "the program reported the missing opener: $(cat "$work/output")"
  close_program
fi

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "website launch: all checks passed"
