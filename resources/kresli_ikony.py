#!/usr/bin/env python3
"""Draws the viewer's own icons as small PNG files (run once; the PNGs are
committed). Each icon is a few geometric shapes on a transparent 20 x 20
canvas, rendered with 4 x 4 supersampling."""
import math
import os
import struct
import zlib

VEL = 20
SS = 4


def png(cesta, pixely):
    radky = b"".join(b"\0" + bytes(v for p in radek for v in p) for radek in pixely)
    def blok(typ, data):
        return struct.pack(">I", len(data)) + typ + data + struct.pack(">I", zlib.crc32(typ + data) & 0xFFFFFFFF)
    hlavicka = struct.pack(">IIBBBBB", len(pixely[0]), len(pixely), 8, 6, 0, 0, 0)
    with open(cesta, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + blok(b"IHDR", hlavicka) + blok(b"IDAT", zlib.compress(radky, 9)) + blok(b"IEND", b""))


def kresli(tvary, vel=VEL):
    """tvary: list of (test(x, y) -> bool, (r, g, b) or barva(x, y) -> (r, g, b));
    later shapes cover earlier ones. x and y run over 0..vel."""
    obraz = []
    for y in range(vel):
        radek = []
        for x in range(vel):
            soucty = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    barva = None
                    for test, b in tvary:
                        if test(px, py):
                            barva = b(px, py) if callable(b) else b
                    if barva:
                        soucty[0] += barva[0]; soucty[1] += barva[1]; soucty[2] += barva[2]; soucty[3] += 255
            n = SS * SS
            a = soucty[3] // n
            if a:
                k = soucty[3] // 255
                radek.append((soucty[0] // k, soucty[1] // k, soucty[2] // k, a))
            else:
                radek.append((0, 0, 0, 0))
        obraz.append(radek)
    return obraz


def trojuhelnik(a, b, c):
    def strana(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def test(x, y):
        d1, d2, d3 = strana(a, b, x, y), strana(b, c, x, y), strana(c, a, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return test


def obdelnik(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def kruh(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def mezikruzi(cx, cy, r0, r1, od=0.0, po=360.0):
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        uhel = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return r0 <= d <= r1 and od <= uhel <= po
    return test


def usecka(x0, y0, x1, y1, tloustka):
    def test(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= tloustka / 2
    return test


MODRA = (40, 110, 200)
TMAVA = (50, 50, 60)
CERVENA = (210, 40, 40)
ZELENA = (40, 170, 60)
BILA = (250, 250, 250)
ZLUTA = (230, 180, 40)

IKONY = {
    "SIPKA_DOLU": [(obdelnik(8, 2, 12, 11), MODRA), (trojuhelnik((3, 10), (17, 10), (10, 18)), MODRA)],
    "SIPKA_NAHORU": [(obdelnik(8, 9, 12, 18), MODRA), (trojuhelnik((3, 10), (17, 10), (10, 2)), MODRA)],
    "ZNOVUNACIST": [(mezikruzi(10, 10, 5, 7.5, 40, 330), ZELENA), (trojuhelnik((13, 1), (19, 7), (12, 8)), ZELENA)],
    "NASTAVENI": [(mezikruzi(10, 10, 3, 6.5), TMAVA)]
    + [(usecka(10 + 6 * math.cos(k * math.pi / 4), 10 + 6 * math.sin(k * math.pi / 4),
               10 + 9 * math.cos(k * math.pi / 4), 10 + 9 * math.sin(k * math.pi / 4), 3), TMAVA) for k in range(8)],
    "JAZ_CZ": [(obdelnik(1, 4, 19, 10), BILA), (obdelnik(1, 10, 19, 16), CERVENA),
               (trojuhelnik((1, 4), (1, 16), (10, 10)), MODRA)],
    "JAZ_UK": [(obdelnik(1, 4, 19, 16), MODRA), (usecka(1, 4, 19, 16, 2.5), BILA), (usecka(1, 16, 19, 4, 2.5), BILA),
               (obdelnik(1, 8.5, 19, 11.5), BILA), (obdelnik(8.5, 4, 11.5, 16), BILA),
               (obdelnik(1, 9.2, 19, 10.8), CERVENA), (obdelnik(9.2, 4, 10.8, 16), CERVENA)],
    "HODINY": [(trojuhelnik((4, 2), (16, 2), (10, 10)), TMAVA), (trojuhelnik((4, 18), (16, 18), (10, 10)), TMAVA),
               (trojuhelnik((6.5, 4), (13.5, 4), (10, 8.5)), ZLUTA), (trojuhelnik((5.5, 17), (14.5, 17), (10, 13)), ZLUTA)],
    "LUPA": [(mezikruzi(8, 8, 4, 6), TMAVA), (usecka(12, 12, 18, 18, 3), TMAVA)],
    "ROHY": [(obdelnik(1, 1, 7, 7), MODRA), (obdelnik(13, 1, 19, 7), MODRA), (obdelnik(1, 13, 7, 19), MODRA),
             (obdelnik(13, 13, 19, 19), MODRA), (obdelnik(7, 7, 13, 13), ZELENA)],
    "SKRYJ": [(usecka(4, 4, 16, 16, 3), CERVENA), (usecka(4, 16, 16, 4, 3), CERVENA)],
    "PRIDAT": [(obdelnik(8, 3, 12, 17), ZELENA), (obdelnik(3, 8, 17, 12), ZELENA)],
    "ODEBRAT": [(obdelnik(3, 8, 17, 12), CERVENA)],
    "VLASTNI": [(usecka(4, 16, 14, 6, 3.5), ZLUTA), (usecka(14, 6, 16, 4, 3.5), CERVENA),
                (trojuhelnik((2.5, 17.5), (3, 14), (6, 17)), TMAVA)],
    "ULOZIT": [(obdelnik(3, 3, 17, 17), MODRA), (obdelnik(6, 3, 14, 8), BILA), (obdelnik(11, 4, 13, 7), MODRA),
               (obdelnik(5, 11, 15, 17), BILA)],
    "LOGO": [(kruh(10, 10, 9), (20, 24, 48)), (kruh(13, 7, 2.2), BILA), (kruh(6, 12, 1.4), BILA),
             (kruh(11, 15, 1), BILA), (kruh(5, 5, 0.9), BILA)],
    # The thumbnail of a file that gives none: a red face with crossed-out
    # eyes on black, drawn on a 100 x 100 canvas (VELIKOSTI).
    "CHYBNY": [(obdelnik(0, 0, 100, 100), (0, 0, 0)), (kruh(50, 50, 40), CERVENA),
               (usecka(27.5, 30, 42.5, 45, 6), (0, 0, 0)), (usecka(27.5, 45, 42.5, 30, 6), (0, 0, 0)),
               (usecka(57.5, 30, 72.5, 45, 6), (0, 0, 0)), (usecka(57.5, 45, 72.5, 30, 6), (0, 0, 0)),
               (mezikruzi(50, 85, 17.5, 23.5, 50, 130), (0, 0, 0))],
}

# Playback: start, pause, once, repeat, direction, and the SER bar's steps.
IKONY.update({
    "PRE_SPUST": [(trojuhelnik((5, 3), (5, 17), (17, 10)), ZELENA)],
    "PRE_PAUZA": [(obdelnik(5, 3, 9, 17), TMAVA), (obdelnik(11, 3, 15, 17), TMAVA)],
    "PRE_JEDNOU": [(obdelnik(2, 8.5, 13, 11.5), MODRA), (trojuhelnik((12, 5), (12, 15), (17, 10)), MODRA),
                   (obdelnik(17, 4, 19, 16), TMAVA)],
    "PRE_OPAKUJ": [(mezikruzi(10, 10, 5, 7.5, 60, 330), MODRA), (trojuhelnik((12, 0.5), (18, 5), (11, 8)), MODRA)],
    "PRE_SMER": [(obdelnik(2, 8, 12, 12), MODRA), (trojuhelnik((11, 3), (11, 17), (18, 10)), MODRA)],
    "PRE_ZPET": [(obdelnik(2, 4, 4, 16), TMAVA), (trojuhelnik((11, 4), (11, 16), (4, 10)), TMAVA),
                 (trojuhelnik((18, 4), (18, 16), (11, 10)), TMAVA)],
    "PRE_ZPET_JEDEN": [(obdelnik(4, 4, 6, 16), TMAVA), (trojuhelnik((15, 4), (15, 16), (6, 10)), TMAVA)],
    "PRE_VPRED_JEDEN": [(obdelnik(14, 4, 16, 16), TMAVA), (trojuhelnik((5, 4), (5, 16), (14, 10)), TMAVA)],
    "PRE_VPRED": [(obdelnik(16, 4, 18, 16), TMAVA), (trojuhelnik((2, 4), (2, 16), (9, 10)), TMAVA),
                  (trojuhelnik((9, 4), (9, 16), (16, 10)), TMAVA)],
})
VELIKOSTI = {"CHYBNY": 100}


def bayer(vzor):
    barvy = {"R": CERVENA, "G": ZELENA, "B": MODRA}
    mista = [(1, 1), (10, 1), (1, 10), (10, 10)]
    return [(obdelnik(x, y, x + 9, y + 9), barvy[c]) for (x, y), c in zip(mista, vzor)]


for vzor in ("RGGB", "GRBG", "GBRG", "BGGR"):
    IKONY["B_" + vzor] = bayer(vzor)

# The rotation pop-up: turns as arcs with an arrowhead, mirrors as two
# triangles on either side of the mirror line, "apply to all" as a stack of frames.
IKONY["ROT_VPRAVO"] = [(mezikruzi(10, 10, 5, 7.5, 0, 270), MODRA), (trojuhelnik((12.5, 9), (20, 9), (16.25, 14.5)), MODRA)]
IKONY["ROT_VLEVO"] = [(mezikruzi(10, 10, 5, 7.5, 270, 360), MODRA), (mezikruzi(10, 10, 5, 7.5, 0, 180), MODRA),
                      (trojuhelnik((0, 9), (7.5, 9), (3.75, 14.5)), MODRA)]
IKONY["ROT_180"] = [(mezikruzi(10, 10, 5, 7.5, 0, 180), MODRA), (trojuhelnik((12.5, 9), (20, 9), (16.25, 14.5)), MODRA),
                    (obdelnik(2.5, 9, 5, 16), MODRA)]
IKONY["ZRCADLO_H"] = [(trojuhelnik((8, 4), (8, 16), (1, 10)), MODRA), (trojuhelnik((12, 4), (12, 16), (19, 10)), MODRA),
                      (obdelnik(9.3, 1, 10.7, 19), TMAVA)]
IKONY["ZRCADLO_V"] = [(trojuhelnik((4, 8), (16, 8), (10, 1)), MODRA), (trojuhelnik((4, 12), (16, 12), (10, 19)), MODRA),
                      (obdelnik(1, 9.3, 19, 10.7), TMAVA)]
IKONY["VSEM"] = [tvar for x in (1, 4, 7) for tvar in
                 ((obdelnik(x, x, x + 12, x + 12), MODRA), (obdelnik(x + 1.5, x + 1.5, x + 10.5, x + 10.5), BILA))]

if __name__ == "__main__":
    slozka = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ikony")
    os.makedirs(slozka, exist_ok=True)
    for jmeno, tvary in IKONY.items():
        png(os.path.join(slozka, jmeno + ".png"), kresli(tvary, VELIKOSTI.get(jmeno, VEL)))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ikony.qrc"), "w") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/ikony\">\n")
        for jmeno in sorted(IKONY):
            f.write(f"  <file alias=\"{jmeno}.png\">ikony/{jmeno}.png</file>\n")
        f.write("</qresource>\n</RCC>\n")
