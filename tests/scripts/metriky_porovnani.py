#!/usr/bin/env python3
"""`kveldor-cli metrics` beside source-extractor, SEP and cfitsio's noise1 on
any FITS files, one line per file, for frames without a known truth (real
images). Files neither side can measure are listed with the reasons.

Usage: metriky_porovnani.py KVELDOR_CLI CFITSIO_NOISE1 FITS..."""
import csv
import json
import os
import subprocess
import sys

import numpy as np

SKRIPTY = os.path.dirname(os.path.abspath(__file__))


def orakulum(skript, soubory):
    vystup = subprocess.run([sys.executable, os.path.join(SKRIPTY, skript), *soubory], capture_output=True,
                            text=True, check=True).stdout
    return json.loads(vystup)


def median(hodnoty):
    return float(np.median(hodnoty)) if len(hodnoty) else float("nan")


def main():
    cli, noise1, soubory = sys.argv[1], sys.argv[2], sys.argv[3:]
    nase = list(csv.DictReader(subprocess.run([cli, "metrics", "--format", "tsv", *soubory], capture_output=True,
                                              text=True).stdout.splitlines(), delimiter="\t"))
    se, sep = orakulum("hvezdy_source_extractor.py", soubory), orakulum("hvezdy_sep.py", soubory)
    sumy = {}
    for cesta in soubory:
        vysledek = subprocess.run([noise1, cesta], capture_output=True, text=True)
        sumy[cesta] = float(vysledek.stdout.split("\t")[1]) if vysledek.returncode == 0 else float("nan")
    print("file | stars: ours SE | FWHM: ours SE | HFR: ours SE FLUX_RADIUS, SEP | background: ours SEP | "
          "noise: ours noise1")
    for cesta, radek in zip(soubory, nase):
        jmeno = os.path.relpath(cesta)
        if radek["stars"].startswith("not measured") or "chyba" in se[cesta]:
            print(f"{jmeno} | ours: {radek['stars'] if radek['stars'].startswith('not') else 'measured'}; "
                  f"SE: {se[cesta].get('chyba', 'measured')}")
            continue
        h = np.array(se[cesta]["hvezdy"]).reshape(-1, 8)
        tvar = h[h[:, 7] == 0]
        pozadi = sep[cesta].get("pozadi", float("nan"))
        g = np.array(sep[cesta].get("hvezdy", [])).reshape(-1, 8)
        print(f"{jmeno} | {radek['stars']} {len(h)} | {radek['fwhm']} {median(tvar[:, 4]):.3f} | "
              f"{radek['hfr']} {median(tvar[:, 5]):.3f}, {median(g[g[:, 7] == 0, 4]):.3f} | {radek['background']} {pozadi:.6g} | "
              f"{radek['noise']} {sumy[cesta]:.6g}")


if __name__ == "__main__":
    main()
