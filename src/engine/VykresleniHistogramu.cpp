#include "VykresleniHistogramu.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

// A vertical line from (x, H) up to (x, H − h), its end point left out as a
// canvas line is drawn; the start row H lies below the bitmap.
void Cara(TBitmapa& bitmapa, std::uint32_t x, std::int64_t h, std::uint32_t pero, bool slouceni)
{
    if (x >= bitmapa.Sirka) return;
    const std::int64_t vyska = bitmapa.Vyska;
    for (std::int64_t y = std::max<std::int64_t>(vyska - h + 1, 0); y < vyska; ++y) {
        std::uint32_t& pixel = bitmapa.Radek(static_cast<std::uint32_t>(y))[x];
        pixel = slouceni ? (pixel | pero) : pero;
    }
}

} // namespace

void VykresliHistogram(TBitmapa& bitmapa, const TSkupinyHistogramu& skupiny, bool barevny)
{
    if (bitmapa.Prazdna()) return;
    for (std::uint32_t y = 0; y < bitmapa.Vyska; ++y)
        std::fill_n(bitmapa.Radek(y), bitmapa.Sirka, Pixel(0, 0, 0));
    const double vyska = bitmapa.Vyska;
    const double meritko = skupiny.Nejvetsi > 0 ? vyska / double(skupiny.Nejvetsi) : vyska;
    static constexpr std::uint32_t kPera[3] = {Pixel(255, 0, 0), Pixel(0, 255, 0), Pixel(0, 0, 255)};
    const unsigned kanalu = barevny ? 3 : 1;
    for (unsigned k = 0; k < kanalu; ++k) {
        const std::uint32_t pero = barevny ? kPera[k] : Pixel(255, 255, 255);
        for (int g = kSkupinHistogramu - 1; g >= 0; --g) {
            const double v = double(skupiny.Skupina[k][g]) * meritko;
            if (!(v > 0)) continue;
            const std::int64_t h = std::llrint(std::log(v) * 20);
            if (h > 0) Cara(bitmapa, static_cast<std::uint32_t>(g), h, pero, barevny);
        }
    }
}

} // namespace kveldor
