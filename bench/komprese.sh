#!/usr/bin/env bash
# Compressed FITS against their peers, in one run, on a 6000 x 4000 16-bit
# star field:
#   - kveldor-cli time on its RICE .fits.fz against astropy's reading of the
#     same HDU into memory (target ratio <= 0.75) and funpack -S to /dev/null
#     (target <= 0.5);
#   - kveldor-cli time on its .fits.gz against gzip -dc to /dev/null
#     (target <= 0.6);
#   - the compressed load alone on 1 and 2 workers, and the speed-up.
# Environment: KVELDOR_BENCH_BUILD (build folder, default build-bench),
# KVELDOR_BENCH_SKIP_BUILD=1 to use that folder as it is, KVELDOR_BENCH_RUNS
# (default 15).
KVELDOR_BENCH_RUNS="${KVELDOR_BENCH_RUNS:-15}"
BENCH_PROGRAMS=komprese_bench
source "$(dirname "${BASH_SOURCE[0]}")/priprava_cli.sh"
KOMPRESE_BENCH="$(najdi_program komprese_bench)"

echo "== Writing the star field (numpy, astropy), its .fits.fz (fpack -r) and .fits.gz (gzip -6)"
"$PY" "$ROOT/bench/hvezdne_pole.py" "$DATA"
fpack -r -O "$DATA/hvezdy.fits.fz" "$DATA/hvezdy.fits"
gzip -6 -c "$DATA/hvezdy.fits" >"$DATA/hvezdy.fits.gz"
ls -l "$DATA"

echo
echo "== Whole process (hyperfine, $RUNS runs)"
hyperfine -N -w 3 -r "$RUNS" --export-json "$DATA/fz.json" \
  -n "kveldor time fz" "$CLI time $DATA/hvezdy.fits.fz" \
  -n "astropy read fz" "$PY $ROOT/bench/astropy_cteni.py $DATA/hvezdy.fits.fz" \
  -n "funpack -S fz" "sh -c 'funpack -S $DATA/hvezdy.fits.fz >/dev/null'" >/dev/null
hyperfine -N -w 3 -r "$RUNS" --export-json "$DATA/gz.json" \
  -n "kveldor time gz" "$CLI time $DATA/hvezdy.fits.gz" \
  -n "gzip -dc gz" "sh -c 'gzip -dc $DATA/hvezdy.fits.gz >/dev/null'" >/dev/null
"$PY" - "$DATA" <<'PYEOF'
import json, statistics, sys
slozka = sys.argv[1]
vysledky = {}
for f in ("fz", "gz"):
    vysledky.update({r["command"]: r["times"] for r in json.load(open(f"{slozka}/{f}.json"))["results"]})
print(f"{'':28s} min ms   median ms")
for nazev, casy in vysledky.items():
    print(f"  {nazev:26s} {min(casy) * 1000:8.1f} {statistics.median(casy) * 1000:10.1f}")
for nase, peer, mez in (("kveldor time fz", "astropy read fz", 0.75), ("kveldor time fz", "funpack -S fz", 0.5),
                        ("kveldor time gz", "gzip -dc gz", 0.6)):
    for co, fce in (("min", min), ("median", statistics.median)):
        pomer = fce(vysledky[nase]) / fce(vysledky[peer])
        print(f"  {nase} / {peer} ({co}): {pomer:.2f} (target <= {mez}) {'ok' if pomer <= mez else 'OVER'}")
PYEOF
echo "kveldor-cli time phases (one run each):"
for f in hvezdy.fits.fz hvezdy.fits.gz; do echo "  $f: $("$CLI" time "$DATA/$f" | tr '\n' ' ')"; done

echo
echo "== The compressed load alone on 1 and 2 workers (Google Benchmark, best of 5)"
KVELDOR_BENCH_FZ="$DATA/hvezdy.fits.fz" "$KOMPRESE_BENCH" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
  --benchmark_format=json >"$DATA/komprese.json" 2>/dev/null
"$PY" - "$DATA/komprese.json" <<'PYEOF'
import json, sys
nejlepsi = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        nejlepsi[b["run_name"]] = min(nejlepsi.get(b["run_name"], 1e30), b["real_time"])
jedno = nejlepsi["BM_NacteniKomprimovaneho/1/real_time"]
dve = nejlepsi["BM_NacteniKomprimovaneho/2/real_time"]
print(f"  RICE load: 1 worker {jedno:7.1f} ms   2 workers {dve:7.1f} ms   speed-up {jedno / dve:.2f}")
PYEOF
