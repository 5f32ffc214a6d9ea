"""The peer of `kveldor-cli export`: read a FITS image with astropy, stretch it
between its 1st and 99.9th percentiles with numpy, write a JPEG at quality 90
with Pillow. Usage: export_pillow.py FILE OUT.jpg"""
import sys

import numpy as np
from astropy.io import fits
from PIL import Image

data = fits.getdata(sys.argv[1]).astype(np.float32)
spodni, horni = np.percentile(data, [1.0, 99.9])
roztazeno = np.clip((data - spodni) * (255.0 / max(horni - spodni, 1e-12)), 0, 255).astype(np.uint8)
Image.fromarray(roztazeno, mode="L").convert("RGB").save(sys.argv[2], quality=90)
