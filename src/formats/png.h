// PNG encoding of display pictures, written in bulk (thumbnails, renders):
// one fixed filter and ISA-L's fastest deflate, which on noisy frames packs
// about as well as a deeper search at a fraction of its time.
#pragma once

#include <cstdint>
#include <vector>

namespace kveldor {

// Encodes sirka × vyska pixels of 4 bytes (blue, green, red, unused; rows
// without padding) into `png`: 8-bit grey when every pixel has red = green
// = blue, otherwise 8-bit RGB. False, with `png` empty, for an empty picture
// or when the memory cannot be had.
bool KodujPng(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska, std::vector<std::uint8_t>& png);

} // namespace kveldor
