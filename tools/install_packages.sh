#!/usr/bin/env bash
# Installs the Debian packages that building and running (run) or testing (test) needs, when
# any is missing. Needs root or sudo.
set -euo pipefail

run_packages=(
  g++ cmake ninja-build pkg-config qt6-base-dev libxcb1-dev qt6-translations-l10n
  googletest libgtest-dev libgmock-dev
  fonts-arphic-ukai fonts-arphic-uming fonts-wqy-zenhei
  xvfb xauth xdotool imagemagick zlib1g-dev libsqlite3-dev
)
test_packages=(
  "${run_packages[@]}"
  libbenchmark-dev valgrind
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 fonts-wine
  xclip x11-utils openbox wmctrl python3 python3-pil fonts-dejavu-core fonts-dejavu-extra
  git file dpkg-dev tcl desktop-file-utils appstream lintian ccache
)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
