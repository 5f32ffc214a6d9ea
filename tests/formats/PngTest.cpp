/*
 * Encodes random opaque pictures with KodujPng, then decodes them with libpng's simplified reader
 * to check that each pixel and the picture's size come back. The input words are handed to the
 * encoder as bytes, and the read-back uses BGRA into words of the same type, so whole vectors are
 * compared. A grey picture must decode as a PNG without the colour flag, and a zero-size picture
 * must produce nothing.
 */
#include "formats/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <vector>

namespace kveldor {
namespace {

struct PripadPng {
    const char* nazev;
    std::uint32_t sirka, vyska;
    bool barevny;
};

// Pictures encoded by us and decoded by libpng give back every pixel, in
// one channel when the picture is grey and in three when it is not.
class Png : public testing::TestWithParam<PripadPng> {};

TEST_P(Png, LibpngCteKazdyPixel)
{
    const PripadPng p = GetParam();
    // The seed depends only on the size, so each case gets the same pixels on every run.
    std::mt19937 nahoda(p.sirka * 7 + p.vyska);
    std::vector<std::uint32_t> pixely(std::size_t(p.sirka) * p.vyska);
    for (std::uint32_t& px : pixely) {
        const std::uint32_t s = nahoda() & 0xFF;
        // Alpha is always 0xFF. Grey pixels repeat one random byte in all three channels through s
        // × 0x010101.
        px = 0xFF000000u | (p.barevny ? nahoda() & 0xFFFFFF : s * 0x010101u);
    }
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(KodujPng(reinterpret_cast<const std::uint8_t*>(pixely.data()), p.sirka, p.vyska, png));

    png_image obraz{};
    obraz.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&obraz, png.data(), png.size())) << obraz.message;
    EXPECT_EQ(obraz.width, p.sirka);
    EXPECT_EQ(obraz.height, p.vyska);
    // Grey input must come out as a one-channel PNG, not as colour with equal channels.
    EXPECT_EQ(obraz.format & PNG_FORMAT_FLAG_COLOR, p.barevny ? PNG_FORMAT_FLAG_COLOR : 0u);
    obraz.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> precteno(pixely.size());
    ASSERT_TRUE(png_image_finish_read(&obraz, nullptr, precteno.data(), 0, nullptr)) << obraz.message;
    EXPECT_EQ(precteno, pixely);
}

INSTANTIATE_TEST_SUITE_P(Obrazky, Png,
                         testing::Values(PripadPng{"Sedy", 7, 5, false}, PripadPng{"Barevny", 5, 3, true},
                                         PripadPng{"JedenPixel", 1, 1, false},
                                         PripadPng{"SirokyBarevny", 3000, 2, true},
                                         PripadPng{"VelkySedy", 400, 266, false}),
                         [](const auto& info) { return std::string(info.param.nazev); });

TEST(PngPrazdny, NicNezakoduje)
{
    std::vector<std::uint8_t> png{1, 2};
    // A zero width must fail, and the output, which held two bytes before the call, must be left
    // empty.
    EXPECT_FALSE(KodujPng(nullptr, 0, 5, png));
    EXPECT_TRUE(png.empty());
}

} // namespace
} // namespace kveldor
