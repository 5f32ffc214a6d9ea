// The PLIO decoder of tile-compressed FITS images (PLIO_1): IRAF's line
// list of 16-bit instructions into the tile's integer pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kveldor {

// Decodes the `slov` words of the list at `seznam` into `pixelu` pixels.
// False when the list's own length is not the words given (the coder
// stores the list and nothing else) or an
// instruction needs a word beyond it; it never reads outside the list nor
// writes outside the tile.
bool RozbalPlio(const std::int16_t* seznam, std::size_t slov, std::int32_t* cil, std::size_t pixelu);

} // namespace kveldor
