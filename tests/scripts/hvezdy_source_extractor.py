#!/usr/bin/env python3
"""The stars of frames as source-extractor finds them: DETECT_THRESH 5,
DETECT_MINAREA 5, a 64 x 64 background mesh filtered 3 x 3, the 3 x 3
"all-ground" detection filter, PHOT_FLUXFRAC 0.5, saturation at the
file's SATURATE, DATAMAX or its type's maximum. Its configuration is
written into a temporary folder; a file whose first image is not a plain
2-D primary image of 8, 16 bits or single floats (an extension, a compressed
or 3-plane image, 32-bit integers or doubles, a .gz file) is given to it as
a copy of the frame the metrics measure. Prints JSON: per file
its stars [x, y, flux_auto, peak, fwhm_image, flux_radius, elongation,
flags], x and y zero-based. With --konfigurace it only writes the
configuration for 16-bit frames into FOLDER (hvezdy.sex there, run from
there), for a benchmark that runs source-extractor itself.

Usage: hvezdy_source_extractor.py FITS...
       hvezdy_source_extractor.py --konfigurace FOLDER"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from astropy.io import fits

from hodnoty_snimku import hodnoty_snimku, prvni_obraz, uroven_nasyceni, zmer_nebo_duvod

PARAMETRY = ["X_IMAGE", "Y_IMAGE", "FLUX_AUTO", "FLUX_MAX", "FWHM_IMAGE", "FLUX_RADIUS", "ELONGATION", "FLAGS"]
FILTR = "CONV NORM\n1 2 1\n2 4 2\n1 2 1\n"


def konfigurace(slozka, nasyceni):
    with open(os.path.join(slozka, "hvezdy.param"), "w") as soubor:
        soubor.write("\n".join(PARAMETRY) + "\n")
    with open(os.path.join(slozka, "filtr.conv"), "w") as soubor:
        soubor.write(FILTR)
    nastaveni = {
        "CATALOG_TYPE": "ASCII", "PARAMETERS_NAME": "hvezdy.param", "DETECT_TYPE": "CCD",
        "DETECT_MINAREA": "5", "DETECT_THRESH": "5", "ANALYSIS_THRESH": "5", "FILTER": "Y",
        "FILTER_NAME": "filtr.conv", "DEBLEND_NTHRESH": "32", "DEBLEND_MINCONT": "0.005", "CLEAN": "Y",
        "CLEAN_PARAM": "1.0", "PHOT_FLUXFRAC": "0.5", "PHOT_AUTOPARAMS": "2.5,3.5",
        "SATUR_LEVEL": repr(float(nasyceni)) if nasyceni is not None else "1e25", "SATUR_KEY": "NONE_SATURATE",
        "GAIN": "0.0", "PIXEL_SCALE": "1.0", "BACK_TYPE": "AUTO", "BACK_SIZE": "64", "BACK_FILTERSIZE": "3",
        "CHECKIMAGE_TYPE": "NONE", "MEMORY_OBJSTACK": "30000", "MEMORY_PIXSTACK": "3000000",
        "MEMORY_BUFSIZE": "1024", "VERBOSE_TYPE": "QUIET", "WRITE_XML": "N",
    }
    with open(os.path.join(slozka, "hvezdy.sex"), "w") as soubor:
        soubor.writelines(f"{k} {v}\n" for k, v in nastaveni.items())


def zmer(cesta, slozka):
    with fits.open(cesta) as hdul:
        obraz = prvni_obraz(hdul)
        # source-extractor reads 8-, 16-bit and single-float primary images.
        obycejny = (obraz is hdul[0] and obraz.header["NAXIS"] == 2 and obraz.header["BITPIX"] in (8, 16, -32)
                    and not cesta.endswith(".gz"))
        nasyceni = uroven_nasyceni(obraz.header)
    if not obycejny:
        kopie = os.path.join(slozka, "snimek.fits")
        fits.PrimaryHDU(hodnoty_snimku(cesta)[0].astype(np.float32)).writeto(kopie, overwrite=True)
        cesta = kopie
    konfigurace(slozka, nasyceni)
    katalog = os.path.join(slozka, "hvezdy.cat")
    subprocess.run(["source-extractor", os.path.abspath(cesta), "-c", "hvezdy.sex", "-CATALOG_NAME", katalog],
                   cwd=slozka, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    hvezdy = []
    with open(katalog) as soubor:
        for radek in soubor:
            if radek.strip() and not radek.startswith("#"):
                x, y, *ostatni = (float(v) for v in radek.split())
                hvezdy.append([round(x - 1, 4), round(y - 1, 4)] + ostatni)
    return {"hvezdy": hvezdy}


def main():
    if sys.argv[1:2] == ["--konfigurace"]:
        konfigurace(sys.argv[2], 65535.0)
        return
    with tempfile.TemporaryDirectory() as slozka:
        vysledky = {cesta: zmer_nebo_duvod(lambda c: zmer(c, slozka), cesta) for cesta in sys.argv[1:]}
    json.dump(vysledky, sys.stdout)
    print()


if __name__ == "__main__":
    main()
