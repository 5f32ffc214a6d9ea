#!/usr/bin/env bash
# Builds the benchmarks and prints every figure beside its peer's, in one run:
#   - kveldor-cli time (load, histogram, automatic stretch, mapping) on a
#     6000 x 4000 16-bit FITS (BZERO 32768) and the same as 32-bit float,
#     against cfitsio's fits_read_img, numpy and a plain read of the file;
#   - peak memory of `time` against the sample and bitmap bytes;
#   - histogram and mapping alone on 1 and 2 workers;
#   - the median and the averaging reduction, with numpy's median beside.
# Environment: KVELDOR_BENCH_BUILD (build folder, default build-bench),
# KVELDOR_BENCH_SKIP_BUILD=1 to use that folder as it is, KVELDOR_BENCH_RUNS.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVELDOR_BENCH_BUILD:-$ROOT/build-bench}"
RUNS="${KVELDOR_BENCH_RUNS:-15}"
PY=/usr/bin/python3
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

if [ "${KVELDOR_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVELDOR_BENCH=ON >/dev/null
  cmake --build "$BUILD" --parallel 2 --target kveldor-cli engine_bench median_bench cfitsio_cteni cteni_souboru
fi
find_program() { find "$BUILD" -name "$1" -type f -perm -u+x | head -1; }
CLI="$(find_program kveldor-cli)"
CFITSIO="$(find_program cfitsio_cteni)"
CTENI="$(find_program cteni_souboru)"
ENGINE_BENCH="$(find_program engine_bench)"
MEDIAN_BENCH="$(find_program median_bench)"

echo "== Writing the test files (numpy, astropy)"
"$PY" - "$DATA" <<'PYEOF'
import sys
import numpy as np
from astropy.io import fits
slozka = sys.argv[1]
rng = np.random.default_rng(1)
y, x = np.mgrid[0:4000, 0:6000]
pozadi = 1000 + 2 * np.sqrt((x - 3000.0) ** 2 + (y - 2000.0) ** 2)
d16 = np.clip(pozadi + rng.normal(0, 300, (4000, 6000)), 0, 65535).astype(np.uint16)
fits.PrimaryHDU(d16).writeto(f"{slozka}/u16.fits")        # BITPIX 16, BZERO 32768
fits.PrimaryHDU(d16.astype(np.float32) * 0.37 - 100).writeto(f"{slozka}/f32.fits")
PYEOF
ls -l "$DATA"

echo
echo "== Whole process: kveldor-cli time against the peers (hyperfine, $RUNS runs)"
for f in u16 f32; do
  hyperfine -N -w 3 -r "$RUNS" --export-json "$DATA/$f.json" \
    -n "kveldor time" "$CLI time $DATA/$f.fits" \
    -n "cfitsio read" "$CFITSIO $DATA/$f.fits" \
    -n "plain read" "$CTENI $DATA/$f.fits" \
    -n "numpy read" "$PY $ROOT/bench/numpy_cteni.py $DATA/$f.fits" >/dev/null
done
"$PY" - "$DATA" <<'PYEOF'
import json, statistics, sys
slozka = sys.argv[1]
meze = {"u16": 1.2, "f32": 1.5}
for f in ("u16", "f32"):
    vysledky = {r["command"]: r["times"] for r in json.load(open(f"{slozka}/{f}.json"))["results"]}
    print(f"{f}.fits (6000 x 4000)          min ms   median ms")
    for nazev, casy in vysledky.items():
        print(f"  {nazev:24s} {min(casy) * 1000:8.1f} {statistics.median(casy) * 1000:10.1f}")
    nase, peer = vysledky["kveldor time"], vysledky["cfitsio read"]
    for co, fce in (("min", min), ("median", statistics.median)):
        pomer = fce(nase) / fce(peer)
        print(f"  kveldor time / cfitsio read ({co}): {pomer:.2f} (target <= {meze[f]}) "
              f"{'ok' if pomer <= meze[f] else 'OVER'}")
PYEOF
for f in u16 f32; do "$PY" "$ROOT/bench/numpy_cteni.py" "$DATA/$f.fits"; done
echo "kveldor-cli time phases (one run each):"
for f in u16 f32; do echo "  $f: $("$CLI" time "$DATA/$f.fits" | tr '\n' ' ')"; done

echo
echo "== Peak memory of kveldor-cli time"
for f in u16 f32; do
  kb=$(/usr/bin/time -f "%M" "$CLI" time "$DATA/$f.fits" 2>&1 >/dev/null | tail -1)
  "$PY" -c "
kb, f = $kb, '$f'
vzorky = 6000 * 4000 * (2 if f == 'u16' else 4)
bitmapa = 6000 * 4000 * 4
pomer = kb * 1024 / (vzorky + bitmapa)
print(f'  {f}: peak {kb / 1024:.1f} MiB; samples + bitmap {(vzorky + bitmapa) / 2**20:.1f} MiB; ratio {pomer:.2f} (target <= 1.25) ' + ('ok' if pomer <= 1.25 else 'OVER'))"
done

echo
echo "== Histogram and mapping alone, 1 and 2 workers (Google Benchmark, best of 5)"
"$ENGINE_BENCH" --benchmark_min_time=0.5 --benchmark_repetitions=5 --benchmark_format=json >"$DATA/engine.json" 2>/dev/null
"$PY" - "$DATA/engine.json" <<'PYEOF'
import json, sys
nejlepsi = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        jmeno = b["run_name"]
        nejlepsi[jmeno] = min(nejlepsi.get(jmeno, 1e30), b["real_time"])
for zaklad in ("BM_Histogram16", "BM_Mapovani16", "BM_MapovaniFloat"):
    jedno, dve = nejlepsi[f"{zaklad}/1/real_time"], nejlepsi[f"{zaklad}/2/real_time"]
    print(f"  {zaklad:18s} 1 worker {jedno:7.1f} ms   2 workers {dve:7.1f} ms   speed-up {jedno / dve:.2f} (target >= 1.7) "
          f"{'ok' if jedno / dve >= 1.7 else 'UNDER'}")
PYEOF

echo
echo "== Median and averaging reduction (Google Benchmark) with numpy's median beside"
"$MEDIAN_BENCH" --benchmark_min_time=0.5 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null \
  | grep -E "_(median|mean) " || true
"$PY" "$ROOT/bench/numpy_median.py"
