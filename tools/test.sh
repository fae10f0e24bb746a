#!/usr/bin/env bash
# Builds and runs every test: the Linux program's tests, the core's tests under the address and
# undefined-behaviour sanitizers, the fuzzers for a bounded time, the asset checks, the Windows
# program's tests under Wine, and the release packages (built, validated, the zip's program run).
# Every benchmark is built too (not timed). Tests run two at a time, and the fuzzers beside the
# Windows tests.
# Installs the Debian packages it needs first.
#
#   PELORIN_FUZZ_SECONDS   seconds per fuzzer (default 25)
set -uo pipefail
cd "$(dirname "$0")/.."
tools/install_packages.sh test || exit 1

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# The compiler cache (used by the build when installed) names files relative to the checkout, so
# a second run, or another checkout on the same machine, compiles only what changed.
export CCACHE_BASEDIR="$PWD"
passed=0
failed=0
status=0

# Runs one CTest preset after building it, and adds its counts to the totals. Further arguments
# go to the configure step.
run_preset() {
  local preset=$1
  shift
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" "$@" >"build/$preset.log" 2>&1 ||
     ! cmake --build --preset "$preset" >>"build/$preset.log" 2>&1; then
    tail -n 60 "build/$preset.log"
    echo "=== $preset: the build failed"
    failed=$((failed + 1))
    status=1
    return
  fi
  rm -f "build/$preset.log"
  echo "=== $preset: tests"
  local log
  log=$(mktemp)
  # Two tests at a time on two processors; tests/CMakeLists.txt keeps apart those that cannot
  # share the machine.
  ctest --preset "$preset" --parallel "$(nproc)" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  local summary
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$summary" ]; then
    local total bad
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  else
    failed=$((failed + 1))
    status=1
  fi
  rm -f "$log"
}

run_check() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; fi
}

# Waits for background job $1 and shows its log $2; fails as the job did.
wait_and_show() {
  local job_status=0
  wait "$1" || job_status=$?
  cat "$2"
  return "$job_status"
}

mkdir -p build
# The benchmarks are built with the programs (so that a change cannot break one unseen), not run.
run_preset linux -DPELORIN_BUILD_BENCHMARKS=ON
run_preset asan
run_check "asset files" python3 tests/test_assets.py
# The fuzzers run for a fixed time each, so they run beside the Windows build and tests (which
# mostly wait for windows under Wine), at a lower priority; their output follows the Windows
# tests.
fuzz_name="fuzzers (${PELORIN_FUZZ_SECONDS:-25} s each)"
fuzz_log=build/fuzzers.log
nice -n 10 tools/run_fuzzers.sh "${PELORIN_FUZZ_SECONDS:-25}" >"$fuzz_log" 2>&1 &
fuzz_pid=$!
run_preset windows -DPELORIN_BUILD_BENCHMARKS=ON
run_check "$fuzz_name" wait_and_show "$fuzz_pid" "$fuzz_log"
run_check "release packages" tools/check_packages.sh

echo
echo "Summary: $passed passed, $failed failed"
exit "$status"
