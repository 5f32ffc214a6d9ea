#include "formats/exif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kveldor {
namespace {

struct PripadExpozice {
    const char* zlomek;
    const char* text;
};

class Expozice : public testing::TestWithParam<PripadExpozice> {};

TEST_P(Expozice, Formatovani)
{
    EXPECT_EQ(FormatujExpozici(GetParam().zlomek), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Zlomky, Expozice,
                         testing::Values(PripadExpozice{"1/250", "1/250 s"}, PripadExpozice{"10/1", "10 s"},
                                         PripadExpozice{"3/2", "1.5 s"}, PripadExpozice{"4/2", "2 s"},
                                         PripadExpozice{"3/1000", "1/333 s"}, PripadExpozice{"30/1", "30 s"},
                                         PripadExpozice{"1/3", "1/3 s"}, PripadExpozice{"1234/1000", "1.234 s"},
                                         // No time to compute: shown as they stand.
                                         PripadExpozice{"0/1", "0 s"}, PripadExpozice{"1/0", "1/0 s"},
                                         PripadExpozice{"abc", "abc s"}));

// A JPEG stream that holds only an EXIF segment: IFD0 with Orientation and
// a pointer to the EXIF group, which holds ExposureTime as a rational.
std::vector<std::uint8_t> JpegSExif(bool bigEndian, std::uint16_t orientace, std::uint32_t citatel,
                                    std::uint32_t jmenovatel)
{
    std::vector<std::uint8_t> tiff;
    auto u16 = [&](std::uint16_t v) {
        const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
        tiff.push_back(bigEndian ? b[1] : b[0]);
        tiff.push_back(bigEndian ? b[0] : b[1]);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(std::uint16_t(bigEndian ? v >> 16 : v));
        u16(std::uint16_t(bigEndian ? v : v >> 16));
    };
    auto polozka = [&](std::uint16_t tag, std::uint16_t typ, std::uint32_t pocet) {
        u16(tag);
        u16(typ);
        u32(pocet);
    };
    tiff = bigEndian ? std::vector<std::uint8_t>{'M', 'M'} : std::vector<std::uint8_t>{'I', 'I'};
    u16(42);
    u32(8);
    // IFD0 at 8: two entries, ends at 38.
    u16(2);
    polozka(0x0112, 3, 1); // Orientation, SHORT, left-justified in the value field
    u16(orientace);
    u16(0);
    polozka(0x8769, 4, 1); // the EXIF group's offset
    u32(38);
    u32(0);
    // EXIF group at 38: one entry, ends at 56, its rational at 56.
    u16(1);
    polozka(0x829A, 5, 1);
    u32(56);
    u32(0);
    u32(citatel);
    u32(jmenovatel);

    std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE1};
    const std::size_t delka = 2 + 6 + tiff.size();
    jpeg.push_back(std::uint8_t(delka >> 8));
    jpeg.push_back(std::uint8_t(delka));
    for (char c : std::string("Exif\0\0", 6)) jpeg.push_back(static_cast<std::uint8_t>(c));
    jpeg.insert(jpeg.end(), tiff.begin(), tiff.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

std::string Hodnota(const TabulkaHlavicky& tabulka, const std::string& klic)
{
    for (const RadekTabulky& r : tabulka)
        if (r.Klic == klic) return r.Hodnota;
    return "<none>";
}

class ExifPoradiBajtu : public testing::TestWithParam<bool> {};

// The orientation is read in the byte order of its block: a big-endian
// file must not read as 0.
TEST_P(ExifPoradiBajtu, OrientaceAExpozice)
{
    const std::pair<std::uint16_t, const char*> pripady[] = {{1, "Top-left"}, {6, "Right-top"}, {8, "Left-bottom"}};
    for (const auto& [orientace, text] : pripady) {
        const auto jpeg = JpegSExif(GetParam(), orientace, 1, 250);
        TabulkaHlavicky tabulka{{"stale", "row"}};
        std::uint8_t nalezena = 0;
        ASSERT_TRUE(CtiExif(jpeg, tabulka, nalezena));
        EXPECT_EQ(nalezena, orientace);
        EXPECT_EQ(Hodnota(tabulka, "Orientation"), text);
        // The group pointer is structure, not a tag of its own.
        ASSERT_EQ(tabulka.size(), 2u);
        EXPECT_EQ(tabulka[0].Klic, "Orientation");
        EXPECT_EQ(tabulka[1].Klic, "ExposureTime");
        EXPECT_EQ(tabulka[1].Hodnota, "1/250 s");
    }
}

INSTANTIATE_TEST_SUITE_P(BigALittleEndian, ExifPoradiBajtu, testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST(Exif, BezExifNicNemeni)
{
    TabulkaHlavicky tabulka{{"Klic", "Hodnota"}};
    std::uint8_t orientace = 0;
    const std::vector<std::uint8_t> bezExif{0xFF, 0xD8, 0xFF, 0xD9};
    EXPECT_FALSE(CtiExif(bezExif, tabulka, orientace));
    EXPECT_FALSE(CtiExif({}, tabulka, orientace));
    const std::vector<std::uint8_t> smeti(300, 0x41);
    EXPECT_FALSE(CtiExif(smeti, tabulka, orientace));
    ASSERT_EQ(tabulka.size(), 1u);
    EXPECT_EQ(tabulka[0].Klic, "Klic");
    EXPECT_EQ(orientace, 0);
}

TEST(Exif, PoskozenyBlokNespadne)
{
    const auto cely = JpegSExif(true, 6, 1, 250);
    // Every cut of the stream, and offsets pointing far outside it.
    for (std::size_t delka = 0; delka < cely.size(); ++delka) {
        TabulkaHlavicky tabulka;
        std::uint8_t orientace = 0;
        CtiExif(std::span(cely.data(), delka), tabulka, orientace);
    }
    auto zkazeny = cely;
    for (std::size_t i = 16; i + 4 < zkazeny.size(); i += 7) zkazeny[i] = 0xFF;
    TabulkaHlavicky tabulka;
    std::uint8_t orientace = 0;
    CtiExif(zkazeny, tabulka, orientace);
    SUCCEED();
}

} // namespace
} // namespace kveldor
