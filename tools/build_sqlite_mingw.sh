#!/usr/bin/env bash
# Builds SQLite as a static library for the Windows programs, from Debian's own sqlite3 source
# package, so that pelorin-archive.exe stays one file that needs only the system's DLLs.
#
#   tools/build_sqlite_mingw.sh OUTPUT_FOLDER
#
# Leaves OUTPUT_FOLDER/include/sqlite3.h and OUTPUT_FOLDER/lib/libsqlite3.a, and does nothing
# when they are there already. The source comes through apt-get source, from a deb-src entry
# that the script adds for itself (root or sudo); only Debian's package registry is reached.
set -euo pipefail

out="${1:?usage: $0 OUTPUT_FOLDER}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
[ -f "$out/lib/libsqlite3.a" ] && [ -f "$out/include/sqlite3.h" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-gcc-ar-posix

# The same suites as the binary packages, as source: the version built is the one Debian ships.
entry=/etc/apt/sources.list.d/pelorin-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
   ! grep -qs '^deb-src' /etc/apt/sources.list; then
  # shellcheck disable=SC1091
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  $sudo tee "$entry" >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo apt-get update -q
fi
command -v tclsh >/dev/null || {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends tcl
}

work="$out/source"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Unpacked with Debian's patches applied.
apt-get source -q sqlite3
tree="$(find . -maxdepth 1 -mindepth 1 -type d -name 'sqlite3-*' | head -n 1)"
[ -n "$tree" ] || { echo "apt-get source sqlite3 left no source tree" >&2; exit 1; }
cd "$tree"

# The amalgamation (one sqlite3.c) is made from the source tree by its own makefile.
mkdir -p build-amalgamation
cd build-amalgamation
../configure --disable-tcl >configure.log 2>&1 || { tail -n 30 configure.log >&2; exit 1; }
make sqlite3.c >make.log 2>&1 || { tail -n 30 make.log >&2; exit 1; }

mkdir -p "$out/include" "$out/lib"
"$cc" -c -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 sqlite3.c -o sqlite3.o
rm -f "$out/lib/libsqlite3.a.part"
"$ar" rcs "$out/lib/libsqlite3.a.part" sqlite3.o
cp sqlite3.h "$out/include/sqlite3.h"
mv "$out/lib/libsqlite3.a.part" "$out/lib/libsqlite3.a"
# The source is no longer needed once the library is made.
cd "$out"
rm -rf "$work"
echo "SQLite for Windows: $out/lib/libsqlite3.a"
