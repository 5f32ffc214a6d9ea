#!/usr/bin/env python3
"""The frame metrics as SEP (the source-extractor library for Python) takes
them: the frame read with astropy, sep.Background on a 64 x 64 mesh with a
3 x 3 filter, sep.extract at 5 sigma of the global noise (minimum area 5,
SEP's default 3 x 3 filter), sep.flux_radius(..., 0.5) out to 6 semi-major
axes. Prints JSON: per file its global background and noise and its stars
[x, y, flux, peak, hfr, a, b, flags] (x, y zero-based; flags: SEP's object
flags or'ed with flux_radius's).

Usage: hvezdy_sep.py FITS..."""
import json
import sys

import numpy as np
import sep

from hodnoty_snimku import hodnoty_snimku, zmer_nebo_duvod


def zmer(cesta):
    data, _ = hodnoty_snimku(cesta)
    maska = ~np.isfinite(data)
    data = np.where(maska, 0.0, data)
    pozadi = sep.Background(data, mask=maska, bw=64, bh=64, fw=3, fh=3)
    bez_pozadi = data - pozadi.back()
    sep.set_extract_pixstack(max(300000, data.size // 10))
    objekty = sep.extract(bez_pozadi, 5.0, err=pozadi.globalrms, mask=maska, minarea=5)
    hfr, priznaky = sep.flux_radius(bez_pozadi, objekty["x"], objekty["y"], 6.0 * objekty["a"], 0.5,
                                    mask=maska, subpix=5)
    hvezdy = np.column_stack([objekty["x"], objekty["y"], objekty["flux"], objekty["peak"], hfr,
                              objekty["a"], objekty["b"], objekty["flag"] | priznaky])
    return {"pozadi": float(pozadi.globalback), "sum": float(pozadi.globalrms),
            "hvezdy": [[round(float(v), 5) for v in h] for h in hvezdy]}


def main():
    json.dump({cesta: zmer_nebo_duvod(zmer, cesta) for cesta in sys.argv[1:]}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
