#!/usr/bin/env python3
"""Draws the application icon for the desktop: a scalable SVG and PNGs of
48, 128 and 256 pixels for the hicolor theme (run once; the files are
committed). The icon is a night sky in a rounded square: a bright
four-pointed star, a few faint ones and a histogram curve along the bottom.
Each shape is written to the SVG and rendered into the PNGs from the same
description, with 4 x 4 supersampling."""
import math
import os

from kresli_ikony import kresli, png

CIL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "aplikace")

POZADI_HORE = (16, 24, 64)
POZADI_DOLE = (4, 6, 20)
HVEZDA = (255, 244, 214)
SLABE = (200, 210, 255)
KRIVKA = (255, 150, 40)


class ZaoblenyCtverec:
    """The background: a rounded square over the whole canvas, a vertical gradient."""
    def __init__(self, polomer):
        self.r = polomer

    def uvnitr(self, x, y):
        r = self.r
        dx = max(r - x, 0.0, x - (1.0 - r))
        dy = max(r - y, 0.0, y - (1.0 - r))
        return dx * dx + dy * dy <= r * r

    def barva(self, x, y):
        return tuple(round(a + (b - a) * y) for a, b in zip(POZADI_HORE, POZADI_DOLE))

    def svg(self):
        return ('<defs><linearGradient id="nebe" x1="0" y1="0" x2="0" y2="1">'
                f'<stop offset="0" stop-color="{hexbarva(POZADI_HORE)}"/>'
                f'<stop offset="1" stop-color="{hexbarva(POZADI_DOLE)}"/></linearGradient></defs>'
                f'<rect width="256" height="256" rx="{self.r * 256:g}" fill="url(#nebe)"/>')


class Kruh:
    def __init__(self, x, y, r, barva):
        self.x, self.y, self.r, self.b = x, y, r, barva

    def uvnitr(self, x, y):
        return (x - self.x) ** 2 + (y - self.y) ** 2 <= self.r ** 2

    def barva(self, x, y):
        return self.b

    def svg(self):
        return (f'<circle cx="{self.x * 256:g}" cy="{self.y * 256:g}" r="{self.r * 256:g}" '
                f'fill="{hexbarva(self.b)}"/>')


class Mnohouhelnik:
    def __init__(self, body, barva):
        self.body, self.b = body, barva

    def uvnitr(self, x, y):
        uvnitr = False
        n = len(self.body)
        for i in range(n):
            (x1, y1), (x2, y2) = self.body[i], self.body[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                uvnitr = not uvnitr
        return uvnitr

    def barva(self, x, y):
        return self.b

    def svg(self):
        body = " ".join(f"{x * 256:g},{y * 256:g}" for x, y in self.body)
        return f'<polygon points="{body}" fill="{hexbarva(self.b)}"/>'


def hexbarva(b):
    return "#%02x%02x%02x" % b


def hvezda(cx, cy, delka, pas, barva):
    """A four-pointed star: long rays along the axes, narrow waist between them."""
    body = []
    for i in range(8):
        uhel = i * math.pi / 4
        r = delka if i % 2 == 0 else pas
        body.append((round(cx + r * math.sin(uhel), 4), round(cy - r * math.cos(uhel), 4)))
    return Mnohouhelnik(body, barva)


def krivka_histogramu():
    """A stretched histogram's hump along the bottom edge, as a filled polygon."""
    body = [(0.14, 0.86)]
    for i in range(41):
        t = i / 40
        x = 0.14 + 0.72 * t
        vyska = 0.2 * math.exp(-((t - 0.3) / 0.16) ** 2) + 0.05 * math.exp(-((t - 0.7) / 0.2) ** 2)
        body.append((round(x, 4), round(0.86 - vyska, 4)))
    body.append((0.86, 0.86))
    return Mnohouhelnik(body, KRIVKA)


TVARY = [
    ZaoblenyCtverec(0.18),
    krivka_histogramu(),
    Kruh(0.24, 0.22, 0.018, SLABE),
    Kruh(0.78, 0.17, 0.014, SLABE),
    Kruh(0.82, 0.52, 0.02, SLABE),
    Kruh(0.3, 0.5, 0.012, SLABE),
    hvezda(0.55, 0.38, 0.24, 0.045, HVEZDA),
    Kruh(0.55, 0.38, 0.06, HVEZDA),
]


def vykresli(vel):
    """The shapes at vel x vel pixels through the small icons' supersampling."""
    return kresli([(lambda x, y, t=t: t.uvnitr(x / vel, y / vel),
                    lambda x, y, t=t: t.barva(x / vel, y / vel)) for t in TVARY], vel)


def main():
    os.makedirs(CIL, exist_ok=True)
    with open(os.path.join(CIL, "kveldor.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n')
        for tvar in TVARY:
            f.write("  " + tvar.svg() + "\n")
        f.write("</svg>\n")
    for vel in (48, 128, 256):
        png(os.path.join(CIL, f"kveldor-{vel}.png"), vykresli(vel))


if __name__ == "__main__":
    main()
