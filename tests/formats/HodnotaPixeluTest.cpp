// The loupe's read-out per pixel-format code, in the file's own values.
#include "TestSupport.h"

#include "formats/HodnotaPixelu.h"
#include "formats/NacteniSouboru.h"
#include "formats/definice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>

namespace kveldor {
namespace {

// Copies the values' in-memory bytes in host order, which is the native sample layout TextHodnoty
// reads. For example, Bajty<std::uint16_t>({7, 65535}) gives four bytes, two per value.
template <typename T> std::vector<std::uint8_t> Bajty(std::initializer_list<T> hodnoty)
{
    std::vector<std::uint8_t> b(hodnoty.size() * sizeof(T));
    std::memcpy(b.data(), hodnoty.begin(), b.size());
    return b;
}

// `kod` picks the sample layout and `pixel` picks which sample (or which RGB triple) to read.
// `mapa` is the value pair applied to stored samples, and `text` is the exact read-out expected.
struct Pripad {
    std::string popis;
    std::uint32_t kod;
    std::vector<std::uint8_t> data;
    std::uint64_t pixel;
    HodnotySouboru mapa;
    std::string text;
};

class TextHodnotyKodu : public ::testing::TestWithParam<Pripad> {};

TEST_P(TextHodnotyKodu, PodleKodu)
{
    const Pripad& p = GetParam();
    // TextHodnoty gets only a raw pointer, so the code and the pixel index alone decide where and
    // how many bytes are read.
    EXPECT_EQ(TextHodnoty(p.data.data(), p.kod, p.pixel, p.mapa), p.text);
}

// In the rows, colour codes hold interleaved triples: code 9 at pixel 1 reads elements 3..5,
// giving 4000000000, 5, 6. An empty `mapa` leaves stored values as they are. Rows with a pair
// expect stored × first + second: 3.0 × 0.5 − 2.5 = −1.0, and 8589934592 × 0.25 − 10 = 2147483638.
// Grey floats print ten decimals and colour floats six.
INSTANTIATE_TEST_SUITE_P(
    Kody, TextHodnotyKodu,
    ::testing::Values(
        Pripad{"code 0", kU8Sedy, Bajty<std::uint8_t>({1, 200}), 1, {}, "200"},
        Pripad{"code 2 signed byte", kS8Sedy, Bajty<std::uint8_t>({0, 5}), 1, {1, -128}, "-123"},
        Pripad{"code 3", kU16Sedy, Bajty<std::uint16_t>({7, 65535}), 1, {}, "65535"},
        Pripad{"code 3 BZERO 1000", kU16Sedy, Bajty<std::uint16_t>({0}), 0, {1, 1000.0 - 32768}, "-31768"},
        Pripad{"code 5 signed word", kS16Sedy, Bajty<std::uint16_t>({32772}), 0, {1, -32768}, "4"},
        Pripad{"code 6 colour", kS16Barva, Bajty<std::uint16_t>({0, 32768, 65535}), 0, {1, -32768},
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

// For code 15 the double for pixel 1 sits at byte 10. The two bytes after it keep the 0xEE filler,
// and the read-out must still be exactly −2.5.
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
    // The expected values come from the raw bytes, independently of the loader tested below.
    const auto bajty = test::CtiSoubor(test::SdilenaData("fits/checksum.fits"));
    std::size_t data = 0; // the block after the END card
    // Steps through 80-byte header cards until the one starting with "END" padded to eight
    // characters.
    while (data + 80 <= bajty.size() && std::string(bajty.begin() + data, bajty.begin() + data + 8) != "END     ")
        data += 80;
    // The data starts at the next 2880-byte boundary after the block holding END. For example, END
    // at byte 2800 gives 2800 / 2880 = 0, so the data starts at 2880.
    data = (data / 2880 + 1) * 2880;
    // The 30 × 40 pixels at two bytes each need 2400 bytes after that boundary.
    ASSERT_LE(data + 2400, bajty.size());
    NactenySoubor soubor;
    NactiSoubor(test::SdilenaData("fits/checksum.fits").string(), {}, soubor);
    ASSERT_EQ(soubor.obraz.Stav, kNacteno);
    ASSERT_EQ(soubor.obraz.TypDat, std::uint32_t(kS16Sedy));
    // Both extremes start outside the 16-bit range, so the first pixel replaces each of them.
    int nejmensi = 1 << 20, nejvetsi = -(1 << 20);
    for (std::uint64_t i = 0; i < 30 * 40; ++i) {
        // The high byte comes first. The cast to int16 restores the sign of the big-endian word.
        const int v = std::int16_t(bajty[data + 2 * i] << 8 | bajty[data + 2 * i + 1]);
        nejmensi = std::min(nejmensi, v);
        nejvetsi = std::max(nejvetsi, v);
        // The loaded samples and their Hodnoty must give the file's integer exactly as decimal
        // text.
        ASSERT_EQ(TextHodnoty(soubor.obraz.Data.data(), soubor.obraz.TypDat, i, soubor.obraz.Hodnoty),
                  std::to_string(v))
            << "pixel " << i;
    }
    EXPECT_EQ(nejmensi, 4);
    EXPECT_EQ(nejvetsi, 342);
}

// The numbers of a read-out: one, or R, G and B.
std::vector<double> Cisla(std::string text)
{
    // Replaces the first "R = ", "G = " and "B = " with spaces so the stream then reads only
    // numbers. For example, "R = 1 G = 2 B = 3" gives {1, 2, 3}. Reading stops at the first token
    // that is not a number.
    for (const char* popisek : {"R = ", "G = ", "B = "})
        if (const auto k = text.find(popisek); k != std::string::npos) text.replace(k, 4, " ");
    std::istringstream vstup(text);
    std::vector<double> cisla;
    for (double v; vstup >> v;) cisla.push_back(v);
    return cisla;
}

// `kveldor-cli pixel` shows what astropy reads with BZERO and BSCALE applied,
// for the codes held shifted (2..6) and those rescaled onto the 32-bit scale
// (10, 11, 12, 14): whole values exactly, fractions within single precision
// of the rescaled range.
TEST(PixelCli, HodnotySouboruJakoAstropy)
{
    // astropy in Python is the reference that every value below is compared against.
    KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"numpy", "astropy"}), "numpy and astropy are not installed");
    // `rovin` 0 writes a 2-D image and 3 writes three colour planes. `karty` are extra header
    // cards such as BZERO and BSCALE.
    struct Fixture {
        const char* jmeno;
        int bitpix;
        std::uint32_t rovin;
        std::vector<std::pair<const char*, const char*>> karty;
    };
    const std::vector<Fixture> fixtures{
        {"s8.fits", 8, 0, {{"BZERO", "-128"}}},
        {"u16plus1000.fits", 16, 0, {{"BZERO", "1000"}}},
        {"u16rgbplus1000.fits", 16, 3, {{"BZERO", "1000"}}},
        {"s16.fits", 16, 0, {}},
        {"s16rgb.fits", 16, 3, {}},
        {"s16half.fits", 16, 0, {{"BSCALE", "0.5"}, {"BZERO", "-3"}}},
        {"s32scaled.fits", 32, 0, {{"BSCALE", "2"}, {"BZERO", "10"}}},
        {"f32.fits", -32, 0, {{"BSCALE", "3"}, {"BZERO", "2"}}},
        {"f32rgb.fits", -32, 3, {}},
        {"s64.fits", 64, 0, {{"BZERO", "5"}}},
        {"f64.fits", -64, 0, {{"BSCALE", "0.25"}}},
    };
    constexpr std::uint32_t sirka = 5, vyska = 4;
    test::DocasnaSlozka slozka;
    std::string prikaz = test::Uvozovky(test::Python()) + " " + test::Uvozovky(test::SkriptTestu("pixel_fits.py"));
    std::vector<std::vector<std::string>> dotazy;
    for (const Fixture& f : fixtures) {
        // 5 × 4 gives 20 samples for a grey frame and 60 for a colour one.
        std::vector<double> v(std::size_t(sirka) * vyska * std::max(1u, f.rovin));
        // Spreads samples over −1000..1000: i = 0 gives −1000, and i = 1 gives 7919 % 2001 − 1000
        // = 916.
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = double(std::int64_t(i * 7919 % 2001) - 1000);
        const auto data = [&]() -> std::vector<std::uint8_t> {
            switch (f.bitpix) {
            case 8: {
                std::vector<std::uint8_t> bajty;
                // BITPIX 8 stores unsigned bytes, so only the low eight bits of the
                // two's-complement value are kept. For example, −1000 becomes 24.
                for (double x : v) bajty.push_back(std::uint8_t(std::int64_t(x) & 0xFF));
                return bajty;
            }
            case 16: return test::BigEndian(std::vector<std::int16_t>(v.begin(), v.end()));
            case 32: return test::BigEndian(std::vector<std::int32_t>(v.begin(), v.end()));
            case 64: return test::BigEndian(std::vector<std::int64_t>(v.begin(), v.end()));
            case -32: {
                std::vector<float> f32;
                // Dividing by 7 gives fractional samples, so the float codes are checked away from
                // whole numbers.
                for (double x : v) f32.push_back(float(x / 7));
                return test::BigEndian(f32);
            }
            // Reached only by BITPIX −64 among the fixtures.
            default: {
                std::vector<double> f64;
                for (double x : v) f64.push_back(x / 7);
                return test::BigEndian(f64);
            }
            }
        }();
        test::FitsFixture fits = test::FitsFixture::Obraz(f.bitpix, sirka, vyska, f.rovin);
        for (auto [klic, hodnota] : f.karty) fits.Karta(klic, hodnota);
        fits.Data(data).Zapis(slozka / f.jmeno);
        // Each file is queried at both corners and at the interior point (2, 1).
        for (auto [x, y] : {std::pair{0u, 0u}, std::pair{sirka - 1, vyska - 1}, std::pair{2u, 1u}}) {
            dotazy.push_back({(slozka / f.jmeno).string(), std::to_string(x), std::to_string(y)});
            // All queries go to one Python run. The loop below takes one line of its output per
            // query, in the same order.
            prikaz += " " + test::Uvozovky(dotazy.back()[0]) + " " + dotazy.back()[1] + " " + dotazy.back()[2];
        }
    }
    const auto python = test::Spust(prikaz);
    ASSERT_EQ(python.kod, 0) << python.vystup;
    std::istringstream ocekavane(python.vystup);
    for (const auto& dotaz : dotazy) {
        std::string radek;
        ASSERT_TRUE(std::getline(ocekavane, radek));
        const std::vector<double> astropy = Cisla(radek);
        const auto nase = test::SpustCli({"pixel", dotaz[0], dotaz[1], dotaz[2]});
        ASSERT_EQ(nase.kod, 0) << dotaz[0];
        const std::vector<double> cisla = Cisla(nase.vystup);
        ASSERT_EQ(cisla.size(), astropy.size()) << dotaz[0] << ": " << nase.vystup;
        // A read-out without a decimal point is an integer and must match astropy exactly. Any
        // other read-out may differ by 2e-4.
        const bool cele = nase.vystup.find('.') == std::string::npos;
        for (std::size_t k = 0; k < cisla.size(); ++k)
            EXPECT_NEAR(cisla[k], astropy[k], cele ? 0.0 : 2e-4)
                << dotaz[0] << " (" << dotaz[1] << ", " << dotaz[2] << "): " << nase.vystup;
    }
}

// A float frame holding a NaN block, +inf and -inf among finite samples, as
// a calibrated or stacked frame does: the read-out names them (memory holds
// them as the lowest sample), finite neighbours keep their values, for
// single and double precision, grey and colour, through `kveldor-cli pixel`.
TEST(PixelCli, NeKonecneHodnotyPojmenovane)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    constexpr std::uint32_t sirka = 40, vyska = 30;
    struct Fixture {
        const char* jmeno;
        int bitpix;
        std::uint32_t rovin;
    };
    struct Dotaz {
        std::uint32_t x, y;
        std::string sedy;  // the read-out of a grey frame
        std::string barva; // the read-out of a colour frame (the plane G holds -inf there)
    };
    const std::vector<Fixture> fixtures{{"f32.fits", -32, 0}, {"f64.fits", -64, 0}, {"f32rgb.fits", -32, 3}};
    const std::vector<Dotaz> dotazy{
        {15, 15, "NaN", "R = NaN G = NaN B = NaN"},
        {11, 12, "NaN", "R = NaN G = NaN B = NaN"},
        {3, 2, "+inf", "R = +inf G = -inf B = 2.5"},
        {39, 29, "-inf", "R = -inf G = -inf B = 2.5"},
        {0, 0, "2.5", "R = 2.5 G = -inf B = 2.5"},
        {20, 20, "-4.4885", "R = -4.4885 G = -inf B = 2.5"},
    };
    test::DocasnaSlozka slozka;
    for (const Fixture& f : fixtures) {
        const std::uint32_t rovin = std::max(1u, f.rovin);
        // Every sample starts at 2.5, so only the positions set below differ.
        std::vector<double> v(std::size_t(sirka) * vyska * rovin, 2.5);
        const auto nastav = [&](std::uint32_t rovina, std::uint32_t x, std::uint32_t y, double hodnota) {
            // Planes are stored one after another. For example, plane 1 at (3, 2) is index (30 +
            // 2) × 40 + 3 = 1283.
            v[(std::size_t(rovina) * vyska + y) * sirka + x] = hodnota;
        };
        for (std::uint32_t r = 0; r < rovin; ++r) {
            for (std::uint32_t y = 10; y < 20; ++y)
                for (std::uint32_t x = 10; x < 20; ++x) nastav(r, x, y, nan);
            nastav(r, 3, 2, inf);
            nastav(r, 39, 29, -inf);
            nastav(r, 20, 20, -4.4885);
        }
        // In the colour frame, G is −inf everywhere outside the NaN block. B is set back to 2.5 at
        // the three special points, so the expected B is 2.5 at every query outside the block.
        if (rovin == 3) {
            for (std::uint32_t y = 0; y < vyska; ++y)
                for (std::uint32_t x = 0; x < sirka; ++x)
                    if (!(x >= 10 && x < 20 && y >= 10 && y < 20)) nastav(1, x, y, -inf);
            nastav(2, 3, 2, 2.5);
            nastav(2, 39, 29, 2.5);
            nastav(2, 20, 20, 2.5);
        }
        // The conversion to float keeps NaN and both infinities, so the single-precision files
        // hold the same special samples.
        const auto data = f.bitpix == -32 ? test::BigEndian(std::vector<float>(v.begin(), v.end())) : test::BigEndian(v);
        test::FitsFixture::Obraz(f.bitpix, sirka, vyska, f.rovin).Data(data).Zapis(slozka / f.jmeno);
        for (const Dotaz& d : dotazy) {
            const auto vystup =
                test::SpustCli({"pixel", (slozka / f.jmeno).string(), std::to_string(d.x), std::to_string(d.y)});
            ASSERT_EQ(vystup.kod, 0) << f.jmeno;
            // Names exactly; numbers within the rescaled range's single precision.
            std::istringstream nase(vystup.vystup), ocekavane(rovin == 3 ? d.barva : d.sedy);
            std::string slovo, ocekavaneSlovo;
            while (ocekavane >> ocekavaneSlovo) {
                ASSERT_TRUE(nase >> slovo) << vystup.vystup;
                // Words with a decimal point, such as "2.5" and "-4.4885", are numbers. Every
                // other word, such as "NaN", "+inf", "R" or "=", must match exactly.
                const bool cislo = ocekavaneSlovo.find('.') != std::string::npos;
                if (cislo)
                    EXPECT_NEAR(std::stod(slovo), std::stod(ocekavaneSlovo), 1e-3) << f.jmeno << ": " << vystup.vystup;
                else
                    EXPECT_EQ(slovo, ocekavaneSlovo) << f.jmeno << " (" << d.x << ", " << d.y << ")";
            }
            // The read-out must not have more words than expected.
            EXPECT_FALSE(nase >> slovo) << vystup.vystup;
        }
    }
}

} // namespace
} // namespace kveldor
