#!/usr/bin/env bash
# Frame metrics of a night's worth of frames: the medians benchmark's 60
# FITS files of 3000 x 2000 16-bit samples, with 400 stars each.
# kveldor-cli metrics against a SEP script (astropy read, sep.Background,
# sep.extract at 5 sigma, sep.flux_radius) and against source-extractor
# (DETECT_THRESH 5, DETECT_MINAREA 5, FLUX_AUTO, FWHM_IMAGE, FLUX_RADIUS,
# ELONGATION), each peer as 2 processes over the two halves of the folder,
# and against kveldor-cli medians on the same files; both verbs on 1 and on
# 2 workers; all in one hyperfine run. Targets: >= 8 x faster than SEP,
# >= 15 x faster than source-extractor, metrics <= 4 x the time of medians,
# 1 -> 2 workers a speed-up >= 1.6 for both verbs, peak memory for 60 files
# <= 1.5 x that for one.
# Environment: as bench/priprava_cli.sh (KVELDOR_BENCH_RUNS default 3 here).
KVELDOR_BENCH_RUNS="${KVELDOR_BENCH_RUNS:-3}"
source "$(dirname "${BASH_SOURCE[0]}")/priprava_cli.sh"

mkdir -p "$DATA/in" "$DATA/se"
"$PY" "$ROOT/bench/snimky_noci.py" "$DATA/in" "$FILES" --hvezdy
mapfile -t VSTUPY < <(ls "$DATA"/in/*.fits)
PULKA=$(((FILES + 1) / 2))
PRVNI="${VSTUPY[*]:0:PULKA}"
DRUHA="${VSTUPY[*]:PULKA}"
SKRIPTY="$ROOT/tests/scripts"
"$PY" "$SKRIPTY/hvezdy_source_extractor.py" --konfigurace "$DATA/se"

# The peers over one half of the folder each, as a user would start them.
cat > "$DATA/sep2.sh" <<EOF
"$PY" "$SKRIPTY/hvezdy_sep.py" $PRVNI > /dev/null &
"$PY" "$SKRIPTY/hvezdy_sep.py" $DRUHA > /dev/null &
wait
EOF
cat > "$DATA/se2.sh" <<EOF
cd "$DATA/se"
(for f in $PRVNI; do source-extractor "\$f" -c hvezdy.sex -CATALOG_NAME prvni.cat; done) &
(for f in $DRUHA; do source-extractor "\$f" -c hvezdy.sex -CATALOG_NAME druha.cat; done) &
wait
EOF

# The figures agree on a few frames: star count and FWHM against
# source-extractor, background against SEP.
UKAZKA=("${VSTUPY[@]:0:4}")
"$CLI" metrics --format tsv "${UKAZKA[@]}" > "$DATA/kveldor.tsv"
"$PY" "$SKRIPTY/hvezdy_source_extractor.py" "${UKAZKA[@]}" > "$DATA/se.json"
"$PY" "$SKRIPTY/hvezdy_sep.py" "${UKAZKA[@]}" > "$DATA/sep.json"
"$PY" - "$DATA/kveldor.tsv" "$DATA/se.json" "$DATA/sep.json" <<'PYEOF'
import csv
import json
import sys
import numpy as np
nase = list(csv.DictReader(open(sys.argv[1]), delimiter="\t"))
se, sep = json.load(open(sys.argv[2])), json.load(open(sys.argv[3]))
for radek, cesta in zip(nase, se):
    h = np.array(se[cesta]["hvezdy"])
    print(f"{radek['name']}: stars {radek['stars']} (source-extractor {len(h)}), "
          f"FWHM {float(radek['fwhm']):.2f} ({np.median(h[h[:, 7] == 0, 4]):.2f}), "
          f"background {float(radek['background']):.1f} (SEP {sep[cesta]['pozadi']:.1f})")
PYEOF

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 1 --runs "$RUNS" --export-json "$DATA/vysledky.json" \
  -n metrics "$CLI metrics --threads 2 ${VSTUPY[*]} > /dev/null" \
  -n metrics-1 "$CLI metrics --threads 1 ${VSTUPY[*]} > /dev/null" \
  -n medians "$CLI medians --threads 2 ${VSTUPY[*]} > /dev/null" \
  -n medians-1 "$CLI medians --threads 1 ${VSTUPY[*]} > /dev/null" \
  -n sep "bash $DATA/sep2.sh" \
  -n source-extractor "bash $DATA/se2.sh"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

for verb in metrics medians; do
  /usr/bin/time -f '%M' -o "$DATA/$verb.pamet1" "$CLI" "$verb" --threads 2 "${VSTUPY[0]}" > /dev/null
  /usr/bin/time -f '%M' -o "$DATA/$verb.pametN" "$CLI" "$verb" --threads 2 "${VSTUPY[@]}" > /dev/null
done

"$PY" - "$DATA" "$FILES" "$RUNS" <<'PYEOF'
import json
import sys
data, n, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
casy = {v["command"]: v["median"] for v in json.load(open(f"{data}/vysledky.json"))["results"]}
m, m1, d, d1 = casy["metrics"], casy["metrics-1"], casy["medians"], casy["medians-1"]
sep, se = casy["sep"], casy["source-extractor"]


def verdikt(ok):
    return "ok" if ok else "MISSED"


print(f"medians of {runs} runs over {n} files:")
print(f"kveldor-cli metrics {m:.2f} s ({m * 1000 / n:.0f} ms a file); SEP script x 2 processes {sep:.2f} s: "
      f"{sep / m:.1f} x faster (target >= 8) {verdikt(sep / m >= 8)}")
print(f"source-extractor x 2 processes {se:.2f} s: {se / m:.1f} x faster (target >= 15) {verdikt(se / m >= 15)}")
print(f"kveldor-cli medians {d:.2f} s: metrics take {m / d:.2f} x its time (target <= 4) {verdikt(m / d <= 4)}")
for verb, jeden, dva in (("metrics", m1, m), ("medians", d1, d)):
    print(f"{verb}: 1 worker {jeden:.2f} s, 2 workers {dva:.2f} s: speed-up {jeden / dva:.2f} (target >= 1.6) "
          f"{verdikt(jeden / dva >= 1.6)}")
for verb in ("metrics", "medians"):
    jeden = int(open(f"{data}/{verb}.pamet1").read().split()[-1])
    vse = int(open(f"{data}/{verb}.pametN").read().split()[-1])
    print(f"{verb} peak memory: {jeden / 1024:.1f} MiB for one file, {vse / 1024:.1f} MiB for {n}: "
          f"{vse / jeden:.2f} x (target <= 1.5) {verdikt(vse <= 1.5 * jeden)}")
PYEOF
