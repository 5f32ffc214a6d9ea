#!/usr/bin/env python3
"""Writes a monolithic XISF 1.0 file of one grey UInt16 image, its block
byte-shuffled and zstd-compressed (libzstd through ctypes, level 3), laid out
as the XISF 1.0 specification describes: signature, header length, reserved
word, XML header, the attached block at a 4096-byte boundary.

usage: zapis_xisf.py FITS_FILE XISF_FILE  (the FITS primary image's samples)"""
import ctypes
import struct
import sys

from astropy.io import fits
import numpy as np


def zstd(data):
    lib = ctypes.CDLL("libzstd.so.1")
    lib.ZSTD_compressBound.restype = ctypes.c_size_t
    lib.ZSTD_compress.restype = ctypes.c_size_t
    lib.ZSTD_isError.restype = ctypes.c_uint
    bound = lib.ZSTD_compressBound(ctypes.c_size_t(len(data)))
    out = ctypes.create_string_buffer(bound)
    n = lib.ZSTD_compress(out, ctypes.c_size_t(bound), data, ctypes.c_size_t(len(data)), 3)
    if lib.ZSTD_isError(ctypes.c_size_t(n)):
        raise SystemExit("zstd failed")
    return out.raw[:n]


def main(fits_path, xisf_path):
    samples = np.ascontiguousarray(fits.getdata(fits_path).astype("<u2"))
    h, w = samples.shape
    raw = samples.tobytes()
    shuffled = np.frombuffer(raw, np.uint8).reshape(-1, 2).T.tobytes()  # byte k of every item together
    block = zstd(shuffled)
    offset = 4096
    xml = ('<?xml version="1.0" encoding="UTF-8"?><xisf version="1.0" xmlns="http://www.pixinsight.com/xisf">'
           f'<Image geometry="{w}:{h}:1" sampleFormat="UInt16" colorSpace="Gray" '
           f'compression="zstd+sh:{len(raw)}:2" location="attachment:{offset}:{len(block)}"/></xisf>').encode()
    with open(xisf_path, "wb") as f:
        f.write(b"XISF0100" + struct.pack("<II", len(xml), 0) + xml)
        f.write(b"\0" * (offset - 16 - len(xml)))
        f.write(block)


if __name__ == "__main__":
    main(*sys.argv[1:3])
