#!/usr/bin/env bash
# ./build.sh run [project.tvp]  - install what is missing, build and start Tolvex
# ./build.sh test               - install what is missing, build and run every test
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
mode=${1:-}
case "$mode" in
  run)
    shift
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/release --target tolvex -j "$jobs"
    exec build/release/bin/tolvex "$@"
    ;;
  test)
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
          -DTOLVEX_BUILD_TESTS=ON -DTOLVEX_BUILD_BENCH=ON >/dev/null
    cmake --build build/test -j "$jobs"
    cd build/test
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run [project-file] | $0 test" >&2
    exit 2
    ;;
esac
