#!/usr/bin/env bash
# The viewer's window against kveldor-cli time on a 6000 x 4000 16-bit FITS:
# load, histogram, automatic stretch and mapping, the window adding its
# first paint scaled to the window. Target: window <= 1.3 x cli.
# Environment: KVELDOR_BENCH_BUILD (default build-bench), KVELDOR_BENCH_SKIP_BUILD=1, KVELDOR_BENCH_RUNS.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVELDOR_BENCH_BUILD:-$ROOT/build-bench}"
RUNS="${KVELDOR_BENCH_RUNS:-15}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

if [ "${KVELDOR_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVELDOR_BENCH=ON >/dev/null
  cmake --build "$BUILD" --parallel 2 --target kveldor-cli okno_cas
fi
CLI="$(find "$BUILD" -name kveldor-cli -type f -perm -u+x | head -1)"
OKNO="$(find "$BUILD" -name okno_cas -type f -perm -u+x | head -1)"

/usr/bin/python3 - "$DATA/u16.fits" <<'PYEOF'
import sys
import numpy as np
from astropy.io import fits
rng = np.random.default_rng(1)
y, x = np.mgrid[0:4000, 0:6000]
d = np.clip(1000 + 2 * np.hypot(x - 3000.0, y - 2000.0) + rng.normal(0, 300, (4000, 6000)), 0, 65535)
fits.PrimaryHDU((d - 32768).astype(np.int16), header=fits.Header([("BZERO", 32768)])).writeto(sys.argv[1])
PYEOF

# The two are run in turns, so that both meet the same moments of a busy
# machine; the window does one load per process, as a user opening the file
# meets it (no buffers kept from a previous load).
cli=()
okna=()
for _ in $(seq "$RUNS"); do
  cli+=("$("$CLI" time "$DATA/u16.fits" | sed -n 's/^total: \([0-9.]*\) ms/\1/p')")
  okna+=("$("$OKNO" "$DATA/u16.fits" 1 2>/dev/null | sed -n 's/^window: \([0-9.]*\) ms.*/\1/p')")
done
/usr/bin/python3 - "$RUNS" "${cli[@]}" "${okna[@]}" <<'PYEOF'
import statistics
import sys
n = int(sys.argv[1])
cli = sorted(map(float, sys.argv[2:2 + n]))
okno = sorted(map(float, sys.argv[2 + n:2 + 2 * n]))
print(f"kveldor-cli time, total: min {cli[0]:.1f} ms, median {statistics.median(cli):.1f} ms ({n} runs)")
print(f"window, load to first scaled paint: min {okno[0]:.1f} ms, median {statistics.median(okno):.1f} ms")
r = okno[0] / cli[0]
print(f"window / cli, min: {r:.2f} (target <= 1.3) " + ("ok" if r <= 1.3 else "OVER"))
print(f"window / cli, median: {statistics.median(okno) / statistics.median(cli):.2f}")
PYEOF
# Stepping on to frames of the same size in an open window, whose buffers are
# then kept.
"$OKNO" "$DATA/u16.fits" 8 2>/dev/null | sed -n 's/^next frames: \(.*\)/window, next frames of the same size: \1/p'
