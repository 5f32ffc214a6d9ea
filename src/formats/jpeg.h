// JPEG decoding to 8-bit RGB (red first, rows top to bottom), optionally
// scaled down while decoding, for RAW previews and their thumbnails; and
// encoding of display bitmaps for the exports.
#pragma once

#include "SampleBuffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kveldor {

struct DekodovanyJpeg {
    std::uint32_t sirka = 0;
    std::uint32_t vyska = 0;
    std::string chyba; // why the stream was refused
};

// Fills `cil` with sirka × vyska × 3 bytes. `delitel` (1, 2, 4 or 8) scales
// the picture down by that factor while decoding. False for a stream that
// cannot be decoded, or that announces more pixels than its bytes can hold.
bool DekodujJpeg(std::span<const std::uint8_t> jpeg, SampleBuffer& cil, DekodovanyJpeg& popis,
                 unsigned delitel = 1);

// The size a stream announces in its header; false when it has none.
bool RozmeryJpeg(std::span<const std::uint8_t> jpeg, std::uint32_t& sirka, std::uint32_t& vyska);
// The largest side a JPEG stream can state.
constexpr std::uint32_t kNejvetsiStranaJpeg = 65535;

// Encodes sirka × vyska pixels of 4 bytes (blue, green, red, unused; rows
// without padding) at `kvalita` (1..100) into `jpeg`, 4:2:0 with the
// accurate DCT. False, with `jpeg` empty, for an empty picture, a side over
// kNejvetsiStranaJpeg or a codec failure.
bool KodujJpeg(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska, int kvalita,
               std::vector<std::uint8_t>& jpeg);

} // namespace kveldor
