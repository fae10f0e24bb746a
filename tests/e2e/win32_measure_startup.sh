#!/usr/bin/env bash
# Measures pelorin.exe under Wine on a virtual display against its yardstick, a plain Win32 window
# built the same way that shows the same controls, texts and fonts with the same manifest and
# makes the same website launch (tests/e2e/win32_yardstick_window.cpp): the time from starting the
# program to its first visible window, and the peak memory (maximum resident set of the Wine
# process that runs it). Not a test: it prints medians for docs/benchmarks.md, with the load
# averages before and after. A start that ends or hangs without a window is repeated (twice at most), and
# said on standard error. The programs take turns, run by run, so that a machine busy with
# other work slows them alike. The Windows shell in the build's Wine prefix is replaced, for the
# run, by the stand-in that ends at once, so that the website launch at start costs a process
# start and no browser.
#   tests/e2e/win32_measure_startup.sh [runs]   (default 20 each; after the windows preset build)
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  runs=$2
  shift 2
  programs=("$@")  # each "path|window title"
  declare -A times memories
  rss=$(mktemp)
  give_up_after_ns=60000000000
  # One start: sets elapsed (ms) and peak (KiB), or fails when Wine ended without a window or
  # showed none within a minute.
  measure_once() {
    local program=$1 title=$2
    local start end pid
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$rss" wine "$program" &
    pid=$!
    # Wine makes the X window of a top-level window when the window is first shown.
    until xdotool search --name "$title" >/dev/null 2>&1; do
      kill -0 "$pid" 2>/dev/null || return 1
      if (($(date +%s%N) - start > give_up_after_ns)); then  # a start that hangs in Wine
        pkill -P "$pid" 2>/dev/null || true
        return 1
      fi
      sleep 0.005
    done
    end=$(date +%s%N)
    sleep 0.5
    pkill -P "$pid" 2>/dev/null || true  # the Wine process under /usr/bin/time
    wait "$pid" 2>/dev/null || true
    elapsed=$(((end - start) / 1000000))
    peak=$(tail -n 1 "$rss")
  }
  for _ in $(seq "$runs"); do
    for entry in "${programs[@]}"; do
      for attempt in 1 2 3; do
        measure_once "${entry%%|*}" "${entry#*|}" && break
        echo "$(basename "${entry%%|*}") ended without a window (attempt $attempt)" >&2
        wait 2>/dev/null || true
        [ "$attempt" -lt 3 ] || exit 1
      done
      times[$entry]+="$elapsed "
      memories[$entry]+="$peak "
    done
  done
  # The median, with the lowest and highest in brackets.
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)] " (" a[1] "-" a[NR] ")"}'; }
  for entry in "${programs[@]}"; do
    # shellcheck disable=SC2086
    echo "$(basename "${entry%%|*}"): start-up to visible window $(median ${times[$entry]}) ms," \
      "peak RSS $(median ${memories[$entry]}) KiB (median of $runs)"
  done
  rm -f "$rss"
  exit 0
fi

cd "$(dirname "$0")/../.."
runs=${1:-20}
build=build/windows
export LC_ALL=C.UTF-8
export WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
sh tests/e2e/win32_wine_prefix.sh "$WINEPREFIX"
shell=$WINEPREFIX/drive_c/windows/explorer.exe
cp "$shell" "$shell.pelorin-measure"
trap 'mv "$shell.pelorin-measure" "$shell"' EXIT
cp "$build/tests/win32_fake_explorer.exe" "$shell"

ls -l "$build/pelorin.exe" "$build/tests/win32_yardstick_window.exe"
yardstick="$build/tests/win32_yardstick_window.exe|PelorinV1.0 yardstick"
program="$build/pelorin.exe|PelorinV1.0   "
self=$(realpath "$0")
echo "before: $(uptime)"
# One X server and one Wine server (with its desktop) for all runs, started and warmed up first.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c "
  wineserver -p >/dev/null 2>&1 </dev/null
  $(printf '%q' "$self") --on-display 2 $(printf '%q ' "$yardstick" "$program") >/dev/null
  $(printf '%q' "$self") --on-display $runs $(printf '%q ' "$yardstick" "$program")
  wineserver -k
"
echo "after: $(uptime)"
