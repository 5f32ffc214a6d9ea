"""Independent reference for the display stretch: reads FITS files with
astropy, computes the automatic-stretch levels and every byte of the mapped
bitmap with numpy from the documented formulas, and compares them with what
kveldor-cli's `levels` and `render --levels` produce.

usage: zobrazeni_reference.py CLI WORKDIR [FILE...]
Files are written by astropy into WORKDIR as well; exit status 0 when every
level and byte agrees, 1 otherwise (each mismatch is printed)."""

import os
import subprocess
import sys
import zlib

import numpy as np
from astropy.io import fits

F32 = np.float32


# ---- samples as the viewer holds them -------------------------------------

def kod_formatu(h):
    bitpix = h.get('BITPIX', 0)
    bzero = float(h.get('BZERO', 0.0))
    bscale = float(h.get('BSCALE', 1.0))
    integral = bzero == int(bzero) and bscale == int(bscale)
    skalovany = 12 if integral else 10
    if bitpix == 8:
        kod = 0 if (bscale == 1 and bzero == 0) else 2 if (bscale == 1 and bzero == -128) else skalovany
    elif bitpix == 16:
        kod = (5 if bzero == 0 else 3) if bscale == 1 else skalovany
    elif bitpix == 32:
        kod = 8 if (bscale == 1 and bzero == 0) else 7 if (bscale == 1 and bzero == 2 ** 31) else skalovany
    elif bitpix == 64:
        kod = 12 if (bscale == 1 and bzero == 0) else 13 if (bscale == 1 and bzero == 2 ** 47) \
            else 12 if integral else 14
    elif bitpix == -32:
        kod = 10
    else:
        kod = 14
    if h.get('NAXIS3', 1) == 3:
        kod = {0: 1, 3: 4, 5: 6, 7: 9, 10: 11}.get(kod, kod)
    return kod, bzero, bscale


TRIDA = {0: 0, 1: 0, 2: 0, 3: 1, 4: 1, 5: 1, 6: 1}
BAREVNE = {1, 4, 6, 9, 11}


def vzorky(cesta):
    with fits.open(cesta, do_not_scale_image_data=True) as hdul:
        h = hdul[0].header
        raw = np.asarray(hdul[0].data)
    kod, bzero, bscale = kod_formatu(h)
    mapa = (1.0, -128.0) if kod == 2 else (1.0, bzero - 32768) if kod in (3, 4, 5, 6) else (1.0, 0.0)
    barevny = kod in BAREVNE
    planes = raw if barevny else (raw[0] if raw.ndim == 3 else raw)
    data = np.moveaxis(planes, 0, -1) if barevny else planes
    if kod in (0, 1, 2):
        v = data.astype(np.uint8)
    elif kod in (3, 4, 5, 6):
        v = data.astype(np.int16).view(np.uint16) ^ np.uint16(0x8000)
    elif kod in (7, 9):
        v = data.astype(np.int32).view(np.uint32) ^ np.uint32(0x80000000)
    elif kod == 8:
        v = data.astype(np.int32).view(np.uint32)  # compared by its stored bits
    elif kod in (10, 11):
        s = (bzero + bscale * data.astype(np.float64)).astype(F32)
        mn, mx = F32(np.nanmin(s)), F32(np.nanmax(s))
        posun = -mn if mn < 0 else F32(0)
        mx = F32(mx + posun)
        faktor = 2.0 ** 32 / float(mx) if float(mx) > 2.0 ** 32 else (np.floor(2.0 ** 32 / float(mx)) if mx > 0 else 1.0)
        if not (posun == 0 and faktor == 1):
            s = ((s.astype(np.float64) + float(posun)) * faktor).astype(F32)
        v = s
        mapa = (1 / faktor, 0.0 - float(posun))
    else:
        raise SystemExit('code %d is not covered by this reference' % kod)
    return kod, TRIDA.get(kod, 2), v, mapa


# ---- histogram and the automatic stretch ---------------------------------

def biny(kod, v):
    if kod in (0, 1, 2):
        return v.astype(np.int64) << 8
    if kod in (3, 4, 5, 6):
        return v.astype(np.int64)
    if kod in (7, 8, 9):
        return v.astype(np.int64) >> 16
    f = v.astype(np.float64)
    f = f[~np.isnan(f)] if f.ndim == 1 else f
    return np.minimum(np.clip(np.trunc(f), 0, 2 ** 32 - 1).astype(np.int64) >> 16, 65535)


def histogram(kod, v):
    kanaly = [v[..., k].ravel() for k in range(3)] if kod in BAREVNE else [v.ravel()]
    h = np.zeros((3, 65536), dtype=np.int64)
    for k, kanal in enumerate(kanaly):
        h[k] = np.bincount(biny(kod, kanal), minlength=65536)
    return h


def urovne(h, trida, pro_min, pro_max):
    na_bin = h.sum(axis=0)
    pred = np.concatenate(([0], np.cumsum(na_bin)[:-1]))
    kum = [list(pred + h[k]) for k in range(3)]
    celkem = int(na_bin.sum())
    for kanal in kum:  # fill flat runs
        p, hodnota = 0, kanal[0]
        for i in range(65536):
            if kanal[i] == hodnota or i - p <= 1:
                continue
            krok = (float(kanal[i]) - float(kanal[p])) / (i - p)
            for j in range(p + 1, i):
                kanal[j] = int(round(float(kanal[j]) + (j - p) * krok))  # round() ties to even
            p, hodnota = i, kanal[i]
    t = celkem * 0.00001
    u = int(np.trunc(pro_max * t * 1000))
    a = int(round(pro_min * t * 100))
    plny = {0: 255.0, 1: 65535.0}.get(trida, 4294967295.0)

    def prevod(b):
        return float(round(b / 255)) if trida == 0 else float(b) if trida == 1 else b * 65535.0

    horni, spodni = plny, 0.0
    for b in range(65535, -1, -1):
        if any(kanal[b] <= u for kanal in kum):
            horni = min(prevod(b), plny)
            break
    if horni == 0:
        horni = 1.0
    for b in range(65536):
        if any(kanal[b] >= a for kanal in kum):
            spodni = min(prevod(b), plny - 1)
            break
    if spodni >= horni:
        spodni = horni - 1
    return int(spodni), int(horni)


# ---- the display mapping --------------------------------------------------

def tabulka_gamma(gamma):
    e = float(F32(1.0 / gamma))
    i = np.arange(65536, dtype=np.float64)
    t = np.trunc(np.power(i * (1.0 / 65535.0), e) * 65535.0).astype(np.int64)
    t[0], t[65535] = 0, 65535
    return t


def soucin(d, meritko):
    """trunc(d × Meritko) in single precision; d already single."""
    return np.trunc(d.astype(F32) * F32(meritko)).astype(np.float64)


def mapuj(kod, trida, v, L, U, gamma, inverze):
    K = {0: 255.0, 1: 65535.0}.get(trida, 4294967295.0)
    D = float(U - L) if U > L else 1.0
    M = F32(K / D)
    T = tabulka_gamma(gamma) if gamma else None
    if kod in (10, 11):
        vv = v.astype(F32)
        nad, pod = vv >= F32(U), vv <= F32(L)
        x = soucin(vv - F32(L), M)
    else:
        vv = v.astype(np.uint64)
        nad, pod = vv >= np.uint64(U), vv <= np.uint64(L)
        d = (vv.astype(np.int64) - np.int64(L)).astype(F32)
        x = soucin(d, M)
    x = np.where(np.isnan(x), 0, x)
    if kod in BAREVNE:
        if kod == 1:
            i = np.clip(x * 255, 0, 65535).astype(np.int64)
            bez = np.clip(x, 0, 255).astype(np.int64)
        elif kod in (4, 6):
            i = np.clip(x, 0, 65535).astype(np.int64)
            bez = i >> 8
        else:
            i = np.clip(np.floor_divide(np.clip(x, 0, None), 65536), 0, 65535).astype(np.int64)
            bez = i >> 8
        out = (T[i] >> 8) if T is not None else bez
        if inverze:
            out = 255 - out
    else:
        if kod in (0, 2):
            w = x * 255
        elif kod in (3, 5):
            w = x
        else:
            w = np.floor_divide(np.clip(x, 0, None), 65536)
        w = np.clip(w, 0, 65535).astype(np.int64)
        if T is not None:
            w = T[w]
        if inverze:
            w = 65535 - w
        out = w >> 8
    out = np.where(nad, 0 if inverze else 255, np.where(pod, 255 if inverze else 0, out))
    if kod not in BAREVNE:
        out = np.repeat(out[..., None], 3, axis=-1)
    return out.astype(np.uint8)


# ---- colour-filter interpolation -----------------------------------------

VZORY = {'RGGB': ((0, 1), (1, 2)), 'GRBG': ((1, 0), (2, 1)), 'GBRG': ((1, 2), (0, 1)), 'BGGR': ((2, 1), (1, 0))}


def interpoluj(bajty, vzor):
    """Bilinear interpolation; outside neighbours count 0, divisors stay."""
    H, W = bajty.shape
    p = np.zeros((H + 2, W + 2), dtype=np.int64)
    p[1:-1, 1:-1] = bajty

    def n(dy, dx):
        return p[1 + dy:H + 1 + dy, 1 + dx:W + 1 + dx]

    barvy = np.array(VZORY[vzor])
    rr, cc = np.meshgrid(np.arange(H), np.arange(W), indexing='ij')
    vlastni = barvy[rr & 1, cc & 1]
    vodorovne = barvy[rr & 1, (cc + 1) & 1]
    svisle = barvy[(rr + 1) & 1, cc & 1]
    rgb = np.zeros((H, W, 3), dtype=np.int64)
    sam = n(0, 0)
    h2 = (n(0, -1) + n(0, 1)) >> 1
    v2 = (n(-1, 0) + n(1, 0)) >> 1
    kriz = (n(0, -1) + n(0, 1) + n(-1, 0) + n(1, 0)) >> 2
    diag = (n(-1, -1) + n(-1, 1) + n(1, -1) + n(1, 1)) >> 2
    for k in range(3):
        zelene = vlastni == 1
        rgb[..., k] = np.where(vlastni == k, sam,
                               np.where(zelene, np.where(vodorovne == k, h2, np.where(svisle == k, v2, 0)),
                                        np.where(k == 1, kriz, diag)))
    return rgb


def mapuj_vzor(kod, v, L, U, gamma, inverze, vzor):
    """The pattern path: interpolated bytes mapped like 8-bit colour samples,
    with the job's own factor and, for 16-bit samples, the levels' high bytes."""
    trida = 0 if kod in (0, 2) else 1
    K = 255.0 if trida == 0 else 65535.0
    M = F32(K / (float(U - L) if U > L else 1.0))
    bajty = v.astype(np.int64) if trida == 0 else (v.astype(np.int64) >> 8)
    if trida == 1:
        L, U = (L >> 8) & 0xFF, (U >> 8) & 0xFF
    return mapuj_bajty(interpoluj(bajty, vzor), L, U, M, gamma, inverze)


def mapuj_bajty(rgb, L, U, M, gamma, inverze):
    T = tabulka_gamma(gamma) if gamma else None
    vv = rgb.astype(np.uint64)
    nad, pod = vv >= np.uint64(U), vv <= np.uint64(L)
    x = soucin((vv.astype(np.int64) - np.int64(L)).astype(F32), M)
    i = np.clip(x * 255, 0, 65535).astype(np.int64)
    out = (T[i] >> 8) if T is not None else np.clip(x, 0, 255).astype(np.int64)
    if inverze:
        out = 255 - out
    out = np.where(nad, 0 if inverze else 255, np.where(pod, 255 if inverze else 0, out))
    return out.astype(np.uint8)


# ---- PNG reading (our renders are 8-bit RGB, or grey when r = g = b) -----

def cti_png(cesta):
    with open(cesta, 'rb') as f:
        data = f.read()
    pos, idat, sirka, vyska, kanaly = 8, b'', 0, 0, 3
    while pos < len(data):
        delka = int.from_bytes(data[pos:pos + 4], 'big')
        typ = data[pos + 4:pos + 8]
        obsah = data[pos + 8:pos + 8 + delka]
        if typ == b'IHDR':
            sirka, vyska = int.from_bytes(obsah[0:4], 'big'), int.from_bytes(obsah[4:8], 'big')
            kanaly = 1 if obsah[9] == 0 else 3
        elif typ == b'IDAT':
            idat += obsah
        pos += 12 + delka
    surova = zlib.decompress(idat)
    radek = sirka * kanaly
    obraz = np.zeros((vyska, radek), dtype=np.int64)
    predchozi = np.zeros(radek, dtype=np.int64)
    for y in range(vyska):
        filtr = surova[y * (radek + 1)]
        r = np.frombuffer(surova, dtype=np.uint8, count=radek, offset=y * (radek + 1) + 1).astype(np.int64)
        if filtr == 0:
            cur = r
        elif filtr == 1:
            cur = np.cumsum(r.reshape(sirka, kanaly), axis=0).reshape(radek) & 0xFF
        elif filtr == 2:
            cur = (r + predchozi) & 0xFF
        else:
            cur = np.zeros(radek, dtype=np.int64)
            for i in range(radek):
                a = cur[i - kanaly] if i >= kanaly else 0
                b = predchozi[i]
                c = predchozi[i - kanaly] if i >= kanaly else 0
                if filtr == 3:
                    pr = (a + b) >> 1
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    pr = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
                cur[i] = (r[i] + pr) & 0xFF
        obraz[y] = cur
        predchozi = cur
    obraz = obraz.reshape(vyska, sirka, kanaly).astype(np.uint8)
    return np.repeat(obraz, 3, axis=2) if kanaly == 1 else obraz


# ---- driving the tool -----------------------------------------------------

def cli(prikaz, *argumenty):
    vysledek = subprocess.run([prikaz, *argumenty], capture_output=True, text=True)
    if vysledek.returncode != 0:
        raise RuntimeError('%s failed: %s' % (' '.join(argumenty), vysledek.stderr))
    return vysledek.stdout


def zapis_fixtury(slozka):
    rng = np.random.default_rng(7)
    soubory = []

    def uloz(jmeno, data, **karty):
        hdu = fits.PrimaryHDU(data)
        for k, v in karty.items():
            hdu.header[k] = v
        cesta = os.path.join(slozka, jmeno)
        hdu.writeto(cesta, overwrite=True)
        soubory.append(cesta)

    uloz('u8.fits', rng.integers(0, 256, (37, 51), dtype=np.uint8))
    uloz('s16.fits', (rng.normal(0, 3000, (40, 33))).astype(np.int16))
    u16 = fits.PrimaryHDU(np.clip(rng.normal(20000, 6000, (41, 30)), 0, 65535).astype(np.uint16))
    u16.writeto(os.path.join(slozka, 'u16.fits'), overwrite=True)  # astropy stores BZERO 32768
    soubory.append(os.path.join(slozka, 'u16.fits'))
    uloz('s32.fits', rng.integers(-2 ** 31, 2 ** 31 - 1, (20, 25), dtype=np.int32))
    uloz('f32.fits', rng.normal(-5.0, 40.0, (31, 29)).astype(np.float32))
    uloz('rgb8.fits', rng.integers(0, 256, (3, 17, 23), dtype=np.uint8))
    uloz('rgb16.fits', rng.integers(-32768, 32767, (3, 19, 21), dtype=np.int16))
    return soubory


def main():
    prikaz, slozka = sys.argv[1], sys.argv[2]
    soubory = sys.argv[3:] + zapis_fixtury(slozka)
    chyb = 0
    for cesta in soubory:
        kod, trida, v, (a, b) = vzorky(cesta)
        h = histogram(kod, v)
        for pro_min, pro_max in ((1.0, 99.0), (0.1, 99.9)):
            ocekavane = urovne(h, trida, pro_min, pro_max)
            vystup = cli(prikaz, 'levels', cesta, '--auto', str(pro_min), str(pro_max)).split('\n')
            # In the file's values: the stored levels through the load's map.
            dostane = tuple(round((float(r.split(': ')[1]) - b) / a) for r in vystup[:2])
            if dostane != ocekavane:
                print('%s levels %s %s: got %s, expected %s' % (cesta, pro_min, pro_max, dostane, ocekavane))
                chyb += 1
        L, U = urovne(h, trida, 1.0, 99.0)
        pripady = [(L, U, None, False, None), (L, U, 2.2, True, None), (0, max(U // 3, 1), 0.5, False, None)]
        if kod in (0, 2, 3, 5):
            pripady += [(L, U, None, False, 'RGGB'), (L, U, 1.8, True, 'GBRG')]
        for L2, U2, gamma, inverze, vzor in pripady:
            png = os.path.join(slozka, 'render.png')
            argumenty = ['render', cesta, png, '--levels', repr(a * L2 + b), repr(a * U2 + b)]
            if gamma:
                argumenty += ['--gamma', str(gamma)]
            if inverze:
                argumenty.append('--invert')
            if vzor:
                argumenty += ['--bayer', vzor]
            cli(prikaz, *argumenty)
            dostane = cti_png(png)
            if vzor:
                ocekavane_rgb = mapuj_vzor(kod, v, L2, U2, gamma, inverze, vzor)
            else:
                ocekavane_rgb = mapuj(kod, trida, v, L2, U2, gamma, inverze)
            if dostane.shape != ocekavane_rgb.shape or not np.array_equal(dostane, ocekavane_rgb):
                rozdil = np.argwhere(dostane != ocekavane_rgb) if dostane.shape == ocekavane_rgb.shape else []
                print('%s %s: %d bytes differ, first %s' % (cesta, ' '.join(argumenty[3:]), len(rozdil),
                                                            rozdil[:1].tolist() if len(rozdil) else dostane.shape))
                chyb += 1
    print('checked %d files, %d mismatches' % (len(soubory), chyb))
    return 1 if chyb else 0


if __name__ == '__main__':
    sys.exit(main())
