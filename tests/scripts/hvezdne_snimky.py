#!/usr/bin/env python3
"""Synthetic star frames with a known truth: 16-bit FITS frames (BZERO 32768)
of a flat sky with Poisson and read noise and stars of known position, flux
and shape, drawn by supersampling each pixel (7 x 7 points) so that what a
pixel holds is the star's light integrated over it.

  hvezdne_snimky.py sada FOLDER
      the accuracy set: six frames of 3000 x 2000, 400 stars each: Gaussian
      stars of FWHM 2.5, 3.5 and 5 px, Moffat stars (beta 3, FWHM 3.5),
      elongated stars (axis ratio 0.7) and a thin-cloud frame (the 3.5 px
      stars at 0.3 of their flux over twice the sky).
  hvezdne_snimky.py noc FOLDER [--sirka W] [--vyska H] [--hvezd N]
      a night of 30 frames, each with an .xml companion: good frames whose
      seeing drifts, bloated, elongated and thin-cloud ones; all but the
      last two are plate-solved (a TAN world coordinate system of 1.2"/px
      turned by 30 degrees, as a CD matrix).

Beside the frames, pravda.json holds per file its kind, sky, PSF and truth:
every star's zero-based centre (pixel i spans i - 0.5 .. i + 0.5) and flux
in ADU, the PSF's FWHM and half-flux radius, and the same for the PSF as the
pixels hold it (convolved with the square pixel; the figure a measurement on
the image can reach), and the eccentricity of the PSF. Seeded: the same
arguments write the same files.
"""
import argparse
import json
import math
import os

import numpy as np
from astropy.io import fits

NADVZORKOVANI = 7
GAUSS_FWHM_NA_SIGMA = 2.0 * math.sqrt(2.0 * math.log(2.0))
SUM_CTENI = 5.0  # read noise, ADU (gain 1 e-/ADU)


class Psf:
    """A normalised PSF: gauss (with an axis ratio and angle) or moffat."""

    def __init__(self, druh, fwhm, pomer=1.0, uhel=0.0, beta=3.0):
        self.druh, self.fwhm, self.pomer, self.uhel, self.beta = druh, fwhm, pomer, uhel, beta

    def hodnota(self, dx, dy):
        """Surface brightness per unit flux at offsets dx, dy (major axis FWHM
        = fwhm, minor = pomer * fwhm, major axis at uhel radians from x)."""
        c, s = math.cos(self.uhel), math.sin(self.uhel)
        u = c * dx + s * dy
        v = (-s * dx + c * dy) / self.pomer
        r2 = u * u + v * v
        if self.druh == "gauss":
            sigma = self.fwhm / GAUSS_FWHM_NA_SIGMA
            return np.exp(-r2 / (2 * sigma * sigma)) / (2 * math.pi * sigma * sigma * self.pomer)
        alfa = self.fwhm / (2.0 * math.sqrt(2.0 ** (1.0 / self.beta) - 1.0))
        return (self.beta - 1) / (math.pi * alfa * alfa * self.pomer) * (1 + r2 / (alfa * alfa)) ** -self.beta

    def polomer_razitka(self):
        if self.druh == "gauss":
            return int(math.ceil(5.0 * self.fwhm / GAUSS_FWHM_NA_SIGMA)) + 2
        return int(math.ceil(8.0 * self.fwhm))  # 1e-4 of a beta 3 star's light lies beyond

    def popis(self):
        return {"druh": self.druh, "fwhm": self.fwhm, "pomer_os": self.pomer, "uhel": self.uhel,
                **({"beta": self.beta} if self.druh == "moffat" else {})}


def razitko(psf, x, y):
    """The star's light per unit flux on the pixels around (x, y): the pixel
    rows' and columns' first indices and the stamp."""
    r = psf.polomer_razitka()
    x0, y0 = int(round(x)) - r, int(round(y)) - r
    n = 2 * r + 1
    k = (np.arange(NADVZORKOVANI) + 0.5) / NADVZORKOVANI - 0.5
    sx = (np.arange(n)[:, None] + k[None, :]).reshape(-1) + x0 - x
    sy = (np.arange(n)[:, None] + k[None, :]).reshape(-1) + y0 - y
    jemne = psf.hodnota(sx[None, :], sy[:, None])
    return x0, y0, jemne.reshape(n, NADVZORKOVANI, n, NADVZORKOVANI).mean(axis=(1, 3))


def nakresli_hvezdy(obraz, hvezdy, psf):
    """Adds each star (x, y, flux) to the float image; returns the fluxes as
    drawn (the stamp's sum, the light that fell on the frame)."""
    vyska, sirka = obraz.shape
    nakresleno = []
    for x, y, tok in hvezdy:
        x0, y0, r = razitko(psf, x, y)
        r *= tok
        ya, xa = max(y0, 0), max(x0, 0)
        yb, xb = min(y0 + r.shape[0], vyska), min(x0 + r.shape[1], sirka)
        obraz[ya:yb, xa:xb] += r[ya - y0:yb - y0, xa - x0:xb - x0]
        nakresleno.append(float(r[ya - y0:yb - y0, xa - x0:xb - x0].sum()))
    return nakresleno


def polohy_hvezd(rng, sirka, vyska, pocet, okraj=30, odstup=30.0):
    """Star centres at least `okraj` px from the edges and `odstup` px apart,
    so that no two blend."""
    body = []
    while len(body) < pocet:
        x, y = rng.uniform(okraj, sirka - 1 - okraj), rng.uniform(okraj, vyska - 1 - okraj)
        if all((x - a) ** 2 + (y - b) ** 2 >= odstup * odstup for a, b in body):
            body.append((x, y))
    return body


def toky_hvezd(rng, pocet, nejmensi=5e3, nejvetsi=2e5):
    """Log-uniform fluxes: as many faint stars near the threshold as bright."""
    return np.exp(rng.uniform(math.log(nejmensi), math.log(nejvetsi), pocet))


def polomer_polovicniho_toku(hodnoty, krok):
    """The radius about the centre that encloses half of a sampled PSF's light."""
    n = hodnoty.shape[0]
    osa = (np.arange(n) - (n - 1) / 2.0) * krok
    r = np.hypot(osa[None, :], osa[:, None]).reshape(-1)
    poradi = np.argsort(r)
    kumul = np.cumsum(hodnoty.reshape(-1)[poradi])
    return float(r[poradi][np.searchsorted(kumul, 0.5 * kumul[-1])])


def pravda_psf(psf):
    """FWHM (the diameter of the circle of the area where the PSF exceeds
    half its peak) and half-flux radius of the PSF and of the PSF convolved
    with the square pixel, on a grid of 1/40 px."""
    krok = 1.0 / 40
    r = psf.polomer_razitka()
    osa = np.arange(-r, r + krok / 2, krok)
    jemne = psf.hodnota(osa[None, :], osa[:, None])
    # The square pixel: a running mean of 40 samples along each axis.
    pixel = 40
    kumul = np.cumsum(np.pad(jemne, ((0, 0), (1, 0))), axis=1)
    v_radku = (kumul[:, pixel:] - kumul[:, :-pixel]) / pixel
    kumul = np.cumsum(np.pad(v_radku, ((1, 0), (0, 0))), axis=0)
    ucinne = (kumul[pixel:, :] - kumul[:-pixel, :]) / pixel

    def fwhm(hodnoty):
        plocha = float((hodnoty > 0.5 * hodnoty.max()).sum()) * krok * krok
        return 2.0 * math.sqrt(plocha / math.pi)

    return {"fwhm": fwhm(jemne), "hfr": polomer_polovicniho_toku(jemne, krok),
            "fwhm_pixelu": fwhm(ucinne), "hfr_pixelu": polomer_polovicniho_toku(ucinne, krok),
            "excentricita": math.sqrt(1.0 - psf.pomer ** 2)}


def zapis_snimek(cesta, obraz, rng, hlavicka=()):
    """Poisson noise of the light (gain 1), read noise, rounding to 16 bits."""
    data = rng.poisson(obraz).astype(np.float64) + rng.normal(0.0, SUM_CTENI, obraz.shape)
    data = np.clip(np.rint(data), 0, 65535).astype(np.uint16)
    hdu = fits.PrimaryHDU(data, header=fits.Header(list(hlavicka)))
    hdu.writeto(cesta, overwrite=False)


def snimek(slozka, jmeno, rng, sirka, vyska, obloha, psf, hvezdy, druh, hlavicka=()):
    obraz = np.full((vyska, sirka), float(obloha))
    toky = nakresli_hvezdy(obraz, hvezdy, psf)
    zapis_snimek(os.path.join(slozka, jmeno), obraz, rng, hlavicka)
    return {"druh": druh, "obloha": obloha, "psf": psf.popis(), **pravda_psf(psf),
            "hvezdy": [[round(x, 4), round(y, 4), round(t, 2)] for (x, y, _), t in zip(hvezdy, toky)]}


def sada(slozka):
    """The accuracy set; every frame has the same 400 stars (positions and
    fluxes), so that frames differ only in what the test names them for."""
    rng = np.random.default_rng(25)
    sirka, vyska = 3000, 2000
    polohy = polohy_hvezd(rng, sirka, vyska, 400)
    hvezdy = [(x, y, t) for (x, y), t in zip(polohy, toky_hvezd(rng, 400))]
    mrak = [(x, y, 0.3 * t) for x, y, t in hvezdy]
    snimky = [
        ("gauss_2.5.fits", 1000, Psf("gauss", 2.5), hvezdy, "gauss"),
        ("gauss_3.5.fits", 1000, Psf("gauss", 3.5), hvezdy, "gauss"),
        ("gauss_5.fits", 1000, Psf("gauss", 5.0), hvezdy, "gauss"),
        ("moffat_3.5.fits", 1000, Psf("moffat", 3.5, beta=3.0), hvezdy, "moffat"),
        ("protazene.fits", 1000, Psf("gauss", 4.0, pomer=0.7, uhel=math.radians(30)), hvezdy, "protazene"),
        ("tenky_mrak.fits", 2000, Psf("gauss", 3.5), mrak, "tenky_mrak"),
    ]
    return {jmeno: snimek(slozka, jmeno, rng, sirka, vyska, obloha, psf, h, druh)
            for jmeno, obloha, psf, h, druh in snimky}


MERITKO_NOCI = 1.2  # arcseconds per pixel


def wcs_noci(sirka, vyska, dx, dy):
    """The field's sky, following the frame's dither."""
    s, uhel = MERITKO_NOCI / 3600, math.radians(30)
    return [("CTYPE1", "RA---TAN"), ("CTYPE2", "DEC--TAN"), ("CUNIT1", "deg"), ("CUNIT2", "deg"),
            ("CRPIX1", (sirka + 1) / 2 + dx), ("CRPIX2", (vyska + 1) / 2 + dy),
            ("CRVAL1", 83.82), ("CRVAL2", -5.39),
            ("CD1_1", -s * math.cos(uhel)), ("CD1_2", s * math.sin(uhel)),
            ("CD2_1", s * math.sin(uhel)), ("CD2_2", s * math.cos(uhel))]


def noc(slozka, sirka, vyska, pocet_hvezd):
    """30 frames of one field, dithered by a few pixels: seeing drifts from
    3.0 to 3.6 px on good frames; bloated (defocus, 6 px), elongated (wind,
    axis ratio 0.6) and thin-cloud frames among them."""
    rng = np.random.default_rng(27)
    polohy = polohy_hvezd(rng, sirka, vyska, pocet_hvezd, okraj=40)
    toky = toky_hvezd(rng, pocet_hvezd)
    spatne = {7: "nafoukly", 8: "nafoukly", 21: "nafoukly", 13: "protazeny", 14: "protazeny",
              24: "tenky_mrak", 25: "tenky_mrak", 26: "tenky_mrak"}
    pravda = {}
    for i in range(30):
        druh = spatne.get(i, "dobry")
        fwhm = 3.0 + 0.6 * (0.5 - 0.5 * math.cos(2 * math.pi * i / 30))
        psf = {"nafoukly": Psf("gauss", 6.0), "protazeny": Psf("gauss", 4.2, pomer=0.6, uhel=math.radians(75))}.get(
            druh, Psf("gauss", fwhm))
        svetlo, obloha = (0.3, 2000) if druh == "tenky_mrak" else (1.0, 1000)
        dx, dy = rng.uniform(-5, 5, 2)
        hvezdy = [(x + dx, y + dy, svetlo * t) for (x, y), t in zip(polohy, toky)]
        jmeno = f"noc_{i:03d}"
        cas = f"2026-03-14T{21 + (i * 4) // 60:02d}:{(i * 4) % 60:02d}:00"
        hlavicka = [("DATE-OBS", cas), ("EXPTIME", 180.0), ("FILTER", "L"), ("IMAGETYP", "Light Frame")]
        if i < 28:
            hlavicka += wcs_noci(sirka, vyska, dx, dy)
        pravda[jmeno + ".fits"] = snimek(slozka, jmeno + ".fits", rng, sirka, vyska, obloha, psf, hvezdy, druh,
                                         hlavicka)
        with open(os.path.join(slozka, jmeno + ".xml"), "w", encoding="utf-8") as xml:
            xml.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                      f'<capture frame="{i}" start="{cas}" exposure="180" filter="L" '
                      f'camera-temperature="-10.0"/>\n')
    return pravda


def main():
    argumenty = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    argumenty.add_argument("rezim", choices=["sada", "noc"])
    argumenty.add_argument("slozka")
    argumenty.add_argument("--sirka", type=int, default=3000)
    argumenty.add_argument("--vyska", type=int, default=2000)
    argumenty.add_argument("--hvezd", type=int, default=400)
    a = argumenty.parse_args()
    os.makedirs(a.slozka, exist_ok=True)
    pravda = sada(a.slozka) if a.rezim == "sada" else noc(a.slozka, a.sirka, a.vyska, a.hvezd)
    with open(os.path.join(a.slozka, "pravda.json"), "w", encoding="utf-8") as soubor:
        json.dump(pravda, soubor, indent=1)


if __name__ == "__main__":
    main()
