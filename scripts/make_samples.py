#!/usr/bin/env python3
"""Writes the synthetic sample images of samples/ (numpy only).

A star field with a nebula (16-bit grey), the same scene in colour (three
16-bit planes), its colour-filter mosaic (RGGB, 16-bit grey) and a short
8-bit SER video of a moving planet. Deterministic: the same files each run.
"""
import struct
import sys
from pathlib import Path

import numpy as np

W, H = 640, 480
rng = np.random.default_rng(42)


def card(key, value, comment=""):
    text = f"{key:<8}= {value:>20}" + (f" / {comment}" if comment else "")
    return f"{text:<80}"[:80]


def write_fits(path, planes, bzero=32768, extra=()):
    data = np.asarray(planes)
    cards = [card("SIMPLE", "T"), card("BITPIX", 16), card("NAXIS", data.ndim)]
    for i, n in enumerate(reversed(data.shape), 1):
        cards.append(card(f"NAXIS{i}", n))
    cards += [card("BZERO", bzero), card("BSCALE", 1)] + [card(k, v, c) for k, v, c in extra]
    cards.append(f"{'END':<80}")
    header = "".join(cards).encode("ascii")
    header += b" " * (-len(header) % 2880)
    stored = (data.astype(np.int64) - bzero).astype(">i2").tobytes()
    stored += b"\0" * (-len(stored) % 2880)
    Path(path).write_bytes(header + stored)


def scene():
    y, x = np.mgrid[0:H, 0:W].astype(np.float64)
    base = 1200 + 0.8 * x + 0.4 * y
    nebula_r = 9000 * np.exp(-(((x - 300) / 140) ** 2 + ((y - 250) / 90) ** 2))
    nebula_g = 5000 * np.exp(-(((x - 340) / 90) ** 2 + ((y - 220) / 120) ** 2))
    nebula_b = 7000 * np.exp(-(((x - 380) / 120) ** 2 + ((y - 260) / 70) ** 2))
    stars = np.zeros((H, W))
    for _ in range(350):
        sx, sy = rng.uniform(0, W), rng.uniform(0, H)
        peak = rng.pareto(1.5) * 3000 + 500
        r = 1.2 + rng.uniform(0, 1.5)
        x0, x1 = int(max(sx - 8, 0)), int(min(sx + 9, W))
        y0, y1 = int(max(sy - 8, 0)), int(min(sy + 9, H))
        stars[y0:y1, x0:x1] += peak * np.exp(-((x[y0:y1, x0:x1] - sx) ** 2 + (y[y0:y1, x0:x1] - sy) ** 2) / (2 * r * r))
    noise = lambda: rng.normal(0, 60, (H, W))
    rgb = [base + nebula_r + stars + noise(), base + nebula_g + stars * 0.95 + noise(), base + nebula_b + stars * 1.1 + noise()]
    return [np.clip(p, 0, 65535).astype(np.uint16) for p in rgb]


def write_ser(path, frames=12, w=96, h=72):
    header = struct.pack("<14siiiiiii40s40s40sqq", b"KveldorSample", 0, 0, 0, w, h, 8, frames,
                         b"Kveldor", b"synthetic", b"none", 0, 0)
    y, x = np.mgrid[0:h, 0:w]
    body = b""
    for i in range(frames):
        cx, cy = 20 + i * 5, 36 + 4 * np.sin(i / 2)
        disk = np.clip(230 - 12 * np.hypot(x - cx, y - cy), 0, 230) * (np.hypot(x - cx, y - cy) < 16)
        body += np.clip(disk + 8 + rng.normal(0, 3, (h, w)), 0, 255).astype(np.uint8).tobytes()
    Path(path).write_bytes(header + body)


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    r, g, b = scene()
    grey = ((r.astype(np.uint32) + g + b) // 3).astype(np.uint16)
    info = [("OBJECT", "'Synthetic field'", "made by make_samples.py"), ("EXPTIME", 120.0, "seconds")]
    write_fits(out / "starfield.fits", grey, extra=info)
    write_fits(out / "starfield_rgb.fits", np.stack([r, g, b]), extra=info)
    mosaic = np.empty_like(r)
    mosaic[0::2, 0::2], mosaic[0::2, 1::2] = r[0::2, 0::2], g[0::2, 1::2]
    mosaic[1::2, 0::2], mosaic[1::2, 1::2] = g[1::2, 0::2], b[1::2, 1::2]
    write_fits(out / "starfield_bayer_rggb.fits", mosaic, extra=info + [("BAYERPAT", "'RGGB'", "")])
    write_ser(out / "planet.ser")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "samples")
