#!/usr/bin/env python3
"""The peers' read of an image into a numpy array: tifffile for .tif, Pillow
for .png.

usage: cteni_obrazku.py FILE"""
import sys

import numpy as np

if sys.argv[1].endswith(".png"):
    from PIL import Image
    a = np.asarray(Image.open(sys.argv[1]))
else:
    import tifffile
    a = tifffile.imread(sys.argv[1])
assert a.size > 0
