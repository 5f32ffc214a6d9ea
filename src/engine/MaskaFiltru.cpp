/*
 * Turns a colour-filter pattern into the pattern the samples show after a mirror and a rotation,
 * using lookup tables indexed by pattern. It also gives the filter colour over a pixel from the
 * pattern's 2x2 cell, chosen by the parity of the pixel's row and column.
 */
#include "MaskaFiltru.h"

namespace kveldor {

namespace {

// Indexed by pattern 1..4 (entry 0 unused).
constexpr std::int32_t kPoZrcadleniHorizontalne[5] = {0, kGrbg, kRggb, kBggr, kGbrg};
constexpr std::int32_t kPoZrcadleniVertikalne[5] = {0, kGbrg, kBggr, kRggb, kGrbg};
constexpr std::int32_t kPoOtoceni90[5] = {0, kGrbg, kBggr, kRggb, kGbrg};
constexpr std::int32_t kPoOtoceni180[5] = {0, kBggr, kGbrg, kGrbg, kRggb};
constexpr std::int32_t kPoOtoceni270[5] = {0, kGbrg, kRggb, kBggr, kGrbg};

constexpr std::uint8_t R = 0, G = 1, B = 2;
// [pattern][row parity][column parity]
constexpr std::uint8_t kBarvy[5][2][2] = {
    {{G, G}, {G, G}}, {{R, G}, {G, B}}, {{G, R}, {B, G}}, {{G, B}, {R, G}}, {{B, G}, {G, R}},
};

} // namespace

std::int32_t UpravMaskuNaOrientaci(std::int32_t maska, std::int32_t uhel, bool prevracenoHorizontalne,
                                   bool prevracenoVertikalne)
{
    // Any pattern outside 1..4 becomes 0 here, before it can index the five-entry tables.
    if (maska < kRggb || maska > kBggr) return kMaskaZadna;
    // Only one mirror is applied; when both flags are set, only the horizontal one is. The
    // rotation then acts on the mirrored pattern.
    if (prevracenoHorizontalne)
        maska = kPoZrcadleniHorizontalne[maska];
    else if (prevracenoVertikalne)
        maska = kPoZrcadleniVertikalne[maska];
    switch (uhel) {
    case 90: return kPoOtoceni90[maska];
    case 180: return kPoOtoceni180[maska];
    case 270: return kPoOtoceni270[maska];
    default: return maska;
    }
}

std::uint8_t BarvaFiltru(std::int32_t maska, std::uint32_t radek, std::uint32_t sloupec)
{
    // maska must be 0..4 because it indexes kBarvy directly. For example, RGGB at row 1, column 1
    // gives blue, and pattern 0 gives green everywhere.
    return kBarvy[maska][radek & 1][sloupec & 1];
}

} // namespace kveldor
