#!/usr/bin/env bash
# kveldor-cli header against its peers, in one run (hyperfine):
#   - OBJECT changed in place in a 512 MB FITS, against cp of the file
#     followed by sync of the copy (the save flushes its file too; plain cp
#     is printed beside); target: at most 1.25 x cp + sync;
#   - OBJECT changed in 100 files of 1 MB, against astropy's fits.setval in
#     one Python process; target: at most 1.0 x; cfitsio's in-place
#     fits_update_key printed as the price of the safe writing.
# Environment: KVELDOR_BENCH_BUILD (default build-bench), KVELDOR_BENCH_SKIP_BUILD=1,
# KVELDOR_BENCH_RUNS, KVELDOR_BENCH_DIR (folder for the test files; default
# a temporary folder on the same file system as /tmp).
KVELDOR_BENCH_RUNS="${KVELDOR_BENCH_RUNS:-10}"
BENCH_PROGRAMS=cfitsio_zmena_klice
source "$(dirname "${BASH_SOURCE[0]}")/priprava_cli.sh"
CFITSIO="$(najdi_program cfitsio_zmena_klice)"

echo "== Writing the test files"
"$PY" - "$DATA" <<'PYEOF'
import os, sys
slozka = sys.argv[1]
def zapis(cesta, bajtu_dat):
    karty = ["SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =                    2",
             f"NAXIS1  = {bajtu_dat // 2 // 1024:20d}", "NAXIS2  =                 1024", "OBJECT  = 'M 42'", "END"]
    hlavicka = "".join(k.ljust(80) for k in karty).ljust(2880).encode()
    with open(cesta, "wb") as f:
        f.write(hlavicka)
        blok = os.urandom(1 << 20)
        for _ in range(bajtu_dat >> 20):
            f.write(blok)
zapis(f"{slozka}/velky.fits", 512 << 20)
os.mkdir(f"{slozka}/male")
for i in range(100):
    zapis(f"{slozka}/male/f{i:03d}.fits", 1 << 20)
PYEOF
MALE=("$DATA"/male/*.fits)

echo
echo "== OBJECT in place in a 512 MB file ($RUNS runs)"
# Each run first sets OBJECT to another value (not timed), so that every
# timed run has a change to write.
hyperfine -N -w 1 -r "$RUNS" --export-json "$DATA/velky.json" --prepare "$CFITSIO $DATA/velky.fits" \
  -n "kveldor-cli header" "$CLI header $DATA/velky.fits --set OBJECT=\"'M_43'\"" \
  -n "cp + sync" "sh -c 'cp $DATA/velky.fits $DATA/kopie.fits && sync $DATA/kopie.fits'" \
  -n "cp" "cp $DATA/velky.fits $DATA/kopie2.fits" >/dev/null

echo "== OBJECT in 100 files of 1 MB ($RUNS runs)"
hyperfine -N -w 1 -r "$RUNS" --export-json "$DATA/male.json" --prepare "$CFITSIO ${MALE[*]}" \
  -n "kveldor-cli header" "$CLI header ${MALE[*]} --set OBJECT=\"'M_43'\"" \
  -n "astropy setval" "$PY -c \"import sys; from astropy.io import fits; [fits.setval(f, 'OBJECT', value='M 43') for f in sys.argv[1:]]\" ${MALE[*]}" \
  -n "cfitsio fits_update_key" "$CFITSIO ${MALE[*]}" >/dev/null

"$PY" - "$DATA" <<'PYEOF'
import json, statistics, sys
slozka = sys.argv[1]
def casy(soubor):
    return {r["command"]: statistics.median(r["times"]) for r in json.load(open(f"{slozka}/{soubor}"))["results"]}
v = casy("velky.json")
print(f"512 MB in place: kveldor {v['kveldor-cli header']:.3f} s, cp + sync {v['cp + sync']:.3f} s, "
      f"cp {v['cp']:.3f} s; ratio to cp + sync {v['kveldor-cli header'] / v['cp + sync']:.2f} (target <= 1.25)")
m = casy("male.json")
print(f"100 x 1 MB: kveldor {m['kveldor-cli header']:.3f} s, astropy {m['astropy setval']:.3f} s, "
      f"cfitsio in place {m['cfitsio fits_update_key']:.3f} s; ratio to astropy "
      f"{m['kveldor-cli header'] / m['astropy setval']:.2f} (target <= 1.0)")
PYEOF
