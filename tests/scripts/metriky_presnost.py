#!/usr/bin/env python3
"""Accuracy of `kveldor-cli metrics` on synthetic frames of known truth
(hvezdne_snimky.py sada) against that truth and against independent tools:
source-extractor (star count, FWHM_IMAGE), SEP (background,
flux_radius) and cfitsio's noise1. The frames are written once per run into
a temporary folder; every tool measures each frame once; the tests compare
the figures as tables, frame by frame.

Usage: metriky_presnost.py KVELDOR_CLI CFITSIO_NOISE1
Exits 77 (skipped) when an oracle is missing, unless CI=true: then the
missing oracle fails the run.
"""
import csv
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

SKRIPTY = os.path.dirname(os.path.abspath(__file__))
PYTHON = sys.executable
CLI, NOISE1 = (sys.argv[1:3] + [None, None])[:2]

GAUSS = ["gauss_2.5.fits", "gauss_3.5.fits", "gauss_5.fits", "tenky_mrak.fits"]
KULATE = GAUSS + ["moffat_3.5.fits"]
VSECHNY = KULATE + ["protazene.fits"]


def chybejici_orakula():
    chybi = [m for m in ("numpy", "astropy", "sep") if importlib.util.find_spec(m) is None]
    chybi += [p for p in ("source-extractor",) if shutil.which(p) is None]
    chybi += [p for p in (CLI, NOISE1) if not p or not os.access(p, os.X_OK)]
    return chybi


def spust(*prikaz):
    return subprocess.run(prikaz, check=True, capture_output=True, text=True, cwd=SKRIPTY).stdout


def tabulka(text, oddelovac="\t"):
    """Rows of a table with a header row, as dicts of its columns."""
    return list(csv.DictReader(text.splitlines(), delimiter=oddelovac))


def cislo(hodnota):
    return float(hodnota) if hodnota not in ("", "nan", "-") else float("nan")


def mimo_tvar(hvezda):
    """1 for a star the frame's shape figures leave out, else 0 (a star split
    from a group with several peaks keeps its shape)."""
    return float(bool(set(hvezda["flags"].split(",")) - {"-", "deblended"}))


def parovani(nase, jejich, polomer=1.0):
    """Index pairs (i, j): for each of ours the nearest of theirs within
    `polomer` pixels."""
    if len(nase) == 0 or len(jejich) == 0:
        return []
    vzdalenosti = np.hypot(nase[:, None, 0] - jejich[None, :, 0], nase[:, None, 1] - jejich[None, :, 1])
    nejblizsi = vzdalenosti.argmin(axis=1)
    return [(i, j) for i, j in enumerate(nejblizsi) if vzdalenosti[i, j] <= polomer]


class Data:
    """Each tool's figures per frame name."""
    slozka = None
    pravda = snimky = hvezdy = sextractor = sep = noise1 = None


def setUpModule():
    Data.slozka = tempfile.TemporaryDirectory(prefix="metriky-")
    slozka = Data.slozka.name
    spust(PYTHON, "hvezdne_snimky.py", "sada", slozka)
    with open(os.path.join(slozka, "pravda.json")) as soubor:
        Data.pravda = json.load(soubor)
    cesty = [os.path.join(slozka, jmeno) for jmeno in VSECHNY]
    soubor_hvezd = os.path.join(slozka, "hvezdy.tsv")
    radky = tabulka(spust(CLI, "metrics", "--format", "tsv", "--stars", soubor_hvezd, *cesty))
    # One row per file, in the order given.
    Data.snimky = {jmeno: radek for jmeno, radek in zip(VSECHNY, radky)}
    with open(soubor_hvezd) as soubor:
        hvezdy = tabulka(soubor.read())
    Data.hvezdy = {jmeno: np.array([[cislo(h[k]) for k in ("x", "y", "fwhm", "hfr", "eccentricity")] + [mimo_tvar(h)]
                                    for h in hvezdy if os.path.basename(h["file"]) == jmeno]).reshape(-1, 6)
                   for jmeno in VSECHNY}
    orakula = {"sextractor": "hvezdy_source_extractor.py", "sep": "hvezdy_sep.py"}
    for nazev, skript in orakula.items():
        vysledky = json.loads(spust(PYTHON, skript, *cesty))
        setattr(Data, nazev, {os.path.basename(c): v for c, v in vysledky.items()})
    Data.noise1 = {os.path.basename(r.split("\t")[0]): float(r.split("\t")[1])
                   for r in spust(NOISE1, *cesty).splitlines()}
    vypis_prehled()


def tearDownModule():
    Data.slozka.cleanup()


def nase(jmeno, sloupec):
    return cislo(Data.snimky[jmeno][sloupec])


def se_hvezdy(jmeno):
    """source-extractor's stars [x, y, flux, peak, fwhm, hfr, elongation, flags]."""
    return np.array(Data.sextractor[jmeno]["hvezdy"]).reshape(-1, 8)


def sep_hvezdy(jmeno):
    """SEP's stars [x, y, flux, peak, hfr, a, b, flags]."""
    return np.array(Data.sep[jmeno]["hvezdy"]).reshape(-1, 8)


def tvarove(hvezdy, sloupec_priznaku):
    return hvezdy[hvezdy[:, sloupec_priznaku] == 0]


def hfr_parovanych(jmeno):
    """Our and SEP's HFR over the unflagged stars both find, matched within 1 px."""
    nase_h, jejich = tvarove(Data.hvezdy[jmeno], 5), tvarove(sep_hvezdy(jmeno), 7)
    pary = parovani(nase_h[:, :2], jejich[:, :2])
    return np.array([nase_h[i, 3] for i, _ in pary]), np.array([jejich[j, 4] for _, j in pary])


def odchylka(a, b):
    return abs(a / b - 1.0)


def vypis_prehled():
    """The figures side by side, for the log of the run."""
    print(f"{'frame':16} {'stars':>5} {'SE':>4} {'fwhm':>6} {'truth':>6} {'SE':>6} {'hfr':>6} {'sep*':>6} "
          f"{'ecc':>5} {'backgr':>8} {'sep':>8} {'noise':>7} {'noise1':>7}")
    for jmeno in VSECHNY:
        se = tvarove(se_hvezdy(jmeno), 7)
        nase_hfr, sep_hfr = hfr_parovanych(jmeno)
        print(f"{jmeno:16} {nase(jmeno, 'stars'):5.0f} {len(se_hvezdy(jmeno)):4d} {nase(jmeno, 'fwhm'):6.3f} "
              f"{Data.pravda[jmeno]['psf']['fwhm'] * np.sqrt(Data.pravda[jmeno]['psf']['pomer_os']):6.3f} "
              f"{np.median(se[:, 4]):6.3f} {np.median(nase_hfr):6.3f} {np.median(sep_hfr):6.3f} "
              f"{nase(jmeno, 'eccentricity'):5.3f} {nase(jmeno, 'background'):8.2f} {Data.sep[jmeno]['pozadi']:8.2f} "
              f"{nase(jmeno, 'noise'):7.3f} {Data.noise1[jmeno]:7.3f}")
    print("(hfr, sep*: medians over the stars both find; SE: source-extractor, its unflagged stars)")


class PresnostMetrik(unittest.TestCase):
    def test_fwhm_gaussovskych_hvezd_proti_pravde_a_source_extractoru(self):
        for jmeno in GAUSS:
            with self.subTest(jmeno):
                fwhm = nase(jmeno, "fwhm")
                self.assertLessEqual(odchylka(fwhm, Data.pravda[jmeno]["psf"]["fwhm"]), 0.03, fwhm)
                se = np.median(tvarove(se_hvezdy(jmeno), 7)[:, 4])
                self.assertLessEqual(odchylka(fwhm, se), 0.05, f"ours {fwhm}, FWHM_IMAGE {se}")

    def test_fwhm_moffatovych_hvezd_proti_pravde(self):
        fwhm = nase("moffat_3.5.fits", "fwhm")
        self.assertLessEqual(odchylka(fwhm, Data.pravda["moffat_3.5.fits"]["psf"]["fwhm"]), 0.10, fwhm)

    def test_hfr_proti_sep_na_spolecnych_hvezdach(self):
        for jmeno in VSECHNY:
            with self.subTest(jmeno):
                nase_hfr, sep_hfr = hfr_parovanych(jmeno)
                self.assertGreaterEqual(len(nase_hfr), 100)
                self.assertLessEqual(odchylka(np.median(nase_hfr), np.median(sep_hfr)), 0.03,
                                     f"ours {np.median(nase_hfr)}, sep {np.median(sep_hfr)}")

    def test_pocet_hvezd_proti_source_extractoru(self):
        for jmeno in VSECHNY:
            with self.subTest(jmeno):
                se = len(se_hvezdy(jmeno))
                self.assertLessEqual(odchylka(nase(jmeno, "stars"), se), 0.10, f"ours {nase(jmeno, 'stars')}, SE {se}")

    def test_polohy_hvezd_proti_pravde(self):
        # Zero-based centres of pixels: an offset by half a pixel or one
        # (corner or one-based coordinates) shows here.
        for jmeno in VSECHNY:
            with self.subTest(jmeno):
                nase_h = Data.hvezdy[jmeno]
                pravda = np.array(Data.pravda[jmeno]["hvezdy"])[:, :2]
                pary = parovani(nase_h[:, :2], pravda)
                self.assertGreaterEqual(len(pary), 0.98 * len(nase_h), "stars away from every true star")
                posuny = [np.hypot(*(nase_h[i, :2] - pravda[j])) for i, j in pary]
                self.assertLessEqual(np.median(posuny), 0.1)

    def test_sum_proti_noise1_a_pozadi_proti_sep(self):
        for jmeno in VSECHNY:
            with self.subTest(jmeno):
                self.assertLessEqual(odchylka(nase(jmeno, "noise"), Data.noise1[jmeno]), 0.01)
                self.assertLessEqual(odchylka(nase(jmeno, "background"), Data.sep[jmeno]["pozadi"]), 0.005)

    def test_kulate_hvezdy_maji_malou_excentricitu(self):
        for jmeno in KULATE:
            with self.subTest(jmeno):
                self.assertLessEqual(nase(jmeno, "eccentricity"), 0.3)

    def test_poradi_snimku_podle_vady(self):
        def nejvic(sloupec):
            return max(VSECHNY, key=lambda j: nase(j, sloupec))
        self.assertEqual(nejvic("eccentricity"), "protazene.fits")
        self.assertEqual(nejvic("fwhm"), "gauss_5.fits")
        self.assertEqual(nejvic("hfr"), "gauss_5.fits")
        self.assertEqual(min(VSECHNY, key=lambda j: nase(j, "stars")), "tenky_mrak.fits")


if __name__ == "__main__":
    chybi = chybejici_orakula()
    if chybi:
        print("missing for the comparison: " + ", ".join(map(str, chybi)))
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    sys.argv[1:] = ["-v"]
    unittest.main()
