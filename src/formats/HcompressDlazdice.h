// The H-compress decoder of tile-compressed FITS images (HCOMPRESS_1): the
// quadtree-coded bit planes of an H-transform, its inverse, smoothed when
// the file asks for it (SMOOTH) and its scale made it lossy. Tiles of 8 and
// 16-bit images are transformed in 32-bit integers, all others in 64-bit
// ones, as the coder made them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kveldor {

// Scratch space of one thread, reused from tile to tile.
struct PametHcompress {
    std::vector<std::int32_t> koeficienty32;
    std::vector<std::int64_t> koeficienty64;
    std::vector<std::uint8_t> ctverce;
};

// Decodes the stream of `bajtu` bytes at `vstup` into a tile of `radku`
// rows of `sloupcu` pixels. False when the stream announces another size,
// ends early or is otherwise damaged; it never reads outside the stream
// nor writes outside the tile.
bool RozbalHcompress(const std::uint8_t* vstup, std::size_t bajtu, std::size_t radku, std::size_t sloupcu,
                     bool siroke, bool vyhladit, std::int32_t* cil, PametHcompress& pamet);

} // namespace kveldor
