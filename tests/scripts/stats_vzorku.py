#!/usr/bin/env python3
"""Minimum, maximum and median per channel of samples dumped by
`kveldor-cli dump`, computed independently with numpy.

Arguments: DUMP CHANNELS DTYPE (a numpy dtype such as "<u2"). Prints one
line "X: MIN MAX MEDIAN" per channel, as stats_fits.py does.
"""
import sys

import numpy as np

from stats_fits import channel_stats


def main(path, channels, dtype):
    samples = np.fromfile(path, dtype)
    for name, c in zip("RGB", range(channels)):
        mn, mx, med = channel_stats(samples[c::channels])
        print(f"{name}: {mn!r} {mx!r} {med!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), sys.argv[3]))
