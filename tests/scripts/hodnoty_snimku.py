#!/usr/bin/env python3
"""The frame the metrics measure, read with astropy: the first image of a
FITS file in its own values (BZERO + BSCALE * stored, BLANK as NaN), a
3-plane image as the mean of its planes, as float64 in native order; and
the level at which its samples saturate."""
import subprocess

import numpy as np
from astropy.io import fits

NASYCENI = {8: 255.0, 16: 32767.0, 32: 2147483647.0}


def prvni_obraz(hdul):
    for hdu in hdul:
        if hdu.is_image and hdu.data is not None and hdu.data.ndim >= 2:
            return hdu
    raise ValueError("no image in the file")


def hodnoty_snimku(cesta):
    """(values, saturation level or None for floating-point samples)."""
    with fits.open(cesta, memmap=False) as hdul:
        hdu = prvni_obraz(hdul)
        hodnoty = np.asarray(hdu.data, dtype=np.float64)
        hlavicka = hdu.header
    if hodnoty.ndim == 3:
        if hodnoty.shape[0] not in (1, 3):
            raise ValueError(f"{hodnoty.shape[0]} planes")
        hodnoty = hodnoty.mean(axis=0)
    elif hodnoty.ndim > 3:
        raise ValueError(f"{hodnoty.ndim} axes")
    return hodnoty, uroven_nasyceni(hlavicka)


def zmer_nebo_duvod(zmer, cesta):
    """A file's measurement, or {"chyba": why} for a file that cannot be
    measured, so that one file never stops a run."""
    try:
        return zmer(cesta)
    except subprocess.CalledProcessError as chyba:
        return {"chyba": f"{chyba.cmd[0]}: {chyba.stderr.strip()}"}
    except (OSError, ValueError, KeyError, TypeError) as chyba:
        return {"chyba": f"{type(chyba).__name__}: {chyba}"}


def uroven_nasyceni(hlavicka):
    """SATURATE, else DATAMAX, else the largest value of an integer type; None
    for floating-point samples."""
    nasyceni = hlavicka.get("SATURATE", hlavicka.get("DATAMAX"))
    bitpix = hlavicka.get("ZBITPIX", hlavicka["BITPIX"])
    if nasyceni is None and bitpix in NASYCENI:
        nasyceni = hlavicka.get("BZERO", 0.0) + hlavicka.get("BSCALE", 1.0) * NASYCENI[bitpix]
    return nasyceni
