#!/usr/bin/env bash
# Medians of a night's worth of frames: 60 FITS files of 3000 x 2000 16-bit
# samples (BZERO 32768) written by astropy with varied levels, warm cache.
# kveldor-cli medians against a script that reads each file with
# astropy.io.fits and takes numpy.median, in one hyperfine run; the medians
# must agree. Targets: >= 5 x faster than the script; >= 1.5 x faster on 2
# workers than on 1; peak memory for 60 files <= 1.5 x that for one file.
# Environment: KVELDOR_BENCH_BUILD (default build-bench), KVELDOR_BENCH_SKIP_BUILD=1,
# KVELDOR_BENCH_FILES (default 60), KVELDOR_BENCH_RUNS (default 5).
source "$(dirname "${BASH_SOURCE[0]}")/priprava_cli.sh"

mkdir -p "$DATA/in"
/usr/bin/python3 "$ROOT/bench/snimky_noci.py" "$DATA/in" "$FILES"
mapfile -t VSTUPY < <(ls "$DATA"/in/*.fits)

cat > "$DATA/mediany.py" <<'PYEOF'
import os
import sys
import numpy as np
from astropy.io import fits
for cesta in sys.argv[1:]:
    print(os.path.basename(cesta), np.median(fits.getdata(cesta)))
PYEOF

# The medians agree, file by file.
"$CLI" medians "${VSTUPY[@]}" > "$DATA/kveldor.txt"
/usr/bin/python3 "$DATA/mediany.py" "${VSTUPY[@]}" > "$DATA/skript.txt"
/usr/bin/python3 - "$DATA/kveldor.txt" "$DATA/skript.txt" <<'PYEOF'
import sys
nase = {r.split()[0]: float(r.split()[4]) for r in open(sys.argv[1])}
jejich = {r.split()[0]: float(r.split()[1]) for r in open(sys.argv[2])}
rozdilne = [n for n in jejich if nase.get(n) != jejich[n]]
print(f"medians: {len(jejich) - len(rozdilne)} of {len(jejich)} agree with numpy " + ("ok" if not rozdilne else f"DIFFER: {rozdilne[:3]}"))
PYEOF

hyperfine --warmup 1 --runs "$RUNS" --export-json "$DATA/vysledky.json" \
  -n kveldor "$CLI medians ${VSTUPY[*]} > /dev/null" \
  -n kveldor-1 "$CLI medians ${VSTUPY[*]} --threads 1 > /dev/null" \
  -n skript "/usr/bin/python3 $DATA/mediany.py ${VSTUPY[*]} > /dev/null"

/usr/bin/time -f '%M' -o "$DATA/pamet1" "$CLI" medians "${VSTUPY[0]}" > /dev/null
/usr/bin/time -f '%M' -o "$DATA/pametN" "$CLI" medians "${VSTUPY[@]}" > /dev/null

/usr/bin/python3 - "$DATA/vysledky.json" "$DATA/pamet1" "$DATA/pametN" "$FILES" <<'PYEOF'
import json
import sys
casy = {v["command"]: v["median"] for v in json.load(open(sys.argv[1]))["results"]}
k, k1, p = casy["kveldor"], casy["kveldor-1"], casy["skript"]
n = int(sys.argv[4])
print(f"script (astropy + numpy.median): median {p * 1000:.0f} ms, {p * 1000 / n:.1f} ms a file; "
      f"kveldor-cli medians {k * 1000:.0f} ms, {k * 1000 / n:.1f} ms a file; "
      f"{p / k:.1f} x faster (target >= 5) " + ("ok" if p / k >= 5 else "UNDER"))
print(f"1 worker {k1 * 1000:.0f} ms, 2 workers {k * 1000:.0f} ms: speed-up {k1 / k:.2f} (target >= 1.5) "
      + ("ok" if k1 / k >= 1.5 else "UNDER"))
jeden = int(open(sys.argv[2]).read().split()[-1])
vse = int(open(sys.argv[3]).read().split()[-1])
print(f"peak memory: {jeden / 1024:.1f} MiB for one file, {vse / 1024:.1f} MiB for {n}: {vse / jeden:.2f} x "
      "(target <= 1.5) " + ("ok" if vse <= 1.5 * jeden else "OVER"))
PYEOF
