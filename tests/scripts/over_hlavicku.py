"""Compares a FITS file whose header was rewritten with its source, by astropy.

usage: over_hlavicku.py (SOURCE OUTPUT EXPECTED_JSON)...
EXPECTED_JSON: {"ma": {KEY: value, ...}, "nema": [KEY, ...]} for the primary
header. Every HDU must hold the same raw data. Prints one line per triple:
"ok" or the difference.
"""
import json
import sys
import warnings

from astropy.io import fits


def over(zdroj, vystup, ocekavane):
    with fits.open(zdroj, do_not_scale_image_data=True) as a, fits.open(vystup, do_not_scale_image_data=True) as b:
        if len(a) != len(b):
            return f"HDUs: {len(a)} != {len(b)}"
        for i, (x, y) in enumerate(zip(a, b)):
            dx = None if x.data is None else bytes(x.data.tobytes())
            dy = None if y.data is None else bytes(y.data.tobytes())
            if dx != dy:
                return f"data of HDU {i} differ"
        h = b[0].header
        for klic, hodnota in ocekavane.get("ma", {}).items():
            if klic not in h or h[klic] != hodnota:
                return f"{klic}: {h.get(klic)!r} != {hodnota!r}"
        for klic in ocekavane.get("nema", []):
            if klic in h:
                return f"{klic} still present"
    return "ok"


if __name__ == "__main__":
    warnings.simplefilter("ignore")
    for i in range(1, len(sys.argv) - 2, 3):
        print(over(sys.argv[i], sys.argv[i + 1], json.loads(sys.argv[i + 2])))
