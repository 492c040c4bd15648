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
    # The sources keep the house style (.clang-format); --fix rewrites them.
    scripts/check-format
    # Every wait in a test follows the time factor (tests/support/testtiming.h).
    scripts/check-test-waits
    asan_tests="ladder elementfile instruction project ethercat protocol link tvcc conversion machinecode symbols sfc sfccodearea sfccodeareawidget sfccodeareawindow sfccodeareaonline monitor fbbody datablock datablockwindow fbnetworklist fbonline motiondialogs modboard modbusaxis qvroad"
    tsan_tests="simulator"
    elsewhere=$(for t in $asan_tests; do printf 'test_%s;' "$t"; done)
    # The test builds use clang, which compiles them in about 60% of g++'s time (the fuzz
    # targets need it anyway); the program itself (run) keeps the system compiler. They
    # keep line tables only, a fifth less to compile: backtraces and sanitizer reports
    # still name file and line (configure a build of your own to inspect variables).
    clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only)

    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug "${clang[@]}" \
          -DTOLVEX_BUILD_TESTS=ON -DTOLVEX_BUILD_BENCH=ON \
          "-DTOLVEX_TESTS_UNDER_SANITIZER=${elsewhere%;}" >/dev/null
    cmake --build build/test -j "$jobs"

    # The sanitizer and fuzz builds compile at the lowest priority while the debug tests
    # run: the tests spend part of their time waiting on windows and timers, and the
    # builds take the idle cores. Their output goes to a log, shown if they fail.
    sanitizer_build() {
      for kind in asan tsan; do
        if [ "$kind" = asan ]; then list=$asan_tests; san=address; else list=$tsan_tests; san=thread; fi
        targets=$(for t in $list; do printf 'test_%s ' "$t"; done)
        cmake -S . -B "build/$kind" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${clang[@]}" \
              -DTOLVEX_BUILD_TESTS=ON -DTOLVEX_SANITIZE=$san >/dev/null
        cmake --build "build/$kind" -j "$jobs" --target $targets
      done
      scripts/fuzz-short --build-only
    }
    mkdir -p build
    # A session of its own, so that an early exit stops the whole build with it.
    setsid nice -n 19 bash -c "set -euo pipefail; $(declare -p asan_tests tsan_tests clang jobs); $(declare -f sanitizer_build); sanitizer_build" \
      >build/sanitizer-build.log 2>&1 &
    builder=$!
    trap 'kill -- "-$builder" 2>/dev/null || true' EXIT
    status=0
    (cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$jobs") || status=1
    if ! wait "$builder"; then
      cat build/sanitizer-build.log
      echo "The sanitizer or fuzz build failed (build/sanitizer-build.log)." >&2
      exit 1
    fi
    trap - EXIT

    # The file and reply readers and the walk through the QV module windows run under
    # AddressSanitizer, the threaded simulator again under ThreadSanitizer (Qt itself is not
    # instrumented: its own leaks and its test watchdog are suppressed). The debug build
    # leaves the AddressSanitizer tests to that build: each test runs once.
    for kind in asan tsan; do
      if [ "$kind" = asan ]; then list=$asan_tests; else list=$tsan_tests; fi
      (cd "build/$kind" &&
       LSAN_OPTIONS="suppressions=$PWD/../../tests/support/lsan-qt.supp" \
       TSAN_OPTIONS="suppressions=$PWD/../../tests/simulator/tsan.supp halt_on_error=1" \
       QT_QPA_PLATFORM=offscreen \
       ctest --output-on-failure --no-tests=error -j "$jobs" -L "^test_(${list// /|})\$") || status=1
    done

    # Every fuzz target briefly, with a fixed seed (scripts/fuzz-long for long runs).
    scripts/fuzz-short 10 || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 run [project-file] | $0 test" >&2
    exit 2
    ;;
esac
