// The reduction of an image to a thumbnail: each thumbnail pixel is the mean
// of the block of source pixels it covers, so that faint stars, trails and
// bloated discs survive a reduction by 8 and more, where one sample of each
// block would mostly take the sky between them.
#pragma once

#include "formats/RozdelovacPrace.h"

#include <cstdint>

namespace kveldor {

// dejRadek(y): source row y in the in-memory layout of its code; null when
// it cannot be had.
using FunkceRadku = FunctionRef<const std::uint8_t*(std::uint32_t y)>;

// Thumbnail column c of w covers source columns [⌈c·W/w⌉, ⌈(c+1)·W/w⌉);
// the same for rows. Every block holds at least one pixel while w ≤ W.
inline std::uint32_t ZacatekBloku(std::uint32_t i, std::uint32_t zdroj, std::uint32_t cil)
{
    return static_cast<std::uint32_t>((std::uint64_t(i) * zdroj + cil - 1) / cil);
}

// Writes the cilSirka × cilVyska block means in the in-memory layout of code
// `kod` to `kam`. `dejRadek(y)` gives source row y (of `sirka` pixels, in
// that layout), asked for once each, top to bottom; null when it cannot be
// read. Integer means are rounded to the nearest; float means leave NaN and
// infinite samples out (a block of nothing else is NaN). False for a code
// without samples to average and for a row that cannot be read.
bool PrumerujBloky(std::uint32_t kod, std::uint32_t sirka, std::uint32_t vyska, std::uint32_t cilSirka,
                   std::uint32_t cilVyska, FunkceRadku dejRadek, std::uint8_t* kam);

} // namespace kveldor
