#!/usr/bin/env bash
# Measures the Windows picture browser under Wine on the 10,000-slot synthetic archives, on a
# virtual display, the way tools/measure_pictures.sh measures the Linux one: start to the first
# screen of thumbnails drawn against decoding those thumbnails alone (and an empty window's first
# paint), the longest message handled on the window's thread and the longest gap between paints
# while scrolling from the first slot to the last, and peak memory (maximum resident set of the
# Wine process) against an empty window. Not a test: it prints medians for docs/benchmarks.md.
# Usage: tools/measure_pictures_win32.sh [runs] [formats...]  (default 5; wil8 wil16 wzl8 wzl16)
set -euo pipefail

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { tr ' ' '\n' <<<"$1" | awk -v k="$2" 'prev == k {print; exit} {prev = $0}'; }
ratio() { awk -v x="$1" -v y="$2" 'BEGIN {printf "%.2f", x / y}'; }

if [ "${1:-}" = "--on-display" ]; then
  bench=$2 runs=$3 archive=$4
  first=() alone=() empty=() cells=""
  for _ in $(seq "$runs"); do
    out=$(timeout 300 wine "$bench" first-screen "$archive" "$(date +%s%N)" 2>/dev/null)
    first+=("$(field "$out" first_screen_ms)")
    cells=$(field "$out" cells)
    out=$(timeout 300 wine "$bench" decode "$archive" "$cells" "$(date +%s%N)" 2>/dev/null)
    alone+=("$(field "$out" decode_alone_ms)")
    out=$(timeout 300 wine "$bench" empty "$(date +%s%N)" 2>/dev/null)
    empty+=("$(field "$out" first_paint_ms)")
  done
  f=$(median "${first[@]}") a=$(median "${alone[@]}") e=$(median "${empty[@]}")
  echo "first screen ($cells cells): window ${f} ms, decode alone ${a} ms, ratio $(ratio "$f" "$a") (runs: ${first[*]} / ${alone[*]})"
  echo "first paint of an empty window of the same size: ${e} ms, $(ratio "$e" "$a") of decode alone (runs: ${empty[*]})"

  longest=() gaps=() peaks=() empties=() out=""
  for _ in $(seq "$runs"); do
    out=$(/usr/bin/time -f '%M' -o /tmp/pelorin-pictures-win32-rss timeout 300 wine "$bench" scroll "$archive" 2>/dev/null)
    longest+=("$(field "$out" longest_event_ms)")
    gaps+=("$(field "$out" longest_frame_gap_ms)")
    peaks+=("$(tail -n 1 /tmp/pelorin-pictures-win32-rss)")
    /usr/bin/time -f '%M' -o /tmp/pelorin-pictures-win32-rss timeout 300 wine "$bench" empty >/dev/null 2>&1
    empties+=("$(tail -n 1 /tmp/pelorin-pictures-win32-rss)")
  done
  echo "scroll: $out"
  echo "scroll: longest message on the window's thread $(median "${longest[@]}") ms (runs: ${longest[*]}); longest gap between paints $(median "${gaps[@]}") ms (runs: ${gaps[*]})"
  p=$(median "${peaks[@]}") e=$(median "${empties[@]}")
  echo "memory: peak while scrolling ${p} KiB, empty window ${e} KiB, difference $(((p - e) / 1024)) MiB (runs: ${peaks[*]} / ${empties[*]})"
  exit 0
fi

cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true
formats=("$@")
[ ${#formats[@]} -gt 0 ] || formats=(wil8 wil16 wzl8 wzl16)
# The archive writer is a Linux program; the benchmark is built like pelorin-pictures.exe.
archives=$(tools/synthetic_archives.sh "${formats[@]}")
[ -f build/bench-windows/CMakeCache.txt ] ||
  cmake -S . -B build/bench-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DPELORIN_BUILD_BENCHMARKS=ON -DPELORIN_BUILD_TESTS=OFF >/dev/null
LC_ALL=C.UTF-8 cmake --build build/bench-windows --target bench_pictures_win32 >/dev/null

export WINEPREFIX=$PWD/build/bench-windows/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=" LC_ALL=C.UTF-8
sh tests/e2e/win32_wine_prefix.sh "$WINEPREFIX"
# A Wine server left from setting the prefix up has no display; the runs start their own.
wineserver -k 2>/dev/null || true
self=$(realpath "$0")
bench=$(realpath build/bench-windows/bench_pictures_win32.exe)
for archive in $archives; do
  echo "=== $archive"
  # One X server and one Wine server (with its desktop) for all runs, started and warmed up first.
  xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash -c "
    wineserver -p >/dev/null 2>&1 </dev/null
    wine $(printf '%q' "$bench") empty 0 >/dev/null 2>&1
    $(printf '%q' "$self") --on-display $(printf '%q' "$bench") $runs $(printf '%q' "Z:$(tr / '\\' <<<"$archive")")
    wineserver -k
  "
done
