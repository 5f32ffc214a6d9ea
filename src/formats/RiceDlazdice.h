// The Rice decoder of tile-compressed FITS images (RICE_1): one tile's
// stream into the tile's pixels, for 1, 2 and 4 bytes per pixel.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kveldor {

// Decodes `pixelu` pixels of `bajtuPixelu` bytes (BYTEPIX) in blocks of
// `blok` (BLOCKSIZE) from the `bajtu` bytes at `vstup` into `cil`, each
// pixel XOR `maska` (the sign bit inverted for the unsigned layouts). False
// when the stream ends before the tile does, has bytes left after the
// tile's last bits (a coder stores no more) or is otherwise damaged; it
// never reads outside the stream nor writes outside the tile.
bool RozbalRice(const std::uint8_t* vstup, std::size_t bajtu, unsigned bajtuPixelu, unsigned blok, void* cil,
                std::size_t pixelu, std::uint32_t maska);

} // namespace kveldor
