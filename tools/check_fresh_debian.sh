#!/usr/bin/env bash
# README's two commands on a fresh Debian 12, and the .deb where it lands. Run as root:
#
#   tools/check_fresh_debian.sh [--work FOLDER] [--deb PELORIN.deb]
#
# 1. Makes a minimal Debian 12 (debootstrap --variant=minbase bookworm, from the Debian mirror of
#    this machine's apt sources), adds only a clone of this repository at its committed HEAD, and
#    runs tools/run.sh, then tools/test.sh in it as root, as a new user would. test.sh builds and
#    checks the packages too, the Windows zip's program under Wine included. Between the two, the
#    developers' `cmake --preset windows` runs once before MinGW-w64 is installed: it must stop
#    and say so, and the build test.sh makes in the same folder afterwards must still be the
#    small, optimised one (its size test).
# 2. Copies the .deb that test.sh built into a second, untouched minimal Debian 12, installs it
#    with apt-get install ./pelorin_*.deb, checks that every library of the program and of Qt's
#    X11 plugin is found, then adds Xvfb and the tools that drive the window (xauth xdotool
#    xclip) and runs tests/e2e/linux_program.sh on /usr/bin/pelorin: the window appears and
#    computes 18 / 4320 -> 176.
# With --deb, only step 2 runs, with the given package.
#
# The minimal system is made once and kept, untouched, in FOLDER/base (FOLDER defaults to
# /var/tmp/pelorin-fresh); each step works on a fresh copy of it. Remove FOLDER/base to make it
# again. Logs: FOLDER/run.log, FOLDER/test.log, FOLDER/install.log.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
work=/var/tmp/pelorin-fresh
deb=""
while [ $# -gt 0 ]; do
  case $1 in
    --work) work=$2; shift 2 ;;
    --deb) deb=$(realpath "$2"); shift 2 ;;
    *) sed -n '2,22p' "$0" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "$0 must run as root (it makes chroots)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "debootstrap is missing: apt-get install debootstrap" >&2; exit 2; }
mkdir -p "$work"
work=$(realpath "$work")

# The Debian mirror (and its security archive) from this machine's apt sources, one-line or
# deb822 form.
apt_uris() {
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
    2>/dev/null | grep -E '^\s*(deb\s|URIs:)' | grep -oE '(https?|file)://[^ ]+' || true
}
mirror=$(apt_uris | grep -E '/debian/?$' | head -n 1)
security=$(apt_uris | grep -E '/debian-security/?$' | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}
security=${security%/}

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
  done
  mounted=()
}
trap unmount_all EXIT

# A fresh copy of the minimal system, with the machine's mirror, name service and the kernel's
# file systems.
fresh_root() {
  local root=$1
  if [ ! -f "$work/base/.pelorin-complete" ]; then
    echo "=== debootstrap --variant=minbase bookworm from $mirror"
    rm -rf "$work/base"
    debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
      { tail -n 30 "$work/debootstrap.log"; echo "debootstrap failed" >&2; exit 1; }
    touch "$work/base/.pelorin-complete"
  fi
  rm -rf "$root"
  cp -a "$work/base" "$root"
  rm "$root/.pelorin-complete"
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } >"$root/etc/apt/sources.list"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --bind /sys "$root/sys" && mounted+=("$root/sys")
  mount --bind /dev "$root/dev" && mounted+=("$root/dev")
  mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
  mount -t tmpfs shm "$root/dev/shm" && mounted+=("$root/dev/shm")
}

# Runs a command in the chroot as root with a login's bare environment.
in_root() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

build_and_test() {
  local root="$work/builder"
  local commit branch
  commit=$(git -C "$repo" rev-parse HEAD)
  branch=$(git -C "$repo" rev-parse --abbrev-ref HEAD)
  [ -z "$(git -C "$repo" status --porcelain)" ] ||
    echo "note: the working tree has changes that are not committed; the clone has only $commit"
  fresh_root "$root"
  echo "=== clone of $branch at $commit"
  git clone --quiet --no-checkout "$repo" "$root/root/pelorin"
  git -C "$root/root/pelorin" checkout --quiet -B "$branch" "$commit"

  local name
  for name in run windows-before-mingw test; do
    if [ "$name" = windows-before-mingw ]; then
      echo "=== cmake --preset windows before MinGW-w64 is installed (log: $work/$name.log)"
      if in_root "$root" bash -c "cd /root/pelorin && cmake --preset windows" >"$work/$name.log" 2>&1; then
        echo "FAIL: cmake --preset windows succeeded without MinGW-w64"
        exit 1
      fi
      tr -s ' \n' '  ' <"$work/$name.log" | grep -q "MinGW-w64 is not installed" ||
        { tail -n 30 "$work/$name.log"; echo "FAIL: the failed configure does not say what is missing"; exit 1; }
      echo "it stopped and said: MinGW-w64 is not installed"
      continue
    fi
    echo "=== tools/$name.sh in the minimal Debian 12 (log: $work/$name.log)"
    local started=$SECONDS
    if in_root "$root" bash -c "cd /root/pelorin && tools/$name.sh" >"$work/$name.log" 2>&1; then
      echo "tools/$name.sh passed in $((SECONDS - started)) s; its last lines:"
      tail -n 5 "$work/$name.log"
    else
      tail -n 60 "$work/$name.log"
      echo "FAIL: tools/$name.sh failed in the minimal Debian 12 after $((SECONDS - started)) s"
      exit 1
    fi
  done
  local debs=("$root"/root/pelorin/build/linux/pelorin_*_amd64.deb)
  mkdir -p "$work/packages"
  cp "${debs[0]}" "$root"/root/pelorin/build/windows/pelorin-*-windows-x64.zip "$work/packages/"
  deb="$work/packages/$(basename "${debs[0]}")"
  unmount_all
}

install_and_run() {
  local root="$work/installer"
  fresh_root "$root"
  cp "$deb" "$root/tmp/"
  cp "$repo/tests/e2e/linux_program.sh" "$repo/tests/e2e/linux_harness.sh" "$root/tmp/"
  echo "=== apt-get install ./$(basename "$deb") in an untouched minimal Debian 12 (log: $work/install.log)"
  local script
  script=$(cat <<SCRIPT
set -eu
export DEBIAN_FRONTEND=noninteractive
cd /tmp
apt-get update -q
apt-get install -y -q ./$(basename "$deb")
echo "--- the installed files"
dpkg -L pelorin | grep -E 'bin/|applications/|metainfo/|256x256'
echo "--- every library of the program and of Qt's X11 plugin is found"
plugin=\$(dpkg -L libqt6gui6 | grep '/platforms/libqxcb.so\$')
for binary in /usr/bin/pelorin "\$plugin"; do
  if ldd "\$binary" | grep 'not found'; then echo "FAIL: \$binary lacks a library"; exit 1; fi
done
echo "--- the tools that drive the window (not the program's own dependencies)"
apt-get install -y -q --no-install-recommends xvfb xauth xdotool xclip
bash /tmp/linux_program.sh /usr/bin/pelorin
SCRIPT
)
  if in_root "$root" bash -c "$script" >"$work/install.log" 2>&1; then
    tail -n 12 "$work/install.log"
    echo "the installed package works"
  else
    tail -n 60 "$work/install.log"
    echo "FAIL: the installed package did not work"
    exit 1
  fi
  unmount_all
}

[ -n "$deb" ] || build_and_test
install_and_run
echo "fresh Debian 12: no failure"
