// Samples as held in memory after a load: the layout of each pixel-format
// code, the interleaving of colour planes and the float rescale.
#include "TestSupport.h"
#include "formats/FitsReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace kveldor {
namespace {

using test::BigEndian;
using test::DocasnaSlozka;
using test::FitsFixture;

// Writes the fixture to d.fits in a fresh temporary folder and loads it with NactiFits, so each
// call starts from an empty TVysledekNacteni; the optional table pointer is handed straight
// through.
TVysledekNacteni Nacti(const FitsFixture& f, TabulkaHlavicky* tabulka = nullptr)
{
    DocasnaSlozka slozka;
    const auto cesta = slozka / "d.fits";
    f.Zapis(cesta);
    TVysledekNacteni v;
    NactiFits(v, cesta.string(), nullptr, tabulka);
    return v;
}

// Copies the raw bytes of Data into host-order values of T; memcpy avoids alignment and aliasing
// trouble, and the integer division drops any tail bytes too few for one T, e.g. 6 bytes read as
// uint16 give 3 values.
template <typename T> std::vector<T> Vzorky(const TVysledekNacteni& v)
{
    std::vector<T> hodnoty(v.Data.size() / sizeof(T));
    std::memcpy(hodnoty.data(), v.Data.data(), hodnoty.size() * sizeof(T));
    return hodnoty;
}

// Image fixture with its data already attached; rovin 0 writes no third axis.
FitsFixture Obraz(int bitpix, std::uint64_t sirka, std::uint64_t vyska, std::vector<std::uint8_t> data,
                  std::uint64_t rovin = 0)
{
    return FitsFixture::Obraz(bitpix, sirka, vyska, rovin).Data(std::move(data));
}

TEST(FitsData, OsmibitoveBajtyBezZmeny)
{
    // 8-bit samples stay byte for byte as stored whether BZERO is 0 (code 0) or -128 (code 2);
    // only the type code tells them apart.
    const std::vector<std::uint8_t> bajty{0, 1, 255, 128};
    for (const char* bzero : {"0", "-128"}) {
        const auto v = Nacti(Obraz(8, 2, 2, bajty).Karta("BZERO", bzero));
        ASSERT_EQ(v.Stav, kNacteno);
        EXPECT_EQ(v.TypDat, std::string(bzero) == "0" ? 0u : 2u);
        EXPECT_EQ(Vzorky<std::uint8_t>(v), bajty);
    }
}

TEST(FitsData, SestnactibitoveMajiInvertovanyHorniBit)
{
    // Stored signed values come back as uint16 with the top bit flipped: -1 is 0xFFFF, flipped to
    // 0x7FFF = 32767, and 0 becomes 32768.
    const auto data = BigEndian<std::int16_t>({-32768, -1, 0, 32767});
    const std::vector<std::uint16_t> ocekavane{0, 32767, 32768, 65535};
    // BZERO 1000 yields the same memory as 32768; only 0 keeps code 5, every other value gives
    // code 3.
    for (const char* bzero : {"0", "32768", "1000"}) {
        const auto v = Nacti(Obraz(16, 4, 1, data).Karta("BZERO", bzero));
        ASSERT_EQ(v.Stav, kNacteno);
        EXPECT_EQ(v.TypDat, std::string(bzero) == "0" ? 5u : 3u);
        EXPECT_EQ(v.TridaDat, 1);
        EXPECT_EQ(v.PocetPrvku, 4u);
        EXPECT_EQ(Vzorky<std::uint16_t>(v), ocekavane) << "BZERO " << bzero;
    }
}

TEST(FitsData, DvaatricetibitoveCelociselne)
{
    const auto data = BigEndian<std::int32_t>({std::numeric_limits<std::int32_t>::min(), 0, 7,
                                               std::numeric_limits<std::int32_t>::max()});
    // With BZERO 2^31 the samples are shifted into unsigned range (code 7): min goes to 0 and 7 to
    // 2147483655.
    const auto bezZnamenka = Nacti(Obraz(32, 2, 2, data).Karta("BZERO", "2147483648"));
    ASSERT_EQ(bezZnamenka.TypDat, 7u);
    EXPECT_EQ(Vzorky<std::uint32_t>(bezZnamenka),
              (std::vector<std::uint32_t>{0, 2147483648u, 2147483655u, 4294967295u}));
    // Without BZERO the values stay signed as stored, code 8.
    const auto seZnamenkem = Nacti(Obraz(32, 2, 2, data));
    ASSERT_EQ(seZnamenkem.TypDat, 8u);
    EXPECT_EQ(Vzorky<std::int32_t>(seZnamenkem),
              (std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min(), 0, 7,
                                         std::numeric_limits<std::int32_t>::max()}));
}

// Planes are stored one after another but loaded interleaved pixel by pixel, R G B then R G B.
TEST(FitsData, BarevneRovinySeProkladajiRgb)
{
    // Planes R = {1, 2}, G = {3, 4}, B = {5, 6} of a 2 x 1 image.
    const auto v8 = Nacti(Obraz(8, 2, 1, {1, 2, 3, 4, 5, 6}, 3));
    ASSERT_EQ(v8.TypDat, 1u);
    EXPECT_EQ(Vzorky<std::uint8_t>(v8), (std::vector<std::uint8_t>{1, 3, 5, 2, 4, 6}));

    const auto v16 = Nacti(Obraz(16, 2, 1, BigEndian<std::int16_t>({1, 2, 3, 4, 5, 6}), 3).Karta("BZERO", "32768"));
    ASSERT_EQ(v16.TypDat, 4u);
    // PocetPrvku counts pixels, 2 here, not the 6 samples.
    EXPECT_EQ(v16.PocetPrvku, 2u);
    EXPECT_EQ(Vzorky<std::uint16_t>(v16), (std::vector<std::uint16_t>{32769, 32771, 32773, 32770, 32772, 32774}));

    const auto v32 = Nacti(Obraz(32, 2, 1, BigEndian<std::int32_t>({1, 2, 3, 4, 5, 6}), 3).Karta("BZERO", "2147483648"));
    ASSERT_EQ(v32.TypDat, 9u);
    // Index 1 is the G sample of the first pixel, 3 shifted by 2^31.
    EXPECT_EQ(Vzorky<std::uint32_t>(v32)[1], 2147483651u);

    const auto vf = Nacti(Obraz(-32, 2, 1, BigEndian<float>({1, 2, 3, 4, 5, 6}), 3));
    ASSERT_EQ(vf.TypDat, 11u);
    // The largest sample, 6, is scaled to 2^32, so each value is multiplied by floor(2^32 / 6) =
    // 715827882.
    const double faktor = std::floor(4294967296.0 / 6);
    EXPECT_EQ(Vzorky<float>(vf), (std::vector<float>{float(1 * faktor), float(3 * faktor), float(5 * faktor),
                                                      float(2 * faktor), float(4 * faktor), float(6 * faktor)}));
}

TEST(FitsData, CtyriRovinyCtePrvniRovinu)
{
    // Four planes and 259 planes are both read as grey code 3; only the first plane's four samples
    // are kept and the 9s of the later planes never appear.
    for (int rovin : {4, 259}) {
        std::vector<std::int16_t> hodnoty(4 * rovin, 9);
        hodnoty[0] = 1, hodnoty[1] = 2, hodnoty[2] = 3, hodnoty[3] = 4;
        const auto v = Nacti(Obraz(16, 2, 2, BigEndian(hodnoty), rovin).Karta("BZERO", "32768"));
        ASSERT_EQ(v.Stav, kNacteno);
        EXPECT_EQ(v.TypDat, 3u) << rovin;
        EXPECT_EQ(Vzorky<std::uint16_t>(v), (std::vector<std::uint16_t>{32769, 32770, 32771, 32772})) << rovin;
    }
}

// One rescale case: a fixture, its expected type code and the expected samples widened to double.
struct PripadPreskalovani {
    const char* popis;
    FitsFixture fixture;
    std::uint32_t kod;
    std::vector<double> ocekavane;
};

// Widens the samples to double by type code; any other code gives an empty vector, which then
// fails the comparison.
std::vector<double> Nactene(const TVysledekNacteni& v)
{
    std::vector<double> hodnoty;
    if (v.TypDat == kF32Sedy || v.TypDat == kF32Barva)
        for (float x : Vzorky<float>(v)) hodnoty.push_back(x);
    else if (v.TypDat == kF64Sedy)
        for (double x : Vzorky<double>(v)) hodnoty.push_back(x);
    else if (v.TypDat == kS64Sedy)
        for (std::int64_t x : Vzorky<std::int64_t>(v)) hodnoty.push_back(double(x));
    return hodnoty;
}

TEST(FitsData, PreskalovaniNaRozsah32Bitu)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const double f3 = std::floor(4294967296.0 / 3);
    // The largest value is scaled to 2^32 by floor(2^32 / max): {0.5, 1, 2, 4} uses 2^30, so 0.5
    // gives 536870912. A negative minimum first shifts everything up to 0: {-2, -1, 0, 2} becomes
    // {0, 1, 2, 4}. NaN and infinity take the lowest finite value, 1 in {nan, 1, 3, inf}. BSCALE
    // applies before scaling: 16-bit {1, 3} times 2 is {2, 6}, times 715827882 gives 1431655764
    // and 4294967292.
    const std::vector<PripadPreskalovani> pripady{
        {"positive floats", Obraz(-32, 4, 1, BigEndian<float>({0.5f, 1, 2, 4})), 10, {536870912.0, 1073741824.0, 2147483648.0, 4294967296.0}},
        {"negative floats shift to 0", Obraz(-32, 4, 1, BigEndian<float>({-2, -1, 0, 2})), 10, {0, 1073741824.0, 2147483648.0, 4294967296.0}},
        {"all negative", Obraz(-32, 2, 1, BigEndian<float>({-3, -1})), 10, {0, 4294967296.0}},
        {"NaN and infinity become the lowest", Obraz(-32, 4, 1, BigEndian<float>({nan, 1, 3, inf})), 10, {float(f3), float(f3), float(3 * f3), float(f3)}},
        {"all NaN", Obraz(-32, 2, 1, BigEndian<float>({nan, nan})), 10, {0, 0}},
        {"all zero keeps factor 1", Obraz(-32, 2, 1, BigEndian<float>({0, 0})), 10, {0, 0}},
        {"above 2^32 scales down", Obraz(-32, 2, 1, BigEndian<float>({0, 1e10f})), 10, {0, 4294967296.0}},
        {"16-bit scaled by 0.5", Obraz(16, 2, 1, BigEndian<std::int16_t>({2, 4})).Karta("BSCALE", "0.5"), 10, {2147483648.0, 4294967296.0}},
        {"64-bit integers", Obraz(64, 2, 1, BigEndian<std::int64_t>({-5, 5})), 12, {0, 4294967290.0}},
        {"16-bit scaled by 2", Obraz(16, 2, 1, BigEndian<std::int16_t>({1, 3})).Karta("BSCALE", "2"), 12, {1431655764.0, 4294967292.0}},
        {"doubles", Obraz(-64, 2, 1, BigEndian<double>({0.25, 1.0})), 14, {1073741824.0, 4294967296.0}},
        {"double NaN", Obraz(-64, 3, 1, BigEndian<double>({std::nan(""), 1.0, 2.0})), 14, {2147483648.0, 2147483648.0, 4294967296.0}},
    };
    for (const auto& p : pripady) {
        const auto v = Nacti(p.fixture);
        ASSERT_EQ(v.Stav, kNacteno) << p.popis;
        EXPECT_EQ(v.TypDat, p.kod) << p.popis;
        // Every rescaled format reports data class 2.
        EXPECT_EQ(v.TridaDat, 2) << p.popis;
        EXPECT_EQ(Nactene(v), p.ocekavane) << p.popis;
    }
}

TEST(FitsData, NepodporovaneKodyKoncyStavem1)
{
    // A 64-bit image with BZERO 2^47 (code 13) and BITPIX 80 (code 15) both end with kPoskozeny,
    // and the latter leaves Data empty.
    const auto kod13 = Nacti(Obraz(64, 1, 1, BigEndian<std::int64_t>({1})).Karta("BZERO", "140737488355328"));
    EXPECT_EQ(kod13.Stav, kPoskozeny);
    const auto kod15 = Nacti(Obraz(80, 1, 1, std::vector<std::uint8_t>(10, 1)));
    EXPECT_EQ(kod15.Stav, kPoskozeny);
    EXPECT_TRUE(kod15.Data.empty());
}

TEST(FitsData, TabulkaHlavickyDostaneKartyBezEnd)
{
    // The stale row is replaced by the five cards the fixture writes plus OBJECT; END itself is
    // not a row.
    TabulkaHlavicky tabulka{{"stary", "radek"}};
    const auto v = Nacti(Obraz(8, 1, 1, {5}).Karta("OBJECT", "'M42'"), &tabulka);
    ASSERT_EQ(v.Stav, kNacteno);
    ASSERT_EQ(tabulka.size(), 6u);
    EXPECT_EQ(tabulka[0].Klic, "SIMPLE");
    EXPECT_EQ(tabulka[5].Klic, "OBJECT");
    EXPECT_EQ(tabulka[5].Hodnota, "'M42'");
}

// Loading a smaller file into the same result keeps the block pointer, and Data shrinks to the new
// 4 bytes; 5 with the top bit flipped reads 32773.
TEST(FitsData, VyrovnavaciPametSeZnovuPouzije)
{
    DocasnaSlozka slozka;
    Obraz(16, 4, 1, BigEndian<std::int16_t>({1, 2, 3, 4})).Zapis(slozka / "a.fits");
    Obraz(16, 2, 1, BigEndian<std::int16_t>({5, 6})).Zapis(slozka / "b.fits");
    TVysledekNacteni v;
    NactiFits(v, (slozka / "a.fits").string(), nullptr, nullptr);
    const std::uint8_t* blok = v.Data.data();
    NactiFits(v, (slozka / "b.fits").string(), nullptr, nullptr);
    ASSERT_EQ(v.Stav, kNacteno);
    EXPECT_EQ(v.Data.data(), blok);
    EXPECT_EQ(v.Data.size(), 4u);
    EXPECT_EQ(Vzorky<std::uint16_t>(v), (std::vector<std::uint16_t>{32773, 32774}));
}

} // namespace
} // namespace kveldor
