#!/usr/bin/env python3
"""Expected output of `kveldor-cli pixel` computed independently.

Arguments: triples FITS X Y (counted from 0, rows in file order). The
primary image is read with astropy unscaled and the file's value taken as
BZERO + BSCALE * stored value in double precision; an image of three or more
planes gives the first three. Prints one line per triple: the values as
Python reprs, separated by spaces.
"""
import sys

import numpy as np

from fits_layout import read_image


def main(args):
    for path, x, y in zip(args[0::3], args[1::3], args[2::3]):
        raw, bzero, bscale = read_image(path)
        planes = raw[:3] if raw.ndim == 3 else raw[np.newaxis]
        values = [bzero + bscale * float(p[int(y), int(x)]) for p in planes]
        print(" ".join(repr(v) for v in values))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
