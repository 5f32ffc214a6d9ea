#!/usr/bin/env bash
# Thumbnails of a night's worth of frames: 60 FITS files of 3000 x 2000
# 16-bit samples, warm cache. kveldor-cli thumbs on 2 workers against
# vipsthumbnail -s 400 (libvips-tools) and an astropy + numpy + Pillow script
# with the same stretch, both peers run as 2 processes side by side.
# Each thumbnail pixel is the mean of its block, so every row of every file
# is read. Targets: >= 15 x faster than vipsthumbnail, >= 8 x faster than the script;
# a rerun after a move of the level sliders (kept samples and own levels)
# <= 1/10 of the first run; peak memory < 1 MiB per file.
# Environment: KVELDOR_BENCH_BUILD (default build-bench), KVELDOR_BENCH_SKIP_BUILD=1,
# KVELDOR_BENCH_FILES (default 60), KVELDOR_BENCH_RUNS (default 5).
source "$(dirname "${BASH_SOURCE[0]}")/priprava_cli.sh"

mkdir -p "$DATA/in" "$DATA/kveldor" "$DATA/vips" "$DATA/skript"
/usr/bin/python3 "$ROOT/bench/snimky_noci.py" "$DATA/in" "$FILES"

# The script: what a user of the Python stack writes, with the viewer's
# individual stretch (lower level at MIN per mille, upper at MAX percent).
cat > "$DATA/nahledy.py" <<'PYEOF'
import os
import sys
import numpy as np
from astropy.io import fits
from PIL import Image
ven = sys.argv[1]
for cesta in sys.argv[2:]:
    data = fits.getdata(cesta)
    h, w = data.shape
    s = 400 / max(w, h)
    tw, th = (w, h) if s >= 0.5 else ((400, max(1, int(h * s))) if w >= h else (max(1, int(w * s)), 400))
    vzorky = data[(np.arange(th) * h) // th][:, (np.arange(tw) * w) // tw].astype(np.float64)
    spodni, horni = np.percentile(vzorky, [0.1, 99.0])
    osm = np.clip((vzorky - spodni) * 255.0 / max(horni - spodni, 1.0), 0, 255).astype(np.uint8)
    Image.fromarray(osm).save(os.path.join(ven, os.path.basename(cesta) + ".png"))
PYEOF

mapfile -t VSTUPY < <(ls "$DATA"/in/*.fits)
PUL=$(( (FILES + 1) / 2 ))
printf '%s\n' "${VSTUPY[@]}" > "$DATA/seznam"

# Each run writes a fresh set of pictures, as for a new night.
hyperfine --warmup 1 --runs "$RUNS" --export-json "$DATA/vysledky.json" \
  --prepare "rm -f $DATA/kveldor/* $DATA/vips/* $DATA/skript/*" \
  -n kveldor "$CLI thumbs $DATA/kveldor ${VSTUPY[*]} --individual 1 99 --workers 2 > /dev/null" \
  -n vipsthumbnail "xargs -P 2 -n $PUL vipsthumbnail -s 400 -o $DATA/vips/%s.png < $DATA/seznam" \
  -n skript "xargs -P 2 -n $PUL /usr/bin/python3 $DATA/nahledy.py $DATA/skript < $DATA/seznam"

rm -f "$DATA"/kveldor/*
"$CLI" thumbs "$DATA/kveldor" "${VSTUPY[@]}" --individual 1 99 --workers 2 --rerun | head -2 > "$DATA/znovu"
rm -f "$DATA"/kveldor/*
/usr/bin/time -f '%M' -o "$DATA/pamet" "$CLI" thumbs "$DATA/kveldor" "${VSTUPY[@]}" --workers 2 > /dev/null

/usr/bin/python3 - "$DATA/vysledky.json" "$DATA/znovu" "$DATA/pamet" "$FILES" <<'PYEOF'
import json
import re
import sys
casy = {v["command"]: v for v in json.load(open(sys.argv[1]))["results"]}
k = casy["kveldor"]["median"]
for nazev, cil in (("vipsthumbnail", 15), ("skript", 8)):
    p = casy[nazev]["median"]
    r = p / k
    print(f"{nazev}: median {p * 1000:.0f} ms; kveldor-cli thumbs {k * 1000:.0f} ms; "
          f"{r:.1f} x faster (target >= {cil}) " + ("ok" if r >= cil else "UNDER"))
text = open(sys.argv[2]).read()
prvni = float(re.search(r"first run: ([0-9.]+)", text).group(1))
zapis = float(re.search(r"writing the pictures: ([0-9.]+)", text).group(1))
znovu = float(re.search(r"rerun: ([0-9.]+)", text).group(1))
# The rerun writes nothing, as the viewer's redraw after a level change; the
# first run's share of writing (summed over 2 workers) is left out of it.
bez = prvni - zapis / 2
print(f"rerun after a level change: {znovu:.1f} ms after {prvni:.1f} ms ({bez:.1f} ms without writing the PNGs), "
      f"{znovu / bez:.3f} of it (target <= 0.1) " + ("ok" if znovu <= bez / 10 else "OVER"))
kib = int(open(sys.argv[3]).read().split()[-1])
n = int(sys.argv[4])
print(f"peak memory: {kib / 1024:.1f} MiB for {n} files, {kib / n:.0f} KiB per file (target < 1024) "
      + ("ok" if kib / n < 1024 else "OVER"))
PYEOF
