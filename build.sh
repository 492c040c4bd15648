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
    # The program is built with the compiler every test runs under (clang), optimised;
    # the configure checks that it rounds single-precision values as the program relies on.
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build/release --target tolvex -j "$jobs"
    exec build/release/bin/tolvex "$@"
    ;;
  test)
    # The sources keep the house style (.clang-format); --fix rewrites them.
    scripts/check-format
    # Every wait in a test follows the time factor (tests/support/testtiming.h).
    scripts/check-test-waits
    # One build serves every test and fuzz target: clang with AddressSanitizer and
    # UndefinedBehaviorSanitizer (a finding of either fails the test). Only the simulator,
    # threaded, runs again under ThreadSanitizer; the element pool's test runs there too,
    # as AddressSanitizer bypasses the pool. The test builds keep line tables only, a fifth
    # less to compile: reports still name file and line (configure a build of your own to
    # inspect variables). The program itself (run) is built with clang as well, optimised.
    tsan_tests="simulator elementpool"
    clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only)

    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug "${clang[@]}" \
          -DTOLVEX_BUILD_TESTS=ON -DTOLVEX_BUILD_BENCH=ON -DTOLVEX_SANITIZE=address \
          -DTOLVEX_BUILD_FUZZ=ON -DTOLVEX_TESTS_UNDER_SANITIZER=test_elementpool >/dev/null
    cmake --build build/test -j "$jobs"

    # The ThreadSanitizer build compiles at the lowest priority while the tests run: they
    # spend part of their time waiting on windows and timers, and the build takes the idle
    # cores. Its output goes to a log, shown if it fails.
    tsan_build() {
      targets=$(for t in $tsan_tests; do printf 'test_%s ' "$t"; done)
      cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${clang[@]}" \
            -DTOLVEX_BUILD_TESTS=ON -DTOLVEX_SANITIZE=thread >/dev/null
      cmake --build build/tsan -j "$jobs" --target $targets
    }
    mkdir -p build
    # A session of its own, so that an early exit stops the whole build with it.
    setsid nice -n 19 bash -c "set -euo pipefail; $(declare -p tsan_tests clang jobs); $(declare -f tsan_build); tsan_build" \
      >build/tsan-build.log 2>&1 &
    builder=$!
    trap 'kill -- "-$builder" 2>/dev/null || true' EXIT
    status=0
    # More tests than cores: a good part of a test's time is waiting on a window, a timer or
    # the emulator, and a waiting test holds no core. Each waits for conditions under
    # generous limits, so a shared core only makes it slower, not wrong.
    extra=$((jobs / 2)); [ "$extra" -ge 1 ] || extra=1; [ "$extra" -le 4 ] || extra=4
    test_jobs=$((jobs + extra))
    # Qt itself is not instrumented: its own leaks are suppressed, ours fail the test.
    (cd build/test &&
     LSAN_OPTIONS="suppressions=$PWD/../../tests/support/lsan-qt.supp" \
     UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1" \
     QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$test_jobs") || status=1
    if ! wait "$builder"; then
      cat build/tsan-build.log
      echo "The ThreadSanitizer build failed (build/tsan-build.log)." >&2
      exit 1
    fi
    trap - EXIT
    (cd build/tsan &&
     TSAN_OPTIONS="suppressions=$PWD/../../tests/simulator/tsan.supp halt_on_error=1" \
     QT_QPA_PLATFORM=offscreen \
     ctest --output-on-failure --no-tests=error -j "$jobs" -L "^test_(${tsan_tests// /|})\$") || status=1

    # Every fuzz target briefly, with a fixed seed (scripts/fuzz-long for long runs).
    scripts/fuzz-short 10 build/test/fuzz || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 run [project-file] | $0 test" >&2
    exit 2
    ;;
esac
