#!/usr/bin/env python3
"""Writes an 8-bit SER video of a banded planet drifting as seeing moves it:
640 x 480, 40 frames. The README's screenshot of SER playback shows it."""
import struct
import sys

import numpy as np

SIRKA, VYSKA, SNIMKU = 640, 480, 40


def main(cesta):
    rng = np.random.default_rng(7)
    y, x = np.mgrid[0:VYSKA, 0:SIRKA].astype(float)
    telo = bytearray()
    for i in range(SNIMKU):
        cx, cy = 320 + 6 * np.sin(i / 3), 240 + 4 * np.cos(i / 4)
        r = np.hypot(x - cx, y - cy) / 190
        pasy = 0.75 + 0.25 * np.sin((y - cy) / 190 * 9 + 0.6) * np.cos((y - cy) / 190 * 3)
        skvrna = 0.25 * np.exp(-(((x - cx + 60 - 2 * i) / 28) ** 2 + ((y - cy - 55) / 16) ** 2))
        jas = 210 * np.sqrt(np.clip(1 - r * r, 0, 1)) ** 0.6 * (pasy - skvrna) * (r < 1)
        telo += np.clip(jas + 6 + rng.normal(0, 3, (VYSKA, SIRKA)), 0, 255).astype(np.uint8).tobytes()
    hlavicka = struct.pack("<14siiiiiii40s40s40sqq", b"LUCAM-RECORDER", 0, 0, 0, SIRKA, VYSKA, 8, SNIMKU,
                           b"Kveldor", b"synthetic", b"none", 0, 0)
    with open(cesta, "wb") as soubor:
        soubor.write(hlavicka + bytes(telo))


if __name__ == "__main__":
    main(sys.argv[1])
