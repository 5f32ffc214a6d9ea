#!/usr/bin/env python3
"""Sky coordinates of pixels computed independently, by astropy.wcs.

Reads lines "FILE<TAB>X1 Y1 X2 Y2 ..." from standard input (pixels counted
from 0, rows in file order), one astropy start for many files. The header is
that of the first HDU holding an image (primary, extension or
tile-compressed); for a .xisf file, the FITSKeyword elements of its first
Image element, read from the XML header here. Prints one line per input
line: "ra dec" in degrees (Python reprs) per pixel, from
all_pix2world(x, y, 0), SIP included; "none" when the header has no
celestial system.
"""
import struct
import sys
import warnings
import xml.etree.ElementTree as ET

from astropy.io import fits
from astropy.wcs import WCS


def xisf_header(path):
    with open(path, "rb") as f:
        start = f.read(16)
        length = struct.unpack("<I", start[8:12])[0]
        root = ET.fromstring(f.read(length))
    image = next(e for e in root.iter() if e.tag.endswith("Image"))
    header = fits.Header()
    for key in image:
        if key.tag.endswith("FITSKeyword"):
            header.append(fits.Card.fromstring("%-8s= %s" % (key.get("name"), key.get("value"))))
    return header


def image_header(path):
    if path.lower().endswith(".xisf"):
        return xisf_header(path)
    with fits.open(path) as hdus:
        for hdu in hdus:
            if hdu.is_image and hdu.header.get("NAXIS", 0) >= 2:
                return hdu.header.copy()
    raise SystemExit("no image in " + path)


def sky(path, points):
    wcs = WCS(image_header(path))
    if not wcs.has_celestial:
        return "none"
    out = []
    for x, y in zip(points[0::2], points[1::2]):
        ra, dec = wcs.all_pix2world(float(x), float(y), 0)
        out += [repr(float(ra)), repr(float(dec))]
    return " ".join(out)


def main():
    warnings.simplefilter("ignore")
    for line in sys.stdin:
        path, _, points = line.rstrip("\n").partition("\t")
        print(sky(path, points.split()), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
