// Small FITS images for the window tests.
#pragma once

#include "TestSupport.h"

#include <filesystem>
#include <vector>

namespace kveldor::test {

// A 16-bit grey FITS image with a diagonal ramp.
inline void ZapisFits(const std::filesystem::path& cesta, int sirka, int vyska)
{
    std::vector<std::int16_t> vzorky(std::size_t(sirka) * std::size_t(vyska));
    for (int y = 0; y < vyska; ++y)
        for (int x = 0; x < sirka; ++x) vzorky[std::size_t(y) * std::size_t(sirka) + std::size_t(x)] = std::int16_t((x + y) * 20);
    FitsFixture::Obraz(16, std::uint64_t(sirka), std::uint64_t(vyska))
        .Karta("OBJECT", "'M31'")
        .Data(BigEndian(vzorky))
        .Zapis(cesta);
}

} // namespace kveldor::test
