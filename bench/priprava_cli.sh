# Sourced by the benchmarks of a night's frames: settings from the
# environment (KVELDOR_BENCH_BUILD, KVELDOR_BENCH_SKIP_BUILD=1,
# KVELDOR_BENCH_FILES, KVELDOR_BENCH_RUNS), a temporary folder DATA removed
# at the end, and CLI, the kveldor-cli built for the run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVELDOR_BENCH_BUILD:-$ROOT/build-bench}"
FILES="${KVELDOR_BENCH_FILES:-60}"
RUNS="${KVELDOR_BENCH_RUNS:-5}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

if [ "${KVELDOR_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" --parallel 2 --target kveldor-cli
fi
CLI="$(find "$BUILD" -name kveldor-cli -type f -perm -u+x | head -1)"
