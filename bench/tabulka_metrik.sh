#!/usr/bin/env bash
# The culling table at scale: 2,600 frames of 1000 x 1000 16-bit (hard links
# of the 30 distinct frames of a generated night) measured in the window,
# each column sorted both ways, the memory per file of the table and its
# cache, and the reopening whose table comes full from the cache. Targets:
# sorting < 100 ms, < 1 KiB per file, reopening < 1 s. The sort times also
# stand in the program's run log ("Tabulka metrik seřazena").
# Environment: KVELDOR_BENCH_BUILD (default build-bench), KVELDOR_BENCH_SKIP_BUILD=1, KVELDOR_BENCH_FILES.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVELDOR_BENCH_BUILD:-$ROOT/build-bench}"
FILES="${KVELDOR_BENCH_FILES:-2600}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

if [ "${KVELDOR_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVELDOR_BENCH=ON >/dev/null
  cmake --build "$BUILD" --parallel 2 --target tabulka_metrik
fi
PROGRAM="$(find "$BUILD" -name tabulka_metrik -type f -perm -u+x | head -1)"

/usr/bin/python3 "$ROOT/tests/scripts/hvezdne_snimky.py" noc "$DATA/vzory" --sirka 1000 --vyska 1000 --hvezd 300
mkdir "$DATA/noc"
vzory=("$DATA"/vzory/*.fits)
for ((i = 0; i < FILES; i++)); do
  ln "${vzory[i % ${#vzory[@]}]}" "$(printf '%s/noc/snimek_%05d.fits' "$DATA" "$i")"
done
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors"
"$PROGRAM" "$DATA/noc"
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
