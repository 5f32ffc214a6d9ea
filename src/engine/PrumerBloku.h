// The reduction of an image to a thumbnail: each thumbnail pixel is the mean
// of the block of source pixels it covers, so that faint stars, trails and
// bloated discs survive a reduction by 8 and more, where one sample of each
// block would mostly take the sky between them.
#pragma once

#include "formats/RozdelovacPrace.h"

#include <cstdint>

namespace kveldor {

// dejRadky(od, po, rovina, pamet): source rows [od, po) back to back, of
// plane `rovina` when the rows come as planes (otherwise always 0): in the
// source's own memory, or read into `pamet`, which holds that many rows;
// null when they cannot be had.
using FunkceRadku =
    FunctionRef<const std::uint8_t*(std::uint32_t od, std::uint32_t po, unsigned rovina, std::uint8_t* pamet)>;

// How the rows handed over hold their samples. By default in the in-memory
// layout of code `Kod`. Integer samples may instead come as a file stores
// them: big-endian, each swapped and then its bits `Xor` flipped giving the
// in-memory sample, so that the rows need no conversion pass of their own;
// a colour image may come as three planes, R, G, B.
struct TUlozeniRadku {
    std::uint32_t Kod = 0;
    bool VelkyEndian = false;
    std::uint32_t Xor = 0;
    bool Roviny = false;
};

// Thumbnail column c of w covers source columns [⌈c·W/w⌉, ⌈(c+1)·W/w⌉);
// the same for rows. Every block holds at least one pixel while w ≤ W.
inline std::uint32_t ZacatekBloku(std::uint32_t i, std::uint32_t zdroj, std::uint32_t cil)
{
    return static_cast<std::uint32_t>((std::uint64_t(i) * zdroj + cil - 1) / cil);
}

// Bands of rows that stay in the cache between their read and their sums.
constexpr std::uint64_t kBajtuPasuBloku = 128 * 1024;

// Writes the cilSirka × cilVyska block means in the in-memory layout of code
// `ulozeni.Kod` (colour interleaved) to `kam`. `dejRadky` gives the source
// rows of `sirka` pixels top to bottom, each once, in bands of at most
// `bajtuPasu` a plane (or one row) that end where a block does whenever
// a block fits.
// Integer means are rounded to the nearest; float means leave NaN and
// infinite samples out (a block of nothing else is NaN). False for a code
// without samples to average, for big-endian rows of a code that is not an
// integer one, and for rows that cannot be read.
bool PrumerujBloky(const TUlozeniRadku& ulozeni, std::uint32_t sirka, std::uint32_t vyska, std::uint32_t cilSirka,
                   std::uint32_t cilVyska, FunkceRadku dejRadky, std::uint8_t* kam,
                   std::uint64_t bajtuPasu = kBajtuPasuBloku);

} // namespace kveldor
