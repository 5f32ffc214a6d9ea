#!/usr/bin/env bash
# Playback against ffmpeg, both run in turns in one run:
# - kveldor-cli play on a 1920 x 1080 16-bit SER of 100 frames (read, map,
#   histogram of every frame) beside ffmpeg decoding the same video to RGBA;
# - kveldor-cli play on a folder of 50 such 16-bit FITS files (load,
#   histogram, mapping of each) beside ffmpeg's FITS decoder on the same
#   files through its concat demuxer.
# Targets: at least 2 x ffmpeg's frames (files) per second, counted over the
# whole process of each side.
# Environment: KVELDOR_BENCH_BUILD (default build-bench), KVELDOR_BENCH_SKIP_BUILD=1, KVELDOR_BENCH_RUNS.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVELDOR_BENCH_BUILD:-$ROOT/build-bench}"
RUNS="${KVELDOR_BENCH_RUNS:-5}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

if [ "${KVELDOR_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVELDOR_BENCH=ON >/dev/null
  cmake --build "$BUILD" --parallel 2 --target kveldor-cli
fi
CLI="$(find "$BUILD" -name kveldor-cli -type f -perm -u+x | head -1)"

/usr/bin/python3 - "$DATA" <<'PYEOF'
import os
import struct
import sys
import numpy as np
from astropy.io import fits
out = sys.argv[1]
w, h, n = 1920, 1080, 100
rng = np.random.default_rng(1)
y, x = np.mgrid[0:h, 0:w]
base = 3000 + 20 * np.hypot(x - w / 2, y - h / 2)
header = (b"LUCAM-RECORDER" + struct.pack("<7i", 0, 0, 1, w, h, 16, n) + b"\0" * 120 + struct.pack("<2q", 0, 0))
with open(os.path.join(out, "v.ser"), "wb") as f:
    f.write(header)
    for k in range(n):
        frame = np.clip(base + 500 * k + rng.normal(0, 300, (h, w)), 0, 65535).astype("<u2")
        f.write(frame.tobytes())
os.mkdir(os.path.join(out, "fits"))
with open(os.path.join(out, "fits.txt"), "w") as seznam:
    for k in range(50):
        d = np.clip(base + 300 * k + rng.normal(0, 300, (h, w)), 0, 65535)
        name = os.path.join(out, "fits", f"f{k:03d}.fits")
        fits.PrimaryHDU((d - 32768).astype(np.int16), header=fits.Header([("BZERO", 32768)])).writeto(name)
        seznam.write(f"file '{name}'\n")
PYEOF

/usr/bin/python3 - "$RUNS" "$CLI" "$DATA" <<'PYEOF'
import statistics
import subprocess
import sys
import time
runs, cli, data = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def seconds(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start

ffmpeg = ["ffmpeg", "-nostdin", "-loglevel", "error"]
cases = [
    ("SER 1920x1080 16-bit, 100 frames", "frames", 100,
     [cli, "play", f"{data}/v.ser"],
     ffmpeg + ["-i", f"{data}/v.ser", "-f", "rawvideo", "-pix_fmt", "rgba", "-y", "/dev/null"]),
    ("folder of 50 FITS 1920x1080 16-bit", "files", 50,
     [cli, "play", f"{data}/fits"],
     ffmpeg + ["-f", "concat", "-safe", "0", "-i", f"{data}/fits.txt", "-f", "rawvideo", "-pix_fmt", "rgba",
               "-y", "/dev/null"]),
]
for name, unit, count, ours, theirs in cases:
    a, b = [], []
    for _ in range(runs):  # in turns, so that both meet the same moments of a busy machine
        a.append(seconds(ours))
        b.append(seconds(theirs))
    ra = [count / s for s in a]
    rb = [count / s for s in b]
    best = max(ra) / max(rb)
    med = statistics.median(ra) / statistics.median(rb)
    print(f"{name}:")
    print(f"  kveldor-cli play: best {max(ra):.1f}, median {statistics.median(ra):.1f} {unit}/s ({runs} runs)")
    print(f"  ffmpeg:           best {max(rb):.1f}, median {statistics.median(rb):.1f} {unit}/s")
    print(f"  ratio best {best:.2f}, median {med:.2f} (target >= 2) " + ("ok" if med >= 2 else "UNDER"))
PYEOF
