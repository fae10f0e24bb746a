#!/bin/sh
# The Windows configure cannot be left half-done:
#  1. without MinGW-w64 it stops before CMake looks for a compiler, saying what to install, and a
#     configure of the same folder once the compiler is there gets the optimising flags;
#  2. a folder whose cache already lacks the build type's flags (as an older failed configure left
#     it) is refused with what to do, instead of building unoptimised.
# The missing compiler is a copy of the toolchain file that asks for compilers of other names.
# Usage: configure_guards.sh <source folder> <scratch folder>
set -u
source=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }

toolchain="$scratch/toolchain.cmake"
configure() {  # configure <build folder> [cmake arguments...]
  folder=$1
  shift
  cmake -S "$source" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DPELORIN_BUILD_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@" >"$folder.log" 2>&1
}
# Whether CMake's log says $2; CMake wraps its messages, so the lines are joined first.
says() { tr -s ' \n' '  ' <"$1" | grep -q "$2"; }
flags_of() { sed -n 's/^CMAKE_CXX_FLAGS_MINSIZEREL:STRING=//p' "$1/CMakeCache.txt"; }

# 1. First without the cross compiler, then with it, in one folder.
sed 's/x86_64-w64-mingw32-\(gcc\|g++\)-posix/&-not-installed/g' \
  "$source/cmake/mingw-w64-x86_64.cmake" >"$toolchain"
if configure "$scratch/order"; then
  fail "the configure without a cross compiler succeeded"
fi
says "$scratch/order.log" "MinGW-w64 is not installed" ||
  { fail "the configure without a cross compiler does not say that MinGW-w64 is missing:"; cat "$scratch/order.log"; }
cp "$source/cmake/mingw-w64-x86_64.cmake" "$toolchain"
configure "$scratch/order" || { fail "the configure with the cross compiler failed:"; tail -n 30 "$scratch/order.log"; }
case "$(flags_of "$scratch/order")" in
  *-Os*) echo "ok    a configure after one without the cross compiler optimises for size: $(flags_of "$scratch/order")" ;;
  *) fail "a configure after one without the cross compiler has the flags '$(flags_of "$scratch/order")'" ;;
esac

# 2. A cache without the build type's flags.
if configure "$scratch/emptied" -DCMAKE_CXX_FLAGS_MINSIZEREL=; then
  fail "a cache without the MinSizeRel flags was configured"
fi
says "$scratch/emptied.log" "holds no compiler flags for the MinSizeRel build" &&
  says "$scratch/emptied.log" "Remove that folder and configure again" ||
  { fail "a cache without the MinSizeRel flags is not refused with what to do:"; cat "$scratch/emptied.log"; }

[ "$failures" -eq 0 ] && rm -rf "$scratch" && echo "ok    both guards hold"
[ "$failures" -eq 0 ]
