#!/usr/bin/env bash
# Walks the main road under Xvfb with the real X11 platform and keeps a picture of the
# main window (and of the PLC Write dialog) at each stage: <build>/bin/road-shots/.
#   tests/road/screenshot.sh [build-folder]      (default: build/test)
# The user guide's pictures come from docs/refresh-images.sh.
set -euo pipefail
build="${1:-build/test}"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
shots="$(realpath "$build")/bin/road-shots"
mkdir -p "$shots"
xvfb-run -a -s "-screen 0 1400x900x24" env QT_QPA_PLATFORM=xcb TOLVEX_ROAD_SHOTS="$shots" \
  "$build/bin/test_road" TestMainRoad
echo "screenshots: $shots"
