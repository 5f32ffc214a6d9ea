#!/usr/bin/env python3
"""TIFF and PNG files written by Pillow and tifffile in every layout the
viewer reads, with the samples as those libraries read the files back.

Argument: a folder. Writes each image there, and beside it NAME.bin: the
samples read back by the library that wrote it, pixel after pixel with the
channels interleaved, alpha dropped, in native byte order. Prints one line
per file: NAME DTYPE CHANNELS.
"""
import os
import struct
import sys
import zlib

import numpy as np
import tifffile
from PIL import Image

W, H = 61, 37


def samples(dtype, channels, seed):
    rng = np.random.default_rng(seed)
    shape = (H, W, channels) if channels > 1 else (H, W)
    if np.dtype(dtype).kind == "f":
        a = rng.normal(100.0, 40.0, shape).astype(dtype)
        a.flat[5] = np.nan
        return a
    return rng.integers(0, np.iinfo(dtype).max, shape, dtype=dtype, endpoint=True)


def png_rgb16(path, a):
    """A 16-bit RGB PNG (Pillow writes none): filter 0 rows, one IDAT."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + row.astype(">u2").tobytes() for row in a)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 16, 2, 0, 0, 0)))
        f.write(chunk(b"tEXt", b"Software\0kveldor test"))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def pillow_back(path):
    image = Image.open(path)
    if image.mode == "P":
        image = image.convert("RGB")
    a = np.array(image)
    if image.mode in ("LA", "RGBA"):
        a = a[..., :-1]
    if image.mode == "LA":
        a = a[..., 0]
    if image.mode == "I":  # 16-bit grey PNG comes back as 32-bit integers
        a = a.astype(np.uint16)
    return a


def tifffile_back(path):
    with tifffile.TiffFile(path) as tif:
        page = tif.pages[0]
        a = page.asarray()
        if page.planarconfig == 2 and a.ndim == 3:
            a = np.moveaxis(a, 0, -1)
        if a.ndim == 3 and a.shape[-1] in (2, 4):
            a = a[..., :-1] if a.shape[-1] == 4 else a[..., 0]
    return a


def main(folder):
    written = []
    rgb8, grey8, grey16 = samples(np.uint8, 3, 1), samples(np.uint8, 1, 2), samples(np.uint16, 1, 3)
    alpha = samples(np.uint8, 1, 4)

    def pillow(name, image, **options):
        path = os.path.join(folder, name)
        image.save(path, **options)
        written.append((name, pillow_back(path)))

    def tiff(name, a, **options):
        path = os.path.join(folder, name)
        tifffile.imwrite(path, a, **options)
        written.append((name, tifffile_back(path)))

    # Pillow: PNG in every colour type it writes, TIFF in its compressions.
    pillow("pillow_grey8.png", Image.fromarray(grey8))
    pillow("pillow_grey16.png", Image.fromarray(grey16))
    pillow("pillow_grey_alpha.png", Image.fromarray(np.dstack([grey8, alpha]), "LA"))
    pillow("pillow_rgb8.png", Image.fromarray(rgb8))
    pillow("pillow_rgba8.png", Image.fromarray(np.dstack([rgb8, alpha]), "RGBA"))
    pillow("pillow_palette.png", Image.fromarray(rgb8).quantize(64))
    pillow("pillow_interlaced.png", Image.fromarray(rgb8), optimize=False, interlace=1)
    pillow("pillow_grey8_lzw.tif", Image.fromarray(grey8), compression="tiff_lzw")
    pillow("pillow_grey16_deflate.tif", Image.fromarray(grey16), compression="tiff_deflate")
    pillow("pillow_rgb8_packbits.tif", Image.fromarray(rgb8), compression="packbits")
    pillow("pillow_rgba8.tif", Image.fromarray(np.dstack([rgb8, alpha]), "RGBA"))
    pillow("pillow_float.tif", Image.fromarray(samples(np.float32, 1, 5)), compression="tiff_deflate")
    # tifffile: sample formats, strips and tiles, planes, byte order, pages.
    tiff("tifffile_u16_zlib_predictor.tif", grey16, compression="zlib", predictor=True)
    tiff("tifffile_u16_strips.tif", grey16, rowsperstrip=5)
    tiff("tifffile_u16_tiled.tif", grey16, tile=(16, 32), compression="zlib")
    tiff("tifffile_u32.tif", samples(np.uint32, 1, 6))
    tiff("tifffile_f32_bigendian.tif", samples(np.float32, 1, 7), byteorder=">")
    tiff("tifffile_f64.tif", samples(np.float64, 1, 8), compression="zlib")
    tiff("tifffile_rgb16.tif", samples(np.uint16, 3, 9), photometric="rgb")
    tiff("tifffile_rgb16_planar_tiled.tif", np.moveaxis(samples(np.uint16, 3, 10), -1, 0), photometric="rgb",
         planarconfig="separate", tile=(16, 16))
    tiff("tifffile_rgbf32.tif", samples(np.float32, 3, 11), photometric="rgb")
    multi = os.path.join(folder, "tifffile_two_pages.tif")
    with tifffile.TiffWriter(multi) as writer:
        writer.write(grey16, description="first page")
        writer.write(samples(np.uint16, 1, 12))
    written.append(("tifffile_two_pages.tif", tifffile_back(multi)))
    # White-is-zero grey: Pillow turns 8-bit samples over as it reads them;
    # 16-bit ones it hands out as stored, so they are turned over here.
    white8 = os.path.join(folder, "tifffile_miniswhite8.tif")
    tifffile.imwrite(white8, grey8, photometric="miniswhite")
    written.append(("tifffile_miniswhite8.tif", pillow_back(white8)))
    white16 = os.path.join(folder, "tifffile_miniswhite16.tif")
    tifffile.imwrite(white16, grey16, photometric="miniswhite", compression="zlib")
    written.append(("tifffile_miniswhite16.tif", 65535 - tifffile_back(white16)))
    rgb16 = samples(np.uint16, 3, 13)
    png_rgb16(os.path.join(folder, "own_rgb16.png"), rgb16)
    written.append(("own_rgb16.png", rgb16))

    for name, a in written:
        a = np.ascontiguousarray(a)
        a.astype(a.dtype.newbyteorder("=")).tofile(os.path.join(folder, name + ".bin"))
        print(name, a.dtype.name, a.shape[2] if a.ndim == 3 else 1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
