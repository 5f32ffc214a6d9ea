#!/usr/bin/env python3
"""astropy's peer of a compressed FITS load: the first HDU that holds an
image (for a tile-compressed file the compressed image) read into memory.

usage: astropy_cteni.py FILE"""
import sys

import numpy as np
from astropy.io import fits

with fits.open(sys.argv[1], memmap=False) as hdul:
    hdu = next(h for h in hdul if h.is_image and h.header.get("NAXIS", 0) != 0)
    data = np.asarray(hdu.data)
    print(data[data.shape[0] // 2, data.shape[1] // 2])
