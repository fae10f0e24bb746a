#!/bin/sh
# Prepares the Wine prefix that every Windows test runs in: created once (the first Wine start is
# slow), then given the classic look (Wine's own visual style draws a push button's title in the
# style's font instead of the button's), a virtual desktop of 1024 x 768, so that the program's window gets a caption
# drawn by Wine and a known screen to be centred on, and Chinese fonts in place of those a Chinese
# Windows has ("宋体", "楷体_GB2312", and CJK glyphs behind the default GUI font and behind the
# bold face of the window captions, so that "Pelorin 图库" shows in the title bar).
# The first Wine start on a busy machine is slow and can fail once, so the two Wine steps
# (creating the prefix, importing the settings) are each checked and tried again; a step that
# still fails names itself and shows what Wine printed.
# Usage: win32_wine_prefix.sh <prefix folder>
set -u
prefix=$1
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY
tries=3
step_timeout=150
log="$prefix.log"

# try_step NAME CHECK PREPARE COMMAND...: runs PREPARE, then COMMAND (and waits for the Wine
# server to finish), until CHECK succeeds, at most $tries times; on the last failure prints the
# step and Wine's output.
try_step() {
  name=$1
  check=$2
  prepare=$3
  shift 3
  attempt=1
  while :; do
    : >"$log"
    $prepare
    timeout "$step_timeout" "$@" >>"$log" 2>&1
    result=$?
    timeout 60 wineserver -w >>"$log" 2>&1
    if $check; then
      [ "$attempt" -eq 1 ] || printf 'win32_wine_prefix: %s succeeded at try %s of %s\n' "$name" "$attempt" "$tries"
      return 0
    fi
    printf 'win32_wine_prefix: %s failed at try %s of %s (exit status %s)\n' "$name" "$attempt" "$tries" "$result"
    if [ "$attempt" -ge "$tries" ]; then
      echo "--- what Wine printed on the last try:"
      cat "$log"
      echo "---"
      exit 1
    fi
    attempt=$((attempt + 1))
    wineserver -k >/dev/null 2>&1
    sleep 2
  done
}

prefix_made() { [ -f "$prefix/system.reg" ] && [ -f "$prefix/user.reg" ] && [ -d "$prefix/drive_c/windows" ]; }
# A try that failed half-way leaves a prefix that the next one must not build on.
empty_prefix() {
  rm -rf "$prefix"
  mkdir -p "$prefix"
}
if ! prefix_made; then
  try_step "creating the Wine prefix in $prefix (wineboot -i)" prefix_made empty_prefix wineboot -i
fi

# Wine's own fonts (Tahoma behind the default GUI font, Marlett for the caption buttons), where
# this Wine does not find them by itself.
if [ -d /usr/share/wine/fonts ]; then
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi

settings="$prefix/pelorin-test-settings.reg"
# regedit reads .reg files as UTF-16 when they start with a byte-order mark.
python3 - "$settings" <<'PY' || { echo "win32_wine_prefix: cannot write $settings"; exit 1; }
import sys
text = r'''Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"宋体"="AR PL UMing CN"
"楷体_GB2312"="AR PL UKai CN"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
"Tahoma"=hex(7):75,00,6d,00,69,00,6e,00,67,00,2e,00,74,00,74,00,63,00,2c,00,41,00,52,00,20,00,50,00,4c,00,20,00,55,00,4d,00,69,00,6e,00,67,00,20,00,43,00,4e,00,00,00,00,00
"MS Shell Dlg"=hex(7):75,00,6d,00,69,00,6e,00,67,00,2e,00,74,00,74,00,63,00,2c,00,41,00,52,00,20,00,50,00,4c,00,20,00,55,00,4d,00,69,00,6e,00,67,00,20,00,43,00,4e,00,00,00,00,00
"Tahoma Bold"=hex(7):75,00,6d,00,69,00,6e,00,67,00,2e,00,74,00,74,00,63,00,2c,00,41,00,52,00,20,00,50,00,4c,00,20,00,55,00,4d,00,69,00,6e,00,67,00,20,00,43,00,4e,00,00,00,00,00
'''
with open(sys.argv[1], 'w', encoding='utf-16', newline='\r\n') as f:
    f.write(text)
PY
# The settings are in once Wine has saved the desktop's size and the classic look.
settings_imported() {
  grep -q '^"Default"="1024x768"' "$prefix/user.reg" && grep -q '^"ThemeActive"="0"' "$prefix/user.reg"
}
# Wine's drive Z: is the root of the file system.
windows_settings="Z:$(printf '%s' "$settings" | tr / '\\')"
try_step "importing the test settings into the registry (regedit $windows_settings)" \
  settings_imported true wine regedit /S "$windows_settings"
