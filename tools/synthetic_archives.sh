#!/usr/bin/env bash
# The 10,000-slot synthetic archives that the picture browser benchmarks read: prints the path of
# each format's archive, one a line, writing it first (into build/bench/synthetic, with the test
# side's archive writer) when it is not there yet.
# Usage: tools/synthetic_archives.sh FORMAT...   (wil8, wil16, wzl8, wzl16)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_BUILD_BENCHMARKS=ON \
  -DPELORIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench --target write_synthetic_archive >/dev/null
data=build/bench/synthetic
mkdir -p "$data"
for format in "$@"; do
  stem="Mon-$format"
  archive=$(ls "$data/$stem".wil "$data/$stem".wzl 2>/dev/null | head -n 1 || true)
  [ -n "$archive" ] || archive=$(build/bench/write_synthetic_archive "$data" "$stem" "$format")
  realpath "$archive"
done
