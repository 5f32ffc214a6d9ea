// A 32-bit bitmap in the layout of the display: bytes blue, green, red and a
// fourth byte, rows from the top with no padding. The engine writes 0xFF into
// the fourth byte, so that the pixels are also a valid opaque RGB32 image.
#pragma once

#include "formats/SampleBuffer.h"

#include <cstdint>

namespace kveldor {

struct TBitmapa {
    std::uint32_t Sirka = 0;
    std::uint32_t Vyska = 0;
    SampleBuffer Pixely; // never zero-filled; kept across sizes that fit

    // Gives the bitmap w × h pixels (0 × 0 frees nothing but holds none);
    // false, and 0 × 0, when the memory cannot be had.
    bool NastavVelikost(std::uint32_t w, std::uint32_t h);
    bool Prazdna() const { return Sirka == 0 || Vyska == 0; }
    std::uint32_t* Radek(std::uint32_t y) { return Pixely.as<std::uint32_t>() + std::uint64_t(y) * Sirka; }
    const std::uint32_t* Radek(std::uint32_t y) const
    {
        return Pixely.as<std::uint32_t>() + std::uint64_t(y) * Sirka;
    }
};

constexpr std::uint32_t kNeprusvitna = 0xFF000000u;
constexpr std::uint32_t Pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return kNeprusvitna | (r << 16) | (g << 8) | b;
}

} // namespace kveldor
