#!/usr/bin/env bash
# The JPEG export of a whole 6000 x 4000 16-bit FITS, automatic stretch
# 1 % / 99.9 %, quality 90: kveldor-cli export against a script with astropy,
# numpy and Pillow, and against ImageMagick's convert, in one hyperfine run
# (medians; each run's output is removed before the next). Target: the
# export at least 3 x faster than the script.
# Environment: KVELDOR_BENCH_BUILD (default build-bench), KVELDOR_BENCH_SKIP_BUILD=1,
# KVELDOR_BENCH_RUNS.
KVELDOR_BENCH_RUNS="${KVELDOR_BENCH_RUNS:-10}"
source "$(dirname "${BASH_SOURCE[0]}")/priprava_cli.sh"
PY=/usr/bin/python3

"$PY" - "$DATA" <<'PYEOF'
import sys
import numpy as np
from astropy.io import fits
rng = np.random.default_rng(1)
y, x = np.mgrid[0:4000, 0:6000]
pozadi = 1000 + 2 * np.sqrt((x - 3000.0) ** 2 + (y - 2000.0) ** 2)
d16 = np.clip(pozadi + rng.normal(0, 300, (4000, 6000)), 0, 65535).astype(np.uint16)
fits.PrimaryHDU(d16).writeto(f"{sys.argv[1]}/snimek.fits")  # BITPIX 16, BZERO 32768
PYEOF

hyperfine -N -w 2 -r "$RUNS" --prepare "rm -f $DATA/snimek_1.jpg $DATA/peer.jpg $DATA/magick.jpg" \
  --export-json "$DATA/export.json" \
  -n "kveldor-cli export" "$CLI export $DATA/snimek.fits --auto 1 99.9 --quality 90" \
  -n "astropy+numpy+Pillow" "$PY $ROOT/bench/export_pillow.py $DATA/snimek.fits $DATA/peer.jpg" \
  -n "ImageMagick convert" "/usr/bin/convert $DATA/snimek.fits -contrast-stretch 1%x0.1% -quality 90 $DATA/magick.jpg" \
  >/dev/null

"$PY" - "$DATA/export.json" <<'PYEOF'
import json, statistics, sys
vysledky = {r["command"]: statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"]}
nase = vysledky["kveldor-cli export"]
for nazev, cas in vysledky.items():
    print(f"{nazev:24s} median {cas * 1000:8.1f} ms   {cas / nase:5.2f} x the export's time")
pomer = vysledky["astropy+numpy+Pillow"] / nase
print(f"export against the script: {pomer:.2f} x faster (target >= 3): {'met' if pomer >= 3 else 'NOT met'}")
PYEOF
