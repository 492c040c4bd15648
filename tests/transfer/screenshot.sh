#!/usr/bin/env bash
# Takes the RZ60 PLC Write dialog as a screenshot under Xvfb, with the real X11 platform:
# <build>/bin/plc-write-rz60.png.
#   tests/transfer/screenshot.sh [build-folder]      (default: build/test)
set -euo pipefail
build="${1:-build/test}"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
  "$build/bin/test_transfer" TestWriteDialog screenshotRz60
echo "screenshot: $(realpath "$build/bin/plc-write-rz60.png")"
