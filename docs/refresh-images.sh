#!/usr/bin/env bash
# Makes the user guide's pictures again: the walks of the running program in tests/road and
# tests/firstuse run under a virtual X server (1400x900, real X11 platform, English), each
# keeping its pictures (tests/support/keeppicture.h); the ones docs/user-guide.md names are
# copied into docs/images.
#   docs/refresh-images.sh [build-folder]      (default: build/test, built with tests on;
#                                               needs test_road, test_firstuse,
#                                               test_sfcwindow, test_camwindow and
#                                               test_admindialogs)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-$here/../build/test}")"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
for exe in test_road test_firstuse test_sfcwindow test_camwindow test_admindialogs; do
  [ -x "$build/bin/$exe" ] || { echo "$build/bin/$exe is missing: build it first" >&2; exit 1; }
done
shots="$(mktemp -d "${TMPDIR:-/tmp}/tolvex-shots-XXXXXX")"
trap 'rm -rf "$shots"' EXIT

# One test class per run, as the runners take them; a walk may name its test functions.
walks=(
  "test_road TestMainRoad"
  "test_road TestRoadFaults"
  "test_road TestFirstUse"
  "test_road TestCommunicationRoad"
  "test_road TestModuleReads"
  "test_firstuse TestFirstUseDebugMenu"
  "test_firstuse TestFirstUseMonitors"
  "test_firstuse TestFirstUseMessages"
  "test_sfcwindow TestSfcWindow drawCheckAndCompile"
  "test_camwindow TestCamWindow screenshotThreeSegmentsTwoTappets"
  "test_admindialogs TestProjectPasswords setAskedAndCleared"
)
failed=0
for walk in "${walks[@]}"; do
  read -r exe class cases <<< "$walk"
  echo "== $exe $class $cases"
  if ! xvfb-run -a -s "-screen 0 1400x900x24" \
       env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8 TOLVEX_ROAD_SHOTS="$shots" \
       "$build/bin/$exe" "$class" $cases > "$shots/$class.log" 2>&1; then
    echo "   failed; the end of its output:" >&2
    tail -20 "$shots/$class.log" >&2
    failed=1
  fi
done

mkdir -p "$here/images"
missing=0
for name in $(grep -oE '\]\(images/[^)]+\.png\)' "$here/user-guide.md" | sed -E 's/.*images\/([^)]+)\)/\1/' | sort -u); do
  if [ -f "$shots/$name" ]; then
    cp "$shots/$name" "$here/images/$name"
  else
    echo "no picture made for $name" >&2
    missing=1
  fi
done
echo "pictures in $here/images"
[ "$failed" -eq 0 ] && [ "$missing" -eq 0 ]
