#!/usr/bin/env bash
# Builds the fuzzers with clang (address and undefined-behaviour sanitizers) in build/fuzz and
# runs each for a bounded time. Fails on any crash, sanitizer report, broken invariant or input
# slower than 10 seconds.
#
#   tools/run_fuzzers.sh [seconds per fuzzer, default 60] [fuzzer ...]
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
shift || true
fuzzers=(fuzz_text_to_number fuzz_number_round_trip fuzz_gbk_round_trip fuzz_input_rules
  fuzz_compare_text fuzz_arithmetic fuzz_calculate fuzz_gif_decoder)
if [ "$#" -gt 0 ]; then fuzzers=("$@"); fi

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELORIN_BUILD_PROGRAM=OFF \
  -DPELORIN_BUILD_TESTS=OFF \
  -DPELORIN_BUILD_FUZZERS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build "$build" --target "${fuzzers[@]}"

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

for fuzzer in "${fuzzers[@]}"; do
  corpus="$build/corpus/$fuzzer"
  mkdir -p "$corpus"
  echo "== $fuzzer: $seconds s"
  "$build/fuzz/$fuzzer" "$corpus" "$seeds" \
    -dict="$root/fuzz/number.dict" \
    -max_total_time="$seconds" \
    -max_len=4096 \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$build/$fuzzer-"
done
echo "fuzzers: no failure"
