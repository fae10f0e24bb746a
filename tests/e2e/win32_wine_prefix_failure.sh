#!/bin/sh
# When Wine keeps failing, the prefix fixture names the step that failed and shows what Wine
# printed. Wine here is a stand-in that fails with a known line, in a scratch prefix.
# Usage: win32_wine_prefix_failure.sh <fixture script> <scratch folder>
set -u
fixture=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/bin"
for tool in wineboot wine; do
  printf '#!/bin/sh\necho "err: %s stand-in cannot start" >&2\nexit 1\n' "$tool" >"$scratch/bin/$tool"
done
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/wineserver"
chmod +x "$scratch/bin/"*
output=$(PATH="$scratch/bin:$PATH" sh "$fixture" "$scratch/prefix" 2>&1)
status=$?
printf '%s\n' "$output"
failures=0
[ "$status" -ne 0 ] || { echo "FAIL  the fixture succeeded although Wine failed"; failures=1; }
for expected in "creating the Wine prefix in $scratch/prefix (wineboot -i) failed at try 3 of 3" \
    "err: wineboot stand-in cannot start"; do
  case "$output" in
    *"$expected"*) ;;
    *) echo "FAIL  the fixture's output lacks: $expected"; failures=1 ;;
  esac
done
rm -rf "$scratch"
[ "$failures" -eq 0 ] && echo "ok    the failing step and Wine's output are shown"
[ "$failures" -eq 0 ]
