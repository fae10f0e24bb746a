#!/usr/bin/env bash
# Measures the Linux picture browser on 10,000-slot synthetic archives, on a virtual display:
# start to the first screen of thumbnails drawn against decoding those thumbnails alone, the
# longest UI-thread event and frame gap while scrolling from the first slot to the last, and
# peak memory (maximum resident set) against an empty window of the same toolkit. The empty
# window's own first frame is timed too: the toolkit's share of the first screen; and the same
# window holding one line of Chinese text, whose first frame also starts the fonts.
# Usage: tools/measure_pictures.sh [runs] [formats...]  (default 5 runs; wil8 wil16 wzl8 wzl16)
set -euo pipefail

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { tr ' ' '\n' <<<"$1" | awk -v k="$2" 'prev == k {print; exit} {prev = $0}'; }

if [ "${1:-}" = "--on-display" ]; then
  bench=$2 runs=$3 archive=$4
  first=() over=() alone=() empty=() text=() cells=""
  for _ in $(seq "$runs"); do
    out=$("$bench" first-screen "$archive" "$(date +%s%N)")
    first+=("$(field "$out" first_screen_ms)")
    over+=("$(field "$out" frame_over_ms)")
    cells=$(field "$out" cells)
    out=$("$bench" decode "$archive" "$cells" "$(date +%s%N)")
    alone+=("$(field "$out" decode_alone_ms)")
    out=$("$bench" empty "$(date +%s%N)")
    empty+=("$(field "$out" first_paint_ms)")
    out=$("$bench" text-window "$(date +%s%N)")
    text+=("$(field "$out" first_paint_ms)")
  done
  f=$(median "${first[@]}") a=$(median "${alone[@]}") e=$(median "${empty[@]}")
  t=$(median "${text[@]}")
  ratio() { awk -v x="$1" -v y="$2" 'BEGIN {printf "%.2f", x / y}'; }
  echo "first screen ($cells cells): window ${f} ms, decode alone ${a} ms, ratio $(ratio "$f" "$a") (runs: ${first[*]} / ${alone[*]})"
  # Once the frame that drew it is over (how earlier rounds took the first screen).
  o=$(median "${over[@]}")
  echo "first screen's frame over: ${o} ms (runs: ${over[*]})"
  # What the toolkit alone needs before any window of this size draws its first frame.
  echo "first frame of an empty window of the same size: ${e} ms, $(ratio "$e" "$a") of decode alone (runs: ${empty[*]})"
  echo "first screen against the empty window's first frame: $(ratio "$f" "$e") (frame over: $(ratio "$o" "$e"))"
  # The same window with one line of Chinese text: the toolkit's share once its fonts are started.
  echo "first text of the same window holding one line of Chinese: ${t} ms; first screen against it: $(ratio "$f" "$t") (runs: ${text[*]})"

  longest=() cpu=() gaps=() peaks=() empties=()
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%M' -o /tmp/pelorin-pictures-rss "$bench" scroll "$archive" >/tmp/pelorin-pictures-scroll
    out=$(cat /tmp/pelorin-pictures-scroll)
    longest+=("$(field "$out" longest_event_ms)")
    cpu+=("$(field "$out" longest_event_cpu_ms)")
    gaps+=("$(field "$out" longest_frame_gap_ms)")
    peaks+=("$(tail -n 1 /tmp/pelorin-pictures-rss)")
    /usr/bin/time -f '%M' -o /tmp/pelorin-pictures-rss "$bench" empty >/dev/null
    empties+=("$(tail -n 1 /tmp/pelorin-pictures-rss)")
  done
  echo "scroll: $out"
  echo "scroll: longest UI-thread event $(median "${longest[@]}") ms (runs: ${longest[*]}), of which processor time at most $(median "${cpu[@]}") ms (runs: ${cpu[*]}); longest gap between frames $(median "${gaps[@]}") ms (runs: ${gaps[*]})"
  p=$(median "${peaks[@]}") e=$(median "${empties[@]}")
  echo "memory: peak while scrolling ${p} KiB, empty window ${e} KiB, difference $(((p - e) / 1024)) MiB (runs: ${peaks[*]} / ${empties[*]})"
  exit 0
fi

cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true
formats=("$@")
[ ${#formats[@]} -gt 0 ] || formats=(wil8 wil16 wzl8 wzl16)
archives=$(tools/synthetic_archives.sh "${formats[@]}")
cmake --build build/bench --target bench_pictures >/dev/null
self=$(realpath "$0")
for archive in $archives; do
  echo "=== $archive"
  XDG_CONFIG_HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 1280x800x24" \
    "$self" --on-display "$(realpath build/bench/bench_pictures)" "$runs" "$archive"
done
