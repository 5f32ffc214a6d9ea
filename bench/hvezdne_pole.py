#!/usr/bin/env python3
"""A 6000 x 4000 16-bit star field (3000 Gaussian stars on a sky of 1000),
the same samples on every run, written as hvezdy.fits into the folder given
and, for each further argument, as hvezdy.tif (tifffile, deflate) or
hvezdy.png (Pillow)."""
import sys

import numpy as np
from astropy.io import fits

slozka, dalsi = sys.argv[1], sys.argv[2:]
rng = np.random.default_rng(1)
h, w = 4000, 6000
d = rng.normal(1000, 30, (h, w))
ys, xs, flux = rng.integers(0, h, 3000), rng.integers(0, w, 3000), rng.exponential(5000, 3000)
yy, xx = np.mgrid[-4:5, -4:5]
psf = np.exp(-(yy ** 2 + xx ** 2) / (2 * 1.5 ** 2))
for y, x, f in zip(ys, xs, flux):
    y0, y1, x0, x1 = max(0, y - 4), min(h, y + 5), max(0, x - 4), min(w, x + 5)
    d[y0:y1, x0:x1] += f * psf[y0 - y + 4:y1 - y + 4, x0 - x + 4:x1 - x + 4]
d = np.clip(d, 0, 65535).astype(np.uint16)
fits.PrimaryHDU(d).writeto(f"{slozka}/hvezdy.fits")
if "tif" in dalsi:
    import tifffile
    tifffile.imwrite(f"{slozka}/hvezdy.tif", d, compression="zlib")
if "png" in dalsi:
    from PIL import Image
    Image.fromarray(d).save(f"{slozka}/hvezdy.png")
