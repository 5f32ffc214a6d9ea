#!/usr/bin/env python3
"""numpy's peer of a FITS load: the primary image read with numpy.fromfile
and converted to native samples (BZERO applied as cfitsio does for unsigned
16-bit, singles as they are). Prints the in-process milliseconds.

usage: numpy_cteni.py FILE"""
import sys
import time

import numpy as np


def hlavicka(cesta):
    karty, posun = {}, 0
    with open(cesta, 'rb') as f:
        while True:
            blok = f.read(2880)
            posun += 2880
            for i in range(0, 2880, 80):
                karta = blok[i:i + 80].decode('ascii')
                klic = karta[:8].strip()
                if klic == 'END':
                    return karty, posun
                if karta[8:10] == '= ':
                    karty[klic] = karta[10:].split('/')[0].strip()


def main():
    start = time.perf_counter()
    karty, posun = hlavicka(sys.argv[1])
    tvar = (int(karty['NAXIS2']), int(karty['NAXIS1']))
    if int(karty['BITPIX']) == 16:
        data = (np.fromfile(sys.argv[1], dtype='>i2', count=tvar[0] * tvar[1], offset=posun)
                .astype(np.int32) + int(float(karty.get('BZERO', 0)))).astype(np.uint16)
    else:
        data = np.fromfile(sys.argv[1], dtype='>f4', count=tvar[0] * tvar[1], offset=posun).astype(np.float32)
    data = data.reshape(tvar)
    print(f"numpy read {tvar[1]}x{tvar[0]}: {(time.perf_counter() - start) * 1000:.1f} ms in process "
          f"(sample {data[tvar[0] // 2, tvar[1] // 2]})")


if __name__ == '__main__':
    main()
