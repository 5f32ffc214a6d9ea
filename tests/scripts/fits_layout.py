#!/usr/bin/env python3
"""Checks sample dumps of kveldor-cli against what astropy reads.

Arguments: triples FITS DUMP CODE. For each, the image is read with astropy
(stored values, unscaled) from the primary HDU, or when that holds none from
the first extension that does (an IMAGE extension or a tile-compressed
image), converted independently to the in-memory layout of the pixel-format
code and compared byte for byte with DUMP.
"""
import sys

import numpy as np
from astropy.io import fits

RANGE32 = 4294967296.0


def rescale(values, mn, mx, single):
    """Onto the unsigned 32-bit scale: offset |min|, factor floor(2^32/max)."""
    finite = np.isfinite(values)
    if single:
        mn32 = np.float32(mn)
        offset = float(-mn32) if mn32 < 0 else 0.0
        with np.errstate(over="ignore"):
            total = np.float32(np.float32(mx) + np.float32(offset))
        mx = float(total) if np.isfinite(total) else mx + offset
    else:
        offset = -mn if mn < 0 else 0.0
        mx = mx + offset
    if mx > RANGE32:
        factor = RANGE32 / mx
    elif mx > 0:
        factor = float(np.floor(RANGE32 / mx))
    else:
        factor = 1.0
    if offset == 0 and factor == 1 and finite.all():
        return values
    lowest = (mn + offset) * factor
    with np.errstate(invalid="ignore"):
        out = (values.astype(np.float64) + offset) * factor
    return np.where(finite, out, lowest)


def image_hdu(hdul):
    """The primary HDU when it holds an image, else the first extension that does."""
    if hdul[0].header.get("NAXIS", 0) != 0:
        return hdul[0]
    for hdu in hdul[1:]:
        if hdu.is_image and hdu.header.get("NAXIS", 0) != 0:
            return hdu
    raise SystemExit("no image HDU")


def read_image(path):
    """The image as stored (unscaled), its BZERO and its BSCALE."""
    with fits.open(path, do_not_scale_image_data=True, memmap=False) as hdul:
        hdu = image_hdu(hdul)
        header = hdu.header
        raw = np.asarray(hdu.data)
    return raw, float(header.get("BZERO", 0.0)), float(header.get("BSCALE", 1.0))


def expected(path, code):
    raw, bzero, bscale = read_image(path)
    colour = code in (1, 4, 6, 9, 11)
    if raw.ndim == 3:
        planes = raw[:3] if colour else raw[:1]
    else:
        planes = raw[np.newaxis]
    # Interleave planes into pixel triplets (or keep the single plane).
    pixels = np.stack([p.reshape(-1) for p in planes], axis=1).reshape(-1)
    stored = pixels.astype(pixels.dtype.newbyteorder("="))
    if code in (0, 1, 2):
        return stored.astype(np.uint8).tobytes()
    if code in (3, 4, 5, 6):
        return (stored.view(np.uint16) ^ 0x8000).astype("<u2").tobytes()
    if code in (7, 9):
        return (stored.view(np.uint32) ^ 0x80000000).astype("<u4").tobytes()
    if code == 8:
        return stored.astype("<i4").tobytes()
    scaled = bzero + bscale * stored.astype(np.float64)
    if code in (10, 11):
        values = scaled.astype(np.float32)
        finite = values[np.isfinite(values)]
        mn, mx = (float(finite.min()), float(finite.max())) if finite.size else (0.0, 0.0)
        return rescale(values, mn, mx, True).astype("<f4").tobytes()
    if code == 12:
        values = np.clip(scaled, -2.0**63, 2.0**63 - 1024).astype(np.int64)
        mn, mx = float(values.min()), float(values.max())
        out = rescale(values.astype(np.float64), mn, mx, False)
        return np.floor(out + 0.5).astype("<i8").tobytes()
    if code == 14:
        finite = scaled[np.isfinite(scaled)]
        mn, mx = (float(finite.min()), float(finite.max())) if finite.size else (0.0, 0.0)
        return rescale(scaled, mn, mx, False).astype("<f8").tobytes()
    raise SystemExit(f"{path}: code {code} has no layout here")


def main(args):
    failures = 0
    for path, dump, code in zip(args[0::3], args[1::3], args[2::3]):
        want = expected(path, int(code))
        with open(dump, "rb") as f:
            got = f.read()
        if got != want:
            failures += 1
            a = np.frombuffer(got, np.uint8)
            b = np.frombuffer(want, np.uint8)
            n = min(a.size, b.size)
            first = int(np.argmax(a[:n] != b[:n])) if n and (a[:n] != b[:n]).any() else n
            print(f"MISMATCH {path} code {code}: {len(got)} vs {len(want)} bytes, first difference at byte {first}")
        else:
            print(f"ok {path} code {code} ({len(got)} bytes)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
