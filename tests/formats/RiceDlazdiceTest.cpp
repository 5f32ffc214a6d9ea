// The Rice decoder of tile-compressed images against cfitsio's encoder:
// blocks of equal pixels, blocks stored raw and coded blocks with short and
// very long runs of zero bits, in a tile that is no whole number of blocks,
// for every pixel width; a stream cut short is refused.
#include "formats/RiceDlazdice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

extern "C" {
int fits_rcomp(int a[], int nx, unsigned char* c, int clen, int nblock);
int fits_rcomp_short(short a[], int nx, unsigned char* c, int clen, int nblock);
int fits_rcomp_byte(signed char a[], int nx, unsigned char* c, int clen, int nblock);
}

namespace kveldor {
namespace {

constexpr int kBlok = 32;

template <typename S> int Zakoduj(std::vector<S>& hodnoty, std::vector<std::uint8_t>& proud)
{
    proud.assign(hodnoty.size() * sizeof(S) * 2 + 64, 0);
    const int n = static_cast<int>(hodnoty.size()), delka = static_cast<int>(proud.size());
    if constexpr (sizeof(S) == 1) return fits_rcomp_byte(hodnoty.data(), n, proud.data(), delka, kBlok);
    else if constexpr (sizeof(S) == 2) return fits_rcomp_short(hodnoty.data(), n, proud.data(), delka, kBlok);
    else return fits_rcomp(hodnoty.data(), n, proud.data(), delka, kBlok);
}

template <typename S, typename U> void OverSirku(std::uint32_t maska)
{
    // 1000 pixels: 31 whole blocks and one of 8.
    std::vector<S> hodnoty(1000);
    std::mt19937 nahoda(7);
    for (std::size_t i = 0; i < hodnoty.size(); ++i) {
        std::int64_t v = 100;                                            // equal pixels
        if (i >= 300) v = 100 + static_cast<std::int64_t>(nahoda() % 5); // small differences
        if (i == 500) v = std::int64_t(1) << (sizeof(S) * 8 - 2);        // a jump: a long run of zero bits
        if (i >= 700) v = static_cast<std::int64_t>(nahoda());           // noise: blocks stored raw
        hodnoty[i] = static_cast<S>(v);
    }
    std::vector<std::uint8_t> proud;
    const int delka = Zakoduj(hodnoty, proud);
    ASSERT_GT(delka, 0);
    std::vector<U> vysledek(hodnoty.size());
    ASSERT_TRUE(RozbalRice(proud.data(), static_cast<std::size_t>(delka), sizeof(U), kBlok, vysledek.data(),
                           vysledek.size(), maska));
    for (std::size_t i = 0; i < hodnoty.size(); ++i)
        ASSERT_EQ(vysledek[i], static_cast<U>(static_cast<U>(hodnoty[i]) ^ maska)) << sizeof(U) << " " << i;
    for (const std::size_t zkraceno : {static_cast<std::size_t>(delka) / 2, std::size_t(sizeof(U)), std::size_t(0)})
        EXPECT_FALSE(RozbalRice(proud.data(), zkraceno, sizeof(U), kBlok, vysledek.data(), vysledek.size(), maska))
            << sizeof(U) << " " << zkraceno;
}

TEST(RiceDlazdice, DekodujeCoCfitsioZakodoval)
{
    OverSirku<signed char, std::uint8_t>(0);
    OverSirku<short, std::uint16_t>(0x8000);
    OverSirku<int, std::uint32_t>(0x80000000u);
}

// cfitsio's encoder keeps the runs of zero bits under about 64; a longer
// one (a valid stream all the same) crosses refills of the reservoir.
TEST(RiceDlazdice, DlouhyBehNul)
{
    // 8-bit: the first pixel 0, fs code 1 (fs = 0), then the value 100 as
    // 100 zero bits and a one-bit: +50.
    const std::string bity = std::string("00000000") + "001" + std::string(100, '0') + "1";
    std::vector<std::uint8_t> proud((bity.size() + 7) / 8);
    for (std::size_t i = 0; i < bity.size(); ++i)
        if (bity[i] == '1') proud[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    std::uint8_t pixel = 0;
    ASSERT_TRUE(RozbalRice(proud.data(), proud.size(), 1, kBlok, &pixel, 1, 0));
    EXPECT_EQ(pixel, 50);
    EXPECT_FALSE(RozbalRice(proud.data(), proud.size() - 1, 1, kBlok, &pixel, 1, 0));
}

} // namespace
} // namespace kveldor
