#!/usr/bin/env bash
# Builds the two release packages, each with its one command, and checks them:
#   the .deb   its files, its dependencies, desktop-file-validate, appstreamcli validate --no-net
#              and lintian (no error allowed; warnings are shown);
#   the zip    its contents (tools/check_windows_zip.py), then unpacked into an empty folder with
#              its pelorin.exe run under Wine and driven to compute 18 / 4320 -> 176.
# Installing the .deb on a clean Debian 12 is checked by tools/check_fresh_debian.sh (root).
#
#   tools/check_packages.sh [linux|windows]   (both when no argument is given)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
status=0
fail() { echo "FAIL  $*"; status=1; }
ok() { echo "ok    $*"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_deb() {
  echo "=== Linux package: cmake --build --preset linux --target package"
  cmake --preset linux >/dev/null && cmake --build --preset linux --target package >"$work/deb.log" 2>&1 ||
    { tail -n 40 "$work/deb.log"; fail "the .deb was not built"; return; }
  local debs=(build/linux/pelorin_*_amd64.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "not one .deb in build/linux: ${debs[*]}"; return; }
  local deb=${debs[0]} tree="$work/deb"
  ok "$deb"
  dpkg-deb -x "$deb" "$tree"

  # The calculator's entry names the application id; the picture browser's entry extends it.
  local calculator_entry
  calculator_entry=$(grep -lx "Exec=pelorin" "$tree"/usr/share/applications/*.desktop)
  [ -n "$calculator_entry" ] || { fail "the .deb has no desktop entry that starts pelorin"; return; }
  local id
  id=$(basename "$calculator_entry" .desktop)
  local desktop=("$calculator_entry" "$tree/usr/share/applications/$id.Pictures.desktop")
  local metainfo=("$tree/usr/share/metainfo/$id.metainfo.xml")
  for file in usr/bin/pelorin usr/bin/pelorin-pictures usr/bin/pelorin-archive "usr/share/applications/$id.desktop" \
      "usr/share/applications/$id.Pictures.desktop" "usr/share/metainfo/$id.metainfo.xml" \
      usr/share/doc/pelorin/copyright usr/share/doc/pelorin/changelog.gz \
      usr/share/man/man1/pelorin.1.gz usr/share/man/man1/pelorin-pictures.1.gz \
      usr/share/man/man1/pelorin-archive.1.gz; do
    [ -f "$tree/$file" ] || fail "the .deb lacks /$file"
  done
  grep -q "^Exec=pelorin-pictures" "${desktop[1]}" || fail "the picture browser's entry does not start it"
  grep -q "<launchable type=\"desktop-id\">$id.Pictures.desktop</launchable>" "${metainfo[0]}" ||
    fail "the metainfo does not launch $id.Pictures.desktop"
  for size in 16 32 48 64 128 256; do
    local icon="$tree/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file -b "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size," ||
      fail "no $size x $size icon at /${icon#"$tree"/}"
  done
  for entry in "${desktop[@]}"; do
    grep -qx "Icon=$id" "$entry" || fail "$(basename "$entry") does not name the icon $id"
    grep -q "^Name\[zh_CN\]=" "$entry" || fail "$(basename "$entry") has no Name[zh_CN]"
  done
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "${metainfo[0]}" ||
    fail "the metainfo does not launch $id.desktop"
  grep -q "<screenshot" "${metainfo[0]}" || fail "the metainfo has no screenshot"
  grep -q "^License: Expat" "$tree/usr/share/doc/pelorin/copyright" || fail "copyright names no MIT (Expat) licence"

  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for package in libqt6widgets6 libqt6gui6 libc6 fonts-wqy-zenhei fonts-arphic-uming fonts-arphic-ukai; do
    grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
  done
  ok "files, icons and dependencies ($depends)"

  if desktop-file-validate "${desktop[@]}"; then ok "desktop-file-validate"; else fail "desktop-file-validate"; fi
  if appstreamcli validate --no-net "${metainfo[0]}"; then ok "appstreamcli validate --no-net"
  else fail "appstreamcli validate --no-net"; fi
  if lintian --fail-on error --info "$deb"; then ok "lintian: no error"; else fail "lintian"; fi
}

check_zip() {
  echo "=== Windows package: cmake --build --preset windows --target package"
  cmake --preset windows >/dev/null && cmake --build --preset windows --target package >"$work/zip.log" 2>&1 ||
    { tail -n 40 "$work/zip.log"; fail "the zip was not built"; return; }
  local zips=(build/windows/pelorin-*-windows-x64.zip)
  [ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || { fail "not one zip in build/windows: ${zips[*]}"; return; }
  local zip=${zips[0]}
  python3 tools/check_windows_zip.py "$zip" || status=1

  local folder="$work/unpacked"
  mkdir "$folder"
  python3 -m zipfile -e "$zip" "$folder"
  local program=("$folder"/*/pelorin.exe)
  [ -f "${program[0]}" ] || { fail "no pelorin.exe after unpacking"; return; }
  local prefix="$root/build/windows/wineprefix"
  sh tests/e2e/win32_wine_prefix.sh "$prefix" || { fail "no Wine prefix"; return; }
  echo "=== the unpacked pelorin.exe under Wine"
  LC_ALL=C.UTF-8 python3 tests/e2e/win32_unpacked_program.py --program "${program[0]}" \
    --probe build/windows/tests/win32_probe.exe \
    --fake-explorer build/windows/tests/win32_fake_explorer.exe --prefix "$prefix" || status=1
}

case "${1:-both}" in
  linux) check_deb ;;
  windows) check_zip ;;
  both) check_deb; check_zip ;;
  *) echo "usage: $0 [linux|windows]" >&2; exit 2 ;;
esac
[ "$status" -eq 0 ] && echo "packages: no failure"
exit "$status"
