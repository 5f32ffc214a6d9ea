// Colour-filter patterns: 0 none, 1 RGGB, 2 GRBG, 3 GBRG, 4 BGGR, and how a
// pattern reads once the samples have been mirrored or turned.
#pragma once

#include <cstdint>

namespace kveldor {

enum TypMaskyFiltru : std::int32_t { kMaskaZadna = 0, kRggb = 1, kGrbg = 2, kGbrg = 3, kBggr = 4 };

// The pattern of the samples after a mirror (left-right first, else
// top-bottom) and then a rotation by `uhel` degrees (90, 180, 270; any other
// angle leaves it). Pattern 0 stays 0.
std::int32_t UpravMaskuNaOrientaci(std::int32_t maska, std::int32_t uhel, bool prevracenoHorizontalne,
                                   bool prevracenoVertikalne);

// The colour (0 red, 1 green, 2 blue) of the filter over a pixel.
std::uint8_t BarvaFiltru(std::int32_t maska, std::uint32_t radek, std::uint32_t sloupec);

} // namespace kveldor
