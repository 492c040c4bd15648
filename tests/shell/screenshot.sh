#!/usr/bin/env bash
# Manual check, not part of CI: starts the program under a virtual X server with a
# small project open and writes a picture of the screen to
# <build>/tests/shell/screenshot.png.
#   tests/shell/screenshot.sh [build-folder]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
probe="$build/tests/shell/tolvex_startup_probe"
[ -x "$probe" ] || probe="$build/bin/tolvex_startup_probe"
[ -x "$probe" ] || { echo "build the tests first (tolvex_startup_probe not found)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }

out="$(realpath "$build")/tests/shell/screenshot.png"
mkdir -p "$(dirname "$out")"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export TOLVEX_HOME="$home" HOME="$home" TOLVEX_PROBE_SCREENSHOT="$out"
QT_QPA_PLATFORM=offscreen "$probe" --make-fixture "$home/projects/Sample.tvp" >/dev/null 2>&1
# A window manager is what turns "maximised" into a window filling the screen; openbox
# (Debian package openbox) is used when it is there.
cat > "$home/session.sh" <<'SESSION'
#!/usr/bin/env bash
if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  sleep 1
else
  echo "note: no window manager (openbox) - the window keeps its initial size" >&2
fi
exec "$@"
SESSION
chmod +x "$home/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$home/session.sh" "$probe" "$home/projects/Sample.tvp" \
  | grep -E "^(screenshot|maximized|title)"
echo "written: $out"
