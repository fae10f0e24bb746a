#!/usr/bin/env bash
# Builds the Linux program and starts it. Without a display it says so and takes a screenshot
# of the window under Xvfb instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_packages.sh run
cmake --preset linux >/dev/null
cmake --build --preset linux --target pelorin

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/linux/pelorin
fi

shot="${PELORIN_SCREENSHOT:-build/linux/pelorin-screenshot.png}"
echo "There is no display here (DISPLAY is not set), so the window cannot be shown on a screen."
echo "Taking a screenshot of it on a virtual display (Xvfb) instead..."
tools/screenshot.sh build/linux/pelorin "$shot"
echo "The window as it looks: $shot"
echo "To use it interactively, run build/linux/pelorin on a machine with a desktop."
