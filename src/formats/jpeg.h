// JPEG decoding to 8-bit RGB (red first, rows top to bottom), optionally
// scaled down while decoding, for RAW previews and their thumbnails.
#pragma once

#include "SampleBuffer.h"

#include <cstdint>
#include <span>
#include <string>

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

} // namespace kveldor
