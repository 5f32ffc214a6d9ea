# Sourced by the benchmarks of kveldor-cli: settings from the environment
# (KVELDOR_BENCH_BUILD, KVELDOR_BENCH_SKIP_BUILD=1, KVELDOR_BENCH_FILES,
# KVELDOR_BENCH_RUNS, KVELDOR_BENCH_DIR: where the temporary folder goes),
# a temporary folder DATA removed at the end, PY (the python3 with numpy and
# astropy), and CLI, the kveldor-cli built for the run. A script that also
# needs benchmark programs names them in BENCH_PROGRAMS before sourcing (they
# are built with KVELDOR_BENCH=ON and found with najdi_program); one with
# another default number of runs sets KVELDOR_BENCH_RUNS first.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVELDOR_BENCH_BUILD:-$ROOT/build-bench}"
FILES="${KVELDOR_BENCH_FILES:-60}"
RUNS="${KVELDOR_BENCH_RUNS:-5}"
PY=/usr/bin/python3
DATA="$(mktemp -d ${KVELDOR_BENCH_DIR:+-p "$KVELDOR_BENCH_DIR"})"
trap 'rm -rf "$DATA"' EXIT

if [ "${KVELDOR_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release ${BENCH_PROGRAMS:+-DKVELDOR_BENCH=ON} >/dev/null
  cmake --build "$BUILD" --parallel 2 --target kveldor-cli ${BENCH_PROGRAMS:-}
fi
najdi_program() { find "$BUILD" -name "$1" -type f -perm -u+x | head -1; }
CLI="$(najdi_program kveldor-cli)"
