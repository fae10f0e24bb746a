#!/usr/bin/env bash
# Builds every fuzzer with clang (address and undefined-behaviour sanitizers) in build/fuzz and
# runs each for a bounded time: the number conversions, the GBK boundary, the input boxes' rules,
# text comparison, the arithmetic, the calculate command, the banner's GIF decoder, the code
# table parser, the archive readers and the Paradox monster table reader. Fails on any crash, sanitizer report, broken invariant or
# input slower than 10 seconds.
#
#   tools/run_fuzzers.sh [seconds per fuzzer, default 60] [fuzzer... (default: all)]
set -euo pipefail

seconds="${1:-60}"
# A fixed seed by default, so that a run on the same commit takes the same path; set
# PELORIN_FUZZ_SEED=0 for a fresh random seed on a longer campaign.
seed="${PELORIN_FUZZ_SEED:-1}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
text_fuzzers=(fuzz_text_to_number fuzz_number_round_trip fuzz_gbk_round_trip fuzz_input_rules
  fuzz_compare_text fuzz_arithmetic fuzz_calculate fuzz_gif_decoder)
archive_fuzzers=(fuzz_archive_wil fuzz_archive_wzl fuzz_archive_wis)
fuzzers=("${text_fuzzers[@]}" fuzz_code_table "${archive_fuzzers[@]}" fuzz_monster_paradox)
selected=("${@:2}")
# True when fuzzer $1 is to run: every fuzzer when none was named.
wanted() {
  [ ${#selected[@]} -eq 0 ] && return 0
  local name
  for name in "${selected[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELORIN_BUILD_PROGRAM=OFF \
  -DPELORIN_BUILD_TESTS=OFF \
  -DPELORIN_BUILD_FUZZERS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build "$build" --target "${fuzzers[@]}" make_archive_seeds make_paradox_seeds

# The Paradox reader starts from small tables the test-side writer makes.
"$build/fuzz/make_paradox_seeds" "$build/paradox_seeds"

# A few texts from the calculator's own world to start from; the corpus grows between runs.
seeds="$build/seeds"
mkdir -p "$seeds"
printf '18' >"$seeds/whole"
printf ' 720' >"$seeds/divisor"
printf -- '-.5e-3' >"$seeds/fraction"
printf '897.54254519115' >"$seeds/rounding"
printf '1.234567890123e+013' >"$seeds/scientific"
printf '\xa1\xa1\xa3\xb1\xa3\xae\xa3\xb5\xa3\xe5\xa3\xb2' >"$seeds/full_width"
printf '4.9406564584124654e-324' >"$seeds/subnormal"
printf '18\0004320' >"$seeds/archive_and_picture"
printf '\xbc\xc6 \xcb\xe3' >"$seeds/chinese"
printf '\x00\x00\x00\x00 -0720' >"$seeds/box_text"
cp "$root/assets/banner.gif" "$seeds/banner.gif"

# The code table fuzzer starts from the built-in tables and a few hand-written ones.
table_seeds="$build/seeds-tables"
mkdir -p "$table_seeds"
cp "$root"/tables/*.txt "$table_seeds/"
printf '\xef\xbb\xbf# \xe6\x80\xaa\xe7\x89\xa9\r\n5: 0 - 700 # x\r\n*: 0 720\r\n' >"$table_seeds/bom_crlf"
printf '# \xb9\xd6\xce\xef\n7: 0 0 440\n2: 0 600 360 - 900\n3: - - - - - - - - - - 5\n' >"$table_seeds/gbk_odd_rows"

# The archive readers start from small archives the test-side writer makes.
"$build/fuzz/make_archive_seeds" "$build/archive_seeds"

# The fuzzers run side by side, one a processor (PELORIN_FUZZ_JOBS to change it), each with
# its own log; a failing one's log is shown at the end.
jobs_at_once="${PELORIN_FUZZ_JOBS:-$(nproc)}"
logs="$build/logs"
rm -rf "$logs"
mkdir -p "$logs"

# Runs fuzzer $1 with its options; its output goes to its log and its exit status to a file.
run_fuzzer() {
  local fuzzer=$1 corpus="$build/corpus/$1" options regressions status=0
  mkdir -p "$corpus"
  case "$fuzzer" in
    fuzz_code_table) options=("$table_seeds" -dict="$root/fuzz/code_table.dict" -max_len=4096) ;;
    fuzz_monster_paradox) options=("$build/paradox_seeds" -max_len=16384) ;;
    fuzz_archive_*)
      options=("$build/archive_seeds/${fuzzer#fuzz_archive_}" -dict="$root/fuzz/archive.dict"
        -max_len=65536 -rss_limit_mb=2048) ;;
    *) options=("$seeds" -dict="$root/fuzz/number.dict" -max_len=4096) ;;
  esac
  # Inputs that once broke a fuzzer are replayed first, every run.
  regressions="$root/fuzz/regressions/$fuzzer"
  [ -d "$regressions" ] && options+=("$regressions")
  "$build/fuzz/$fuzzer" "$corpus" "${options[@]}" \
    -seed="$seed" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$build/$fuzzer-" >"$logs/$fuzzer.log" 2>&1 || status=$?
  echo "$status" >"$logs/$fuzzer.status"
}

started=()
for fuzzer in "${fuzzers[@]}"; do
  wanted "$fuzzer" || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
  echo "== $fuzzer: $seconds s, seed $seed"
  run_fuzzer "$fuzzer" &
  started+=("$fuzzer")
done
wait

broken=()
for fuzzer in "${started[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$fuzzer.log" | tail -n 1)
  if [ "$(cat "$logs/$fuzzer.status" 2>/dev/null)" = 0 ]; then
    echo "== $fuzzer: no failure in ${runs:-?} runs"
  else
    broken+=("$fuzzer")
    echo "== $fuzzer: FAILED; the end of its log ($logs/$fuzzer.log):"
    tail -n 60 "$logs/$fuzzer.log"
  fi
done
if [ ${#broken[@]} -gt 0 ]; then
  echo "fuzzers that failed: ${broken[*]}"
  exit 1
fi
echo "fuzzers: no failure"
