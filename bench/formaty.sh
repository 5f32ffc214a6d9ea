#!/usr/bin/env bash
# TIFF, PNG and XISF against their peers, in one run, on a 6000 x 4000
# 16-bit star field:
#   - kveldor-cli time on a deflate TIFF (written by tifffile) against
#     tifffile's read into numpy, target ratio <= 0.5;
#   - kveldor-cli time on a PNG (written by Pillow) against Pillow's read
#     into numpy, target <= 0.5;
#   - kveldor-cli time on an XISF of zstd + byte shuffling (written by
#     bench/zapis_xisf.py) against kveldor-cli time on the same samples as an
#     uncompressed FITS, target <= 2.
# Environment: KVELDOR_BENCH_BUILD (build folder, default build-bench),
# KVELDOR_BENCH_SKIP_BUILD=1 to use that folder as it is, KVELDOR_BENCH_RUNS
# (default 10).
KVELDOR_BENCH_RUNS="${KVELDOR_BENCH_RUNS:-10}"
source "$(dirname "${BASH_SOURCE[0]}")/priprava_cli.sh"

echo "== Writing the star field (numpy, astropy) as FITS, TIFF (tifffile, deflate), PNG (Pillow), XISF (zstd + shuffle)"
"$PY" "$ROOT/bench/hvezdne_pole.py" "$DATA" tif png
"$PY" "$ROOT/bench/zapis_xisf.py" "$DATA/hvezdy.fits" "$DATA/hvezdy.xisf"
ls -l "$DATA"
for f in tif png xisf; do
  "$CLI" dump "$DATA/hvezdy.$f" "$DATA/$f.bin" >/dev/null
  "$CLI" dump "$DATA/hvezdy.fits" "$DATA/fits.bin" >/dev/null
  cmp -s "$DATA/$f.bin" "$DATA/fits.bin" || { echo "hvezdy.$f does not read as the FITS does"; exit 1; }
done

echo
echo "== Whole process (hyperfine, $RUNS runs, all sides in turns)"
hyperfine -N -w 2 -r "$RUNS" --export-json "$DATA/formaty.json" \
  -n "kveldor time tif" "$CLI time $DATA/hvezdy.tif" \
  -n "tifffile read tif" "$PY $ROOT/bench/cteni_obrazku.py $DATA/hvezdy.tif" \
  -n "kveldor time png" "$CLI time $DATA/hvezdy.png" \
  -n "Pillow read png" "$PY $ROOT/bench/cteni_obrazku.py $DATA/hvezdy.png" \
  -n "kveldor time xisf" "$CLI time $DATA/hvezdy.xisf" \
  -n "kveldor time fits" "$CLI time $DATA/hvezdy.fits" >/dev/null
"$PY" - "$DATA/formaty.json" <<'PYEOF'
import json, statistics, sys
vysledky = {r["command"]: r["times"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"{'':28s} min ms   median ms")
for nazev, casy in vysledky.items():
    print(f"  {nazev:26s} {min(casy) * 1000:8.1f} {statistics.median(casy) * 1000:10.1f}")
for nase, peer, mez in (("kveldor time tif", "tifffile read tif", 0.5), ("kveldor time png", "Pillow read png", 0.5),
                        ("kveldor time xisf", "kveldor time fits", 2.0)):
    for co, fce in (("min", min), ("median", statistics.median)):
        pomer = fce(vysledky[nase]) / fce(vysledky[peer])
        print(f"  {nase} / {peer} ({co}): {pomer:.2f} (target <= {mez}) {'ok' if pomer <= mez else 'OVER'}")
PYEOF
echo "kveldor-cli time phases (one run each):"
for f in tif png xisf fits; do echo "  hvezdy.$f: $("$CLI" time "$DATA/hvezdy.$f" | tr '\n' ' ')"; done
