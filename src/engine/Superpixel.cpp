/*
 * Halves the display bitmap into the superpixel bitmap by averaging each 2 × 2 block byte by byte;
 * an odd last row or column is left out. A width or height of zero sizes the target and returns.
 */
#include "Zobrazeni.h"

namespace kveldor {

void PostavSuperpixel(const TBitmapa& vystup, bool barevny, TBitmapa& superpixel)
{
    const std::uint32_t w = vystup.Sirka / 2, h = vystup.Vyska / 2;
    if (!superpixel.NastavVelikost(w, h) || w == 0 || h == 0) return;
    for (std::uint32_t r = 0; r < h; ++r) {
        const std::uint32_t* a = vystup.Radek(2 * r);
        const std::uint32_t* b = vystup.Radek(2 * r + 1);
        std::uint32_t* cil = superpixel.Radek(r);
        for (std::uint32_t c = 0; c < w; ++c) {
            const std::uint32_t ctyri[4] = {a[2 * c], a[2 * c + 1], b[2 * c], b[2 * c + 1]};
            auto prumer = [&](unsigned posun) {
                std::uint32_t soucet = 0;
                for (std::uint32_t p : ctyri) soucet += (p >> posun) & 0xFF;
                return soucet >> 2;
            };
            // In gray mode the low byte's average fills all three arguments of Pixel.
            const std::uint32_t modra = prumer(0);
            cil[c] = barevny ? Pixel(prumer(16), prumer(8), modra) : Pixel(modra, modra, modra);
        }
    }
}

} // namespace kveldor
