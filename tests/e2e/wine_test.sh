#!/bin/sh
# Runs a Windows test under Wine for CTest.
#   wine_test.sh PROGRAM [ARGUMENTS...]          a test program without an X display
#   wine_test.sh --fresh COMMAND [ARGUMENTS...]  a command that runs Wine on an X display of its own
# CTest waits until every process holding a test's output has ended. The Wine server and Wine's
# services that a test starts inherit that output and outlive the program by seconds, so every
# test would wait for them. Here they are started apart from the test's output and kept a few
# seconds after the last program, so that the next test finds them running.
# A test on an X display of its own starts with no Wine processes left: one still tied to an
# earlier test's display would keep the desktop from coming up on this one.
set -u
if [ "${1:-}" = "--fresh" ]; then
  shift
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  exec "$@"
fi
wineserver -p5 </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
exec wine "$@"
