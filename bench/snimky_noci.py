#!/usr/bin/env python3
"""Writes a night's worth of test frames with astropy: N FITS files of
3000 x 2000 16-bit samples (BZERO 32768), a radial gradient with noise whose
level rises from frame to frame. Usage: snimky_noci.py FOLDER N"""
import sys

import numpy as np
from astropy.io import fits

rng = np.random.default_rng(1)
y, x = np.mgrid[0:2000, 0:3000]
zaklad = 1000 + 2 * np.hypot(x - 1500.0, y - 1000.0)
for i in range(int(sys.argv[2])):
    d = np.clip(zaklad + 50 * i + rng.normal(0, 300, (2000, 3000)), 0, 65535)
    fits.PrimaryHDU((d - 32768).astype(np.int16), header=fits.Header([("BZERO", 32768)])).writeto(
        f"{sys.argv[1]}/snimek{i:03d}.fits")
