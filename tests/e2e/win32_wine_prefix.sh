#!/bin/sh
# Prepares the Wine prefix that every Windows test runs in: created once (the first Wine start is
# slow), then given the classic look (Wine's own visual style draws a push button's title in the
# style's font instead of the button's), a virtual desktop of 1024 x 768, so that the program's window gets a caption
# drawn by Wine and a known screen to be centred on, and Chinese fonts in place of those a Chinese
# Windows has ("宋体", "楷体_GB2312", and CJK glyphs behind the default GUI font and behind the
# bold face of the window captions, so that "Pelorin 图库" shows in the title bar).
# Usage: win32_wine_prefix.sh <prefix folder>
set -eu
prefix=$1
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
[ -f "$prefix/system.reg" ] || { echo "the Wine prefix could not be created in $prefix" >&2; exit 1; }

# Wine's own fonts (Tahoma behind the default GUI font, Marlett for the caption buttons), where
# this Wine does not find them by itself.
if [ -d /usr/share/wine/fonts ]; then
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi

settings="$prefix/pelorin-test-settings.reg"
# regedit reads .reg files as UTF-16 when they start with a byte-order mark.
python3 - "$settings" <<'PY'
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
wine regedit /S "$(winepath -w "$settings" 2>/dev/null)" >/dev/null 2>&1
wineserver -w
