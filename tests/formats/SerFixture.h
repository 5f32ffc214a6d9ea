// Builds SER files byte by byte: the 178-byte header, then the frames as
// given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kveldor::test {

// The defaults describe one 2 × 2 8-bit frame of ColorID 0. data is written as given and is not
// checked against the header, so a test can announce more or less than it stores.
struct SerFixture {
    std::int32_t colorId = 0;
    std::int32_t hloubka = 8;
    std::int32_t sirka = 2;
    std::int32_t vyska = 2;
    std::int32_t snimku = 1;
    std::int32_t littleEndian = 0;
    std::vector<std::uint8_t> data; // every frame as stored

    std::vector<std::uint8_t> Bajty() const
    {
        std::vector<std::uint8_t> b;
        auto text = [&b](const std::string& t, std::size_t delka) {
            std::string pole = t;
            pole.resize(delka, '\0');
            b.insert(b.end(), pole.begin(), pole.end());
        };
        // Writes the low bytes first; a negative value goes out in two's complement, so -5 becomes
        // FB followed by seven FF bytes.
        auto cislo = [&b](std::int64_t v, int bajtu) {
            for (int i = 0; i < bajtu; ++i) b.push_back(static_cast<std::uint8_t>(std::uint64_t(v) >> (8 * i)));
        };
        // 14 + 7 × 4 + 3 × 40 + 2 × 8 = 178 header bytes before the frames.
        text("LUCAM-RECORDER", 14);
        cislo(7, 4);
        cislo(colorId, 4);
        cislo(littleEndian, 4);
        cislo(sirka, 4);
        cislo(vyska, 4);
        cislo(hloubka, 4);
        cislo(snimku, 4);
        text("Observer Name", 40);
        text("ZWO ASI462MC", 40);
        text("C8 / 2000 mm", 40);
        cislo(638000000000000000, 8);
        cislo(-5, 8);
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

// Consecutive byte values 1, 2, 3, ... as sample data.
inline std::vector<std::uint8_t> Rada(std::size_t pocet, std::uint8_t od = 1)
{
    std::vector<std::uint8_t> v(pocet);
    // Values wrap modulo 256 past 255.
    for (std::size_t i = 0; i < pocet; ++i) v[i] = static_cast<std::uint8_t>(od + i);
    return v;
}

} // namespace kveldor::test
