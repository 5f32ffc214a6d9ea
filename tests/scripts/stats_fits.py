#!/usr/bin/env python3
"""Expected output of `kveldor-cli stats` computed independently.

Arguments: [--values] pairs FITS CODE. For each file the image is read
with astropy (the primary HDU's, else the first extension's). Without
--values it is laid out as the viewer holds it (fits_layout.expected), as `stats --stored` reports; with --values the
file's own values are taken, BZERO + BSCALE * stored value in double
precision, NaN and infinite values left out, as `stats` reports. Per
channel numpy gives the minimum, the maximum and the median: the middle
sample of an odd count, the mean of the two middle ones of an even count
(single precision for 32-bit float codes as held). Prints "FITS", one line
"X: MIN MAX MEDIAN" per channel, values as Python reprs, and with --values
"nonfinite: N".
"""
import sys

import numpy as np

from fits_layout import expected, read_image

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


def file_values(path, code):
    """The values of the planes the viewer reads, one row per channel."""
    raw, bzero, bscale = read_image(path)
    planes = raw if raw.ndim == 3 else raw[np.newaxis]
    planes = planes[:3] if code in COLOUR else planes[:1]
    return [bzero + bscale * p.reshape(-1).astype(np.float64) for p in planes]


def main_values(args):
    for path, code in zip(args[0::2], args[1::2]):
        print(path)
        nonfinite = 0
        for name, values in zip("RGB", file_values(path, int(code))):
            finite = np.isfinite(values)
            nonfinite += int((~finite).sum())
            s = np.sort(values[finite])
            n = s.size
            median = float(s[n // 2]) if n % 2 else (float(s[n // 2 - 1]) + float(s[n // 2])) / 2.0
            print(f"{name}: {float(s[0])!r} {float(s[-1])!r} {median!r}")
        print(f"nonfinite: {nonfinite}")
    return 0


def main(args):
    if args and args[0] == "--values":
        return main_values(args[1:])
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
