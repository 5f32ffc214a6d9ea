#!/usr/bin/env bash
# The culling table's tests (its GUI tests, the metrics core, its cache and
# rules, and `kveldor-cli metrics`) under AddressSanitizer with
# UndefinedBehaviorSanitizer, and under ThreadSanitizer, each in a build
# folder of its own. Not part of test.sh: the builds take long.
#
#   scripts/sanitizers.sh [asan|tsan|all]   (default: all)
#
# Environment: JOBS (parallel compile jobs, default 2), KVELDOR_SAN_TESTS (a
# ctest -R pattern replacing the default one), CMAKE_CXX_COMPILER_LAUNCHER
# (ccache is used when it is installed). Exits non-zero when a build fails or
# any test fails or a sanitizer reports.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-2}"
TESTS="${KVELDOR_SAN_TESTS:-^(TabulkaMetrik|Metriky|PravidlaVyrazeni|CacheMetrik|MetricsCli)\.}"
TARGETS=(gui_tests engine_tests cli_tests kveldor-cli)

launcher=()
if [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER" -DCMAKE_C_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER")
elif command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# run NAME SANITIZERS: configure build-NAME, build the test programs, run the tests.
run() {
  local name="$1" sanitizers="$2" build="$ROOT/build-$1"
  echo "== $name: -fsanitize=${sanitizers//;/,} in $build"
  # -O1 keeps the measuring of the generated night within the tests' time.
  cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DKVELDOR_TESTS=ON -DKVELDOR_SANITIZE="$sanitizers" "${launcher[@]}" >/dev/null
  nice cmake --build "$build" --parallel "$JOBS" --target "${TARGETS[@]}"
  # Every report fails its test: the sanitizers stop the program (see the
  # top-level CMakeLists.txt) or end it with a failing status.
  ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$build" -R "$TESTS" --output-on-failure --timeout 1800 -j1
}

case "${1:-all}" in
  asan) run asan "address;undefined" ;;
  tsan) run tsan thread ;;
  all)
    run asan "address;undefined"
    run tsan thread
    ;;
  *)
    echo "usage: $0 [asan|tsan|all]" >&2
    exit 2
    ;;
esac
