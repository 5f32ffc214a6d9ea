// The loupe's read-out per pixel-format code, in the file's own values.
#include "TestSupport.h"

#include "formats/HodnotaPixelu.h"
#include "formats/NacteniSouboru.h"
#include "formats/definice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kveldor {
namespace {

template <typename T> std::vector<std::uint8_t> Bajty(std::initializer_list<T> hodnoty)
{
    std::vector<std::uint8_t> b(hodnoty.size() * sizeof(T));
    std::memcpy(b.data(), hodnoty.begin(), b.size());
    return b;
}

struct Pripad {
    std::string popis;
    std::uint32_t kod;
    std::vector<std::uint8_t> data;
    std::uint64_t pixel;
    TMapaHodnot mapa;
    std::string text;
};

class TextHodnotyKodu : public ::testing::TestWithParam<Pripad> {};

TEST_P(TextHodnotyKodu, PodleKodu)
{
    const Pripad& p = GetParam();
    EXPECT_EQ(TextHodnoty(p.data.data(), p.kod, p.pixel, p.mapa), p.text);
}

INSTANTIATE_TEST_SUITE_P(
    Kody, TextHodnotyKodu,
    ::testing::Values(
        Pripad{"code 0", kU8Sedy, Bajty<std::uint8_t>({1, 200}), 1, {}, "200"},
        Pripad{"code 2 signed byte", kS8Sedy, Bajty<std::uint8_t>({0, 5}), 1, MapaHodnotKodu(kS8Sedy), "-123"},
        Pripad{"code 3", kU16Sedy, Bajty<std::uint16_t>({7, 65535}), 1, {}, "65535"},
        Pripad{"code 3 BZERO 1000", kU16Sedy, Bajty<std::uint16_t>({0}), 0, {1, 1000.0 - 32768}, "-31768"},
        Pripad{"code 5 signed word", kS16Sedy, Bajty<std::uint16_t>({32772}), 0, MapaHodnotKodu(kS16Sedy), "4"},
        Pripad{"code 6 colour", kS16Barva, Bajty<std::uint16_t>({0, 32768, 65535}), 0, MapaHodnotKodu(kS16Barva),
               "R = -32768 G = 0 B = 32767"},
        Pripad{"code 7", kU32Sedy, Bajty<std::uint32_t>({4294967295u}), 0, {}, "4294967295"},
        Pripad{"code 8", kS32Sedy, Bajty<std::int32_t>({-2147483647 - 1}), 0, {}, "-2147483648"},
        Pripad{"code 9", kU32Barva, Bajty<std::uint32_t>({1, 2, 3, 4000000000u, 5, 6}), 1, {},
               "R = 4000000000 G = 5 B = 6"},
        // Rescaled codes: stored / factor − offset.
        Pripad{"code 10 negative", kF32Sedy, Bajty<float>({0.0f, 3.0f}), 1, {0.5, -2.5}, "-1.0000000000"},
        Pripad{"code 11", kF32Barva, Bajty<float>({1.0f, 2.0f, 4.0f}), 0, {0.25, -1}, "R = -0.750000 G = -0.500000 B = 0.000000"},
        Pripad{"code 12 whole", kS64Sedy, Bajty<std::int64_t>({8589934592}), 0, {1.0 / 4, -10}, "2147483638"},
        Pripad{"code 13", kU64Sedy, Bajty<std::uint64_t>({18446744073709551615ull}), 0, {}, "18446744073709551615"},
        Pripad{"code 14", kF64Sedy, Bajty<double>({0.125}), 0, {}, "0.1250000000"},
        Pripad{"code 16", kRawDekodovany, Bajty<std::uint16_t>({1, 2, 3, 4, 5, 60000}), 1, {}, "R = 4 G = 5 B = 60000"},
        Pripad{"code 17", kRawNahled, Bajty<std::uint8_t>({9, 8, 7}), 0, {}, "R = 9 G = 8 B = 7"},
        Pripad{"code 18", kNeznamy, Bajty<std::uint8_t>({0}), 0, {}, "???"}),
    test::PodlePopisu());

TEST(TextHodnoty, KodPatnactCtePrvnichOsmBajtu)
{
    std::vector<std::uint8_t> slot(20, 0xEE);
    const double hodnota = -2.5;
    std::memcpy(slot.data() + 10, &hodnota, sizeof hodnota);
    EXPECT_EQ(TextHodnoty(slot.data(), kF80Sedy, 1, {}), "-2.5000000000");
}

// Every pixel of a real file written elsewhere: the read-out equals the
// big-endian word the file holds (BITPIX 16, no BZERO: values 4 .. 342).
TEST(TextHodnoty, ChecksumFitsVeSvychHodnotach)
{
    const auto bajty = test::CtiSoubor(test::SdilenaData("fits/checksum.fits"));
    std::size_t data = 0; // the block after the END card
    while (data + 80 <= bajty.size() && std::string(bajty.begin() + data, bajty.begin() + data + 8) != "END     ")
        data += 80;
    data = (data / 2880 + 1) * 2880;
    ASSERT_LE(data + 2400, bajty.size());
    NactenySoubor soubor;
    NactiSoubor(test::SdilenaData("fits/checksum.fits").string(), {}, soubor);
    ASSERT_EQ(soubor.obraz.Stav, kNacteno);
    ASSERT_EQ(soubor.obraz.TypDat, std::uint32_t(kS16Sedy));
    int nejmensi = 1 << 20, nejvetsi = -(1 << 20);
    for (std::uint64_t i = 0; i < 30 * 40; ++i) {
        const int v = std::int16_t(bajty[data + 2 * i] << 8 | bajty[data + 2 * i + 1]);
        nejmensi = std::min(nejmensi, v);
        nejvetsi = std::max(nejvetsi, v);
        ASSERT_EQ(TextHodnoty(soubor.obraz.Data.data(), soubor.obraz.TypDat, i, MapaHodnotKodu(soubor.obraz.TypDat)),
                  std::to_string(v))
            << "pixel " << i;
    }
    EXPECT_EQ(nejmensi, 4);
    EXPECT_EQ(nejvetsi, 342);
}

} // namespace
} // namespace kveldor
