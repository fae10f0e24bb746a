#!/usr/bin/env bash
# Builds the committed HEAD twice, from two copies at folders of different names and lengths,
# without the compiler cache, and checks that pelorin.exe and the .deb come out byte for byte
# the same (the Windows zip too). SOURCE_DATE_EPOCH is the commit's time, as in any build of a checkout.
#
#   tools/check_reproducible.sh [linux|windows]   (both when no argument is given)
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-both}
commit=$(git -C "$repo" rev-parse HEAD)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct "$commit")
unset CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
work=$(mktemp -d /var/tmp/pelorin-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0

copies=("$work/a/pelorin" "$work/second-build-in-a-longer-folder/pelorin")
for copy in "${copies[@]}"; do
  mkdir -p "$copy"
  git -C "$repo" archive "$commit" | tar -x -C "$copy"
done

build() {  # copy preset
  (cd "$1" && cmake --preset "$2" -DPELORIN_BUILD_TESTS=OFF >/dev/null &&
     cmake --build --preset "$2" --target package) >"$1.$2.log" 2>&1 ||
    { tail -n 30 "$1.$2.log"; echo "FAIL  the $2 build in $1 failed"; return 1; }
}

compare() {  # description, file in the first copy, file in the second
  if cmp -s "$2" "$3"; then
    echo "same  $1 ($(stat -c %s "$2") bytes, sha256 $(sha256sum "$2" | cut -c1-16)...)"
  else
    echo "DIFFERENT  $1: $2 and $3"
    status=1
  fi
}

echo "commit $commit, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
if [ "$which" != windows ]; then
  for copy in "${copies[@]}"; do build "$copy" linux || exit 1; done
  deb=$(basename "$(ls "${copies[0]}"/build/linux/pelorin_*_amd64.deb)")
  compare "$deb" "${copies[0]}/build/linux/$deb" "${copies[1]}/build/linux/$deb"
  compare "pelorin (Linux, before packaging)" "${copies[0]}/build/linux/pelorin" \
    "${copies[1]}/build/linux/pelorin"
  if [ "$status" -ne 0 ]; then  # where the .deb differs
    for copy in "${copies[@]}"; do
      mkdir -p "$copy.deb" && dpkg-deb -R "$copy/build/linux/$deb" "$copy.deb"
    done
    diff -r "${copies[0]}.deb" "${copies[1]}.deb" | head -n 20
  fi
fi
if [ "$which" != linux ]; then
  for copy in "${copies[@]}"; do build "$copy" windows || exit 1; done
  compare pelorin.exe "${copies[0]}/build/windows/pelorin.exe" "${copies[1]}/build/windows/pelorin.exe"
  zip=$(basename "$(ls "${copies[0]}"/build/windows/pelorin-*-windows-x64.zip)")
  compare "$zip" "${copies[0]}/build/windows/$zip" "${copies[1]}/build/windows/$zip"
fi
[ "$status" -eq 0 ] && echo "reproducible: both builds gave the same bytes"
exit "$status"
