#!/usr/bin/env python3
"""Writes a night's worth of test frames with astropy: N FITS files of
3000 x 2000 16-bit samples (BZERO 32768), a radial gradient with noise whose
level rises from frame to frame. With --hvezdy each frame also holds the
same 400 stars, dithered by a few pixels, of a seeing that drifts between
FWHM 3 and 4 px (drawn by the tests' generator of star frames).
Usage: snimky_noci.py FOLDER N [--hvezdy]"""
import math
import os
import sys

import numpy as np
from astropy.io import fits

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "scripts"))
from hvezdne_snimky import Psf, nakresli_hvezdy, polohy_hvezd, toky_hvezd  # noqa: E402

rng = np.random.default_rng(1)
y, x = np.mgrid[0:2000, 0:3000]
zaklad = 1000 + 2 * np.hypot(x - 1500.0, y - 1000.0)
hvezdy = "--hvezdy" in sys.argv[3:]
if hvezdy:
    polohy = polohy_hvezd(rng, 3000, 2000, 400)
    toky = toky_hvezd(rng, 400, 2e4, 5e5)
for i in range(int(sys.argv[2])):
    svetlo = zaklad + 50 * i
    if hvezdy:
        dx, dy = rng.uniform(-5, 5, 2)
        svetlo = svetlo.astype(np.float64)
        nakresli_hvezdy(svetlo, [(a + dx, b + dy, t) for (a, b), t in zip(polohy, toky)],
                        Psf("gauss", 3.5 + 0.5 * math.sin(i / 5.0)))
    d = np.clip(svetlo + rng.normal(0, 300, (2000, 3000)), 0, 65535)
    # astropy stores unsigned 16-bit samples as BITPIX 16 with BZERO 32768.
    fits.PrimaryHDU(d.astype(np.uint16)).writeto(f"{sys.argv[1]}/snimek{i:03d}.fits")
