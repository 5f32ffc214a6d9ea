#!/usr/bin/env python3
"""Expected output of `kveldor-cli stats` computed independently.

Arguments: pairs FITS CODE. For each file the primary image is read with
astropy and laid out as the viewer holds it (fits_layout.expected); then per
channel numpy gives the minimum, the maximum and the median: the middle
sample of an odd count, the mean of the two middle ones of an even count
(single precision for 32-bit float codes). Prints "FITS" and then one line
"X: MIN MAX MEDIAN" per channel, values as Python reprs.
"""
import sys

import numpy as np

from fits_layout import expected

DTYPES = {0: "u1", 1: "u1", 2: "u1", 3: "<u2", 4: "<u2", 5: "<u2", 6: "<u2", 7: "<u4", 8: "<i4", 9: "<u4",
          10: "<f4", 11: "<f4", 12: "<i8", 14: "<f8"}
COLOUR = (1, 4, 6, 9, 11)


def channel_stats(samples):
    s = np.sort(samples[~np.isnan(samples)] if samples.dtype.kind == "f" else samples)
    n = s.size
    if n % 2:
        median = float(s[n // 2])
    elif s.dtype == np.float32:
        median = float((s[n // 2 - 1] + s[n // 2]) / np.float32(2))
    else:
        median = (float(s[n // 2 - 1]) + float(s[n // 2])) / 2.0
    return float(s[0]), float(s[-1]), median


def main(args):
    for path, code in zip(args[0::2], args[1::2]):
        code = int(code)
        samples = np.frombuffer(expected(path, code), DTYPES[code])
        print(path)
        channels = 3 if code in COLOUR else 1
        for name, c in zip("RGB", range(channels)):
            mn, mx, med = channel_stats(samples[c::channels])
            print(f"{name}: {mn!r} {mx!r} {med!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
