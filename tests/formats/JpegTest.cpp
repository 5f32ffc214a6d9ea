#include "formats/jpeg.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <vector>

namespace kveldor {
namespace {

// A smooth colour gradient encoded by libjpeg-turbo itself.
std::vector<std::uint8_t> Zakoduj(int sirka, int vyska)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < vyska; ++y)
        for (int x = 0; x < sirka; ++x) rgb.insert(rgb.end(), {std::uint8_t(x * 8), std::uint8_t(y * 8), 128});
    tjhandle koder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long delka = 0;
    const int vysledek = tjCompress2(koder, rgb.data(), sirka, 0, vyska, TJPF_RGB, &jpeg, &delka, TJSAMP_444, 100, 0);
    tjDestroy(koder);
    EXPECT_EQ(vysledek, 0);
    std::vector<std::uint8_t> bajty(jpeg, jpeg + delka);
    tjFree(jpeg);
    return bajty;
}

TEST(Jpeg, PlnaAZmensenaVelikost)
{
    const auto jpeg = Zakoduj(32, 16);
    SampleBuffer cil;
    DekodovanyJpeg popis;
    ASSERT_TRUE(DekodujJpeg(jpeg, cil, popis));
    EXPECT_EQ(popis.sirka, 32u);
    EXPECT_EQ(popis.vyska, 16u);
    ASSERT_EQ(cil.size(), 32u * 16 * 3);
    // Red first, rows top to bottom: pixel (x = 20, y = 10).
    const std::uint8_t* p = cil.data() + (10 * 32 + 20) * 3;
    EXPECT_NEAR(p[0], 160, 3);
    EXPECT_NEAR(p[1], 80, 3);
    EXPECT_NEAR(p[2], 128, 3);

    for (unsigned delitel : {2u, 4u, 8u}) {
        ASSERT_TRUE(DekodujJpeg(jpeg, cil, popis, delitel));
        EXPECT_EQ(popis.sirka, 32u / delitel);
        EXPECT_EQ(popis.vyska, 16u / delitel);
        EXPECT_EQ(cil.size(), std::size_t(popis.sirka) * popis.vyska * 3);
    }
    EXPECT_FALSE(DekodujJpeg(jpeg, cil, popis, 3));
}

TEST(Jpeg, PoskozenyProud)
{
    SampleBuffer cil;
    DekodovanyJpeg popis;
    EXPECT_FALSE(DekodujJpeg({}, cil, popis));
    const std::vector<std::uint8_t> smeti(500, 0x5a);
    EXPECT_FALSE(DekodujJpeg(smeti, cil, popis));
    EXPECT_FALSE(popis.chyba.empty());

    // Cut in the middle of the scan: decoded with the rest filled in.
    const auto jpeg = Zakoduj(64, 64);
    ASSERT_TRUE(DekodujJpeg(std::span(jpeg.data(), jpeg.size() / 2), cil, popis));
    EXPECT_EQ(popis.sirka, 64u);

    // A frame header that announces 60000 × 60000 pixels in a few hundred
    // bytes is refused before anything is allocated.
    auto obri = Zakoduj(8, 8);
    for (std::size_t i = 0; i + 8 < obri.size(); ++i) {
        if (obri[i] == 0xFF && obri[i + 1] == 0xC0) {
            obri[i + 5] = 0xEA, obri[i + 6] = 0x60, obri[i + 7] = 0xEA, obri[i + 8] = 0x60;
            break;
        }
    }
    SampleBuffer prazdny;
    EXPECT_FALSE(DekodujJpeg(obri, prazdny, popis));
    EXPECT_EQ(prazdny.capacity(), 0u);
    EXPECT_EQ(popis.sirka, 0u);
}

} // namespace
} // namespace kveldor
