#!/usr/bin/env python3
"""numpy's time for the exact median of a 6000 x 4000 16-bit image, the
peer figure of BM_MedianU16_6000x4000 (uniform random samples, as there).

Prints one line: "numpy.median 6000x4000 uint16: BEST ms (median M)".
"""
import time

import numpy as np


def main():
    samples = np.random.default_rng(1).integers(0, 65536, size=(4000, 6000), dtype=np.uint16)
    times = []
    for _ in range(5):
        start = time.perf_counter()
        median = np.median(samples)
        times.append(time.perf_counter() - start)
    print(f"numpy.median 6000x4000 uint16: {min(times) * 1000:.1f} ms (median {median:g})")


if __name__ == "__main__":
    main()
