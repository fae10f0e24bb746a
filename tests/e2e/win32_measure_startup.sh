#!/usr/bin/env bash
# Measures pelorin.exe under Wine on a virtual display against a minimal Win32 window built the
# same way: the time from starting the program to its first visible window, and the peak memory
# (maximum resident set of the Wine process that runs it). Not a test: it prints medians for
# docs/benchmarks.md. Two yardsticks: the window alone, and the same window with pelorin.exe's
# manifest (common controls 6) and common-controls set-up. The Windows shell in the build's Wine
# prefix is replaced, for the run, by the stand-in that ends at once, so that the website launch
# at start costs a process start and no browser.
#   tests/e2e/win32_measure_startup.sh [runs]   (default 20 each; after the windows preset build)
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  program=$2 title=$3 runs=$4
  times=() memories=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o /tmp/pelorin-win32-rss wine "$program" &
    pid=$!
    # Wine makes the X window of a top-level window when the window is first shown.
    until xdotool search --name "$title" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    sleep 0.5
    pkill -P "$pid" 2>/dev/null || true  # the Wine process under /usr/bin/time
    wait "$pid" 2>/dev/null || true
    times+=($(((end - start) / 1000000)))
    memories+=("$(tail -n 1 /tmp/pelorin-win32-rss)")
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  echo "$(basename "$program"): start-up to visible window $(median "${times[@]}") ms," \
       "peak RSS $(median "${memories[@]}") KiB (median of $runs)"
  exit 0
fi

cd "$(dirname "$0")/../.."
runs=${1:-20}
build=build/windows
export WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
sh tests/e2e/win32_wine_prefix.sh "$WINEPREFIX"
shell=$WINEPREFIX/drive_c/windows/explorer.exe
cp "$shell" "$shell.pelorin-measure"
trap 'mv "$shell.pelorin-measure" "$shell"' EXIT
cp "$build/tests/win32_fake_explorer.exe" "$shell"

ls -l "$build/pelorin.exe" "$build/tests/win32_minimal_window.exe" "$build/tests/win32_minimal_window_styled.exe"
self=$(realpath "$0")
# One X server and one Wine server (with its desktop) for all runs, started and warmed up first.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c "
  wineserver -p >/dev/null 2>&1 </dev/null
  $(printf '%q' "$self") --on-display $build/tests/win32_minimal_window.exe 'PelorinV1.0 minimal' 2 >/dev/null
  $(printf '%q' "$self") --on-display $build/tests/win32_minimal_window.exe 'PelorinV1.0 minimal' $runs
  $(printf '%q' "$self") --on-display $build/tests/win32_minimal_window_styled.exe 'PelorinV1.0 minimal' $runs
  $(printf '%q' "$self") --on-display $build/pelorin.exe 'PelorinV1.0   ' $runs
  wineserver -k
" 2>/dev/null
