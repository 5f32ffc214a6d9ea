#!/usr/bin/python3
"""Writes the seed corpora into a working folder: the handful of tiny seeds
kept in seeds/, fixtures made here, and the shared sample files.

usage: vytvor_seminka.py SHARED_DATA_DIR SAMPLES_DIR OUT_DIR
"""
import gzip
import os
import shutil
import struct
import subprocess
import sys

data_dir, samples_dir, out = sys.argv[1:4]
seeds = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def write(kind, name, content):
    os.makedirs(os.path.join(out, kind), exist_ok=True)
    with open(os.path.join(out, kind, name), "wb") as f:
        f.write(content)


def fits(cards, data=b""):
    header = b"".join(c.ljust(80).encode() for c in cards + ["END"])
    header += b" " * (-len(header) % 2880)
    return header + data + b"\0" * (-len(data) % 2880)


def image(bitpix, w, h, planes=0, extra=()):
    cards = ["SIMPLE  =                    T", "BITPIX  = %20d" % bitpix,
             "NAXIS   = %20d" % (3 if planes else 2), "NAXIS1  = %20d" % w, "NAXIS2  = %20d" % h]
    if planes:
        cards.append("NAXIS3  = %20d" % planes)
    return cards + list(extra)


fmt = {8: "B", 16: "h", 32: "i", 64: "q", -32: "f", -64: "d"}
for k, (bitpix, extra) in enumerate([(8, ()), (16, ("BZERO   =                32768",)), (32, ()), (64, ()),
                      (-32, ()), (-64, ()), (16, ("BSCALE  =                  0.5",)),
                      (8, ("BZERO   =                 -128",))]):
    for planes in (0, 3):
        n = 4 * 3 * (planes or 1)
        vals = [float(i) - 5 for i in range(n)] if bitpix < 0 else [i * 3 % 100 for i in range(n)]
        data = struct.pack(">%d%s" % (n, fmt[bitpix]), *vals)
        write("fits", "b%d_p%d_%d.fits" % (bitpix, planes, k), fits(image(bitpix, 4, 3, planes, extra), data))
write("fits", "nan.fits", fits(image(-32, 2, 2), struct.pack(">4f", float("nan"), 1.0, float("inf"), -2.0)))
for name in sorted(os.listdir(os.path.join(data_dir, "fits"))):
    shutil.copy(os.path.join(data_dir, "fits", name), os.path.join(out, "fits", name))
# gzip-compressed frames (the harness names them .fits.gz): tiny ones, and a
# gradient larger than one piece of the inflater.
gradient = struct.pack(">%dh" % (512 * 256), *[(x + y) % 30000 for y in range(256) for x in range(512)])
write("fits", "gradient.fits", fits(image(16, 512, 256), gradient))
for name in ("b8_p0_0.fits", "b16_p0_1.fits", "b-32_p0_4.fits", "gradient.fits"):
    with open(os.path.join(out, "fits", name), "rb") as f:
        write("fits", name + ".gz", gzip.compress(f.read(), mtime=0))

# Tile-compressed images in every method (fpack, tiles that do not divide
# the image; PLIO of small values only) and the damaged ones of the shared
# data.
for bitpix in (8, 16, 32, -32):
    n = 40 * 24
    vals = [(i * 37 % 200) * (0.37 if bitpix < 0 else 1) for i in range(n)]
    plain = os.path.join(out, "fits", "plain%d.fits" % bitpix)
    write("fits", "plain%d.fits" % bitpix, fits(image(bitpix, 40, 24), struct.pack(">%d%s" % (n, fmt[bitpix]), *vals)))
    for flag in ("-r", "-g1", "-g2", "-p", "-h"):
        if flag == "-p" and bitpix < 0:
            continue
        target = os.path.join(out, "fits", "tiles%d%s.fits" % (bitpix, flag))
        subprocess.run(["fpack", flag, "-t", "16,8", "-O", target, plain], capture_output=True)
    os.remove(plain)
for name in sorted(os.listdir(os.path.join(data_dir, "damaged"))):
    if not name.endswith(".iiq"):
        shutil.copy(os.path.join(data_dir, "damaged", name), os.path.join(out, "fits", name))


def ser(color, depth, w, h, frames, data):
    head = b"LUCAM-RECORDER" + struct.pack("<7i", 7, color, 0, w, h, depth, frames)
    head += b"obs".ljust(40, b"\0") + b"cam".ljust(40, b"\0") + b"scope".ljust(40, b"\0")
    return head + struct.pack("<2q", 638000000000000000, -5) + data


for color, depth in [(0, 8), (0, 16), (8, 8), (100, 8), (101, 16), (50, 12)]:
    size = 3 * 2 * (3 if color >= 100 else 1) * (1 if depth == 8 else 2)
    write("ser", "c%d_d%d.ser" % (color, depth), ser(color, depth, 3, 2, 2, bytes(range(2 * size))))
planet = open(os.path.join(samples_dir, "planet.ser"), "rb").read()
write("ser", "planet_cut.ser", planet[:178 + 2 * 96 * 72 + 100])

rw2 = open(os.path.join(data_dir, "raw", "Panasonic.rw2"), "rb").read()
start = rw2.find(b"\xff\xd8\xff")
write("jpeg", "panasonic_preview.jpg", rw2[start:rw2.rfind(b"\xff\xd9") + 2])
for name in os.listdir(seeds):
    kind = "jpeg" if name.endswith(".jpg") else name.rsplit(".", 1)[1]
    shutil.copy(os.path.join(seeds, name), os.path.join(out, kind, name))

os.makedirs(os.path.join(out, "raw"), exist_ok=True)
for name in sorted(os.listdir(os.path.join(data_dir, "raw"))):
    if name != "colorchart.dng":  # 4 MB: too large to mutate quickly
        shutil.copy(os.path.join(data_dir, "raw", name), os.path.join(out, "raw", name))

os.makedirs(os.path.join(out, "obrazky"), exist_ok=True)
for name in sorted(os.listdir(os.path.join(data_dir, "xisf"))):
    if name.endswith(".xisf") and os.path.getsize(os.path.join(data_dir, "xisf", name)) < 100000:
        shutil.copy(os.path.join(data_dir, "xisf", name), os.path.join(out, "obrazky", name))
try:
    from PIL import Image
except ImportError:
    Image = None
if Image:
    gradient = Image.frombytes("I;16", (24, 16), struct.pack("<384H", *range(0, 384 * 170, 170)))
    small = Image.frombytes("RGB", (24, 16), bytes(range(256)) * 4 + bytes(128))
    for name, picture, options in [("grey16.png", gradient, {}), ("rgb8.png", small, {}),
                                   ("palette.png", small.quantize(16), {}),
                                   ("rgba8.png", small.convert("RGBA"), {}),
                                   ("grey16_deflate.tif", gradient, {"compression": "tiff_deflate"}),
                                   ("rgb8_lzw.tif", small, {"compression": "tiff_lzw"}),
                                   ("float.tif", gradient.convert("F"), {})]:
        picture.save(os.path.join(out, "obrazky", name), **options)
