#!/usr/bin/env python3
"""Writes tile-compressed FITS fixtures with astropy and with fpack.

Argument: a folder. Every compression type x 8/16/32-bit and float (and one
colour cube) in a 37 x 23 image whose size is no multiple of the 16 x 10
tiles, once written by astropy's CompImageHDU and once by fpack, and a
gzip-compressed copy of each plain and compressed file. Prints the written
file names, one a line, each followed by a tab and the file that astropy
reads for the comparison: the fixture itself, except for fpack's PLIO of
unsigned 16-bit data, which astropy 5.2 cannot read ("numerical overflow")
and which is compared with fpack's lossless input instead. A combination a
writer refuses is left out and said on standard error.
"""
import gzip
import os
import shutil
import subprocess
import sys

import numpy as np
from astropy.io import fits

TYPES = {"RICE_1": "-r", "GZIP_1": "-g1", "GZIP_2": "-g2", "PLIO_1": "-p", "HCOMPRESS_1": "-h"}
W, H = 37, 23


def data():
    rng = np.random.default_rng(17)
    sky = rng.normal(900, 25, (H, W))
    sky[5, 7] += 20000
    sky[17, 30] += 9000
    f32 = (sky * 0.37 - 100).astype(np.float32)
    f32nan = f32.copy()
    f32nan[3, 3] = np.nan
    return {
        "u8": np.clip(sky / 8, 0, 255).astype(np.uint8),
        "s16": np.clip(sky - 1200, -32768, 32767).astype(np.int16),
        "u16": np.clip(sky * 20, 0, 65535).astype(np.uint16),
        "s32": (sky * 3000).astype(np.int32) - 2000000,
        "f32": f32,
        "f32nan": f32nan,
        "rgb16": np.stack([np.clip(sky * k, 0, 65535).astype(np.uint16) for k in (1, 2, 3)]),
    }


def for_plio(values):
    """PLIO holds small non-negative stored integers only (mask-like data:
    cfitsio 4.2's PLIO coder corrupts memory on noisy values of some
    thousands, although 2^24 is its stated limit), and no floats."""
    if values.dtype == np.uint16:
        return values | np.uint16(0x8000)  # stored as value - 32768
    if values.dtype.kind == "i":
        return (np.abs(values) % 4000).astype(values.dtype)
    return values if values.dtype == np.uint8 else None


def warn(text):
    print(text, file=sys.stderr)


def main(folder):
    written = []
    for name, values in data().items():
        plain = os.path.join(folder, f"plain_{name}.fits")
        fits.PrimaryHDU(values).writeto(plain, overwrite=True)
        tile = [16, 10] + ([1] if values.ndim == 3 else [])
        for ctype, flag in TYPES.items():
            if values.ndim == 3 and ctype == "HCOMPRESS_1":
                continue  # HCOMPRESS tiles are two-dimensional
            source, v = plain, values
            if ctype == "PLIO_1":
                v = for_plio(values)
                if v is None:
                    continue
                source = os.path.join(folder, f"plio_source_{name}.fits")
                fits.PrimaryHDU(v).writeto(source, overwrite=True)
            out = os.path.join(folder, f"{ctype.lower()}_{name}_astropy.fits")
            try:
                if ctype == "PLIO_1" and v.dtype == np.int32:
                    raise ValueError("astropy 5.2 frees twice on 32-bit PLIO: left to fpack")
                if ctype == "PLIO_1" and v.dtype == np.uint16:
                    raise ValueError("astropy 5.2 stores PLIO with BZERO 32768 unlike cfitsio: left to fpack")
                hdu = fits.CompImageHDU(v, compression_type=ctype, tile_size=tile[::-1])
                fits.HDUList([fits.PrimaryHDU(), hdu]).writeto(out, overwrite=True)
                with fits.open(out) as check:
                    check[1].data
                written.append((out, out))
            except Exception as e:  # the writer refuses this combination
                warn(f"astropy {ctype} {name}: {e}")
            if shutil.which("fpack") is None:
                continue
            if name == "f32nan":
                warn("fpack f32nan: astropy 5.2 reads fpack's null pixels (ZBLANK) as numbers, cfitsio as NaN")
                continue
            out = os.path.join(folder, f"{ctype.lower()}_{name}_fpack.fits.fz")
            cmd = ["fpack", flag, "-t", ",".join(map(str, tile)), "-O", out, source]
            r = subprocess.run(cmd, capture_output=True, text=True)
            if r.returncode == 0 and os.path.exists(out):
                odd = ctype == "PLIO_1" and v.dtype == np.uint16
                written.append((out, source if odd else out))
            else:
                warn(f"fpack {ctype} {name}: {r.stderr.strip()}")
        written.append((plain, plain))
    for path, reference in list(written):
        gz = os.path.splitext(path)[0].replace(".fits", "") + ("_fz" if path.endswith(".fz") else "") + ".fits.gz"
        with open(path, "rb") as src, gzip.open(gz, "wb") as dst:
            dst.write(src.read())
        written.append((gz, reference))
    print("\n".join(f"{path}\t{reference}" for path, reference in written))


if __name__ == "__main__":
    main(sys.argv[1])
