// Thumbnails in the engine: sizes and sampling, the conversion of every
// pixel-format code, both kinds of levels against the display mapping, how
// a frame's stars survive the reduction, and real files of other programs.
#include "../formats/SerFixture.h"
#include "KomprimovaneFits.h"
#include "ObrazekTestu.h"
#include "TestSupport.h"
#include "TestovaciVlakna.h"

#include "engine/AutomatickeRoztazeni.h"
#include "engine/BitmapaNahledu.h"
#include "engine/PrumerBloku.h"
#include "engine/Zobrazeni.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <tuple>

namespace kveldor::test {
namespace {

// Up to 800 on the long side an image is kept as it is; beyond that the long side becomes 400 and
// the short side is scaled and truncated, never below 1: 3000 × 2000 gives 2000 × 400 / 3000 =
// 266.7, so 266, and 4000 × 9 gives 0.9, raised to 1.
TEST(Nahledy, SizeKeepsSmallImagesAndGivesLargeOnes400OnTheLongSide)
{
    struct Pripad {
        std::uint32_t w, h;
        TRozmerNahledu ocekavany;
    };
    for (const Pripad& p : std::vector<Pripad>{{800, 600, {800, 600}},
                                               {801, 600, {400, 299}},
                                               {600, 801, {299, 400}},
                                               {3000, 2000, {400, 266}},
                                               {4000, 9, {400, 1}},
                                               {9, 4000, {1, 400}},
                                               {1000, 1000, {400, 400}},
                                               {1, 1, {1, 1}}})
        EXPECT_EQ(RozmerNahledu(p.w, p.h), p.ocekavany) << p.w << " x " << p.h;
}

// Red holds the column, green the row: each thumbnail sample is the mean of
// its block (7 or 8 columns and rows of 3000 × 2000), the blocks spread over
// the whole image up to its far edges.
TEST(Nahledy, EachSampleIsTheMeanOfItsBlock)
{
    const std::uint32_t w = 3000, h = 2000;
    // Interleaved RGB: three 16-bit samples per pixel, row after row.
    std::vector<std::uint16_t> rgb(std::size_t(w) * h * 3);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint16_t* p = &rgb[(std::size_t(y) * w + x) * 3];
            p[0] = static_cast<std::uint16_t>(x);
            p[1] = static_cast<std::uint16_t>(y);
            p[2] = 7;
        }
    // The pixels go in as raw bytes with their format code; the result is empty when the code
    // cannot be converted.
    const auto vzorky = ZmensiNaNahled(kU16Barva, reinterpret_cast<const std::uint8_t*>(rgb.data()), w, h,
                                       RozmerNahledu(w, h));
    ASSERT_TRUE(vzorky);
    ASSERT_EQ(vzorky->Sirka, 400u);
    ASSERT_EQ(vzorky->Vyska, 266u);
    EXPECT_TRUE(vzorky->Barevny);
    const auto pixel = [&](std::uint32_t x, std::uint32_t y) { return &vzorky->Vzorky[(std::size_t(y) * 400 + x) * 3]; };
    // 3000 columns over 400 samples are 7.5 per sample, so blocks hold 8 or 7 columns: the first
    // holds 0 .. 7 with mean 3.5, rounded up to 4.
    EXPECT_EQ(pixel(0, 0)[0], 4);  // columns 0 .. 7: 3.5 rounded up
    EXPECT_EQ(pixel(1, 0)[0], 11); // columns 8 .. 14
    EXPECT_EQ(pixel(0, 1)[1], 12); // rows 8 .. 15: 11.5 rounded up
    // The last block covers columns 2993 .. 2999 and rows 1993 .. 1999, so its means are 2996 and
    // 1996: no edge pixel is dropped.
    EXPECT_EQ(pixel(399, 265)[0], 2996);
    EXPECT_EQ(pixel(399, 265)[1], 1996);
    // The constant blue plane stays 7, so 16-bit colour samples are averaged without rescaling.
    EXPECT_EQ(pixel(399, 265)[2], 7);

    // Floats leave NaN and infinities out of the mean; a block of nothing
    // else becomes the lowest sample. The means 2, 4, lowest (2) and 8 on
    // the scale of 0 .. 8.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> f{nan, 2, 4, inf, nan, nan, 8, 8};
    const auto plovouci = ZmensiNaNahled(kF32Sedy, reinterpret_cast<const std::uint8_t*>(f.data()), 8, 1, {4, 1});
    ASSERT_TRUE(plovouci);
    // Two pixels per block: {nan, 2} gives 2, {4, inf} gives 4, {nan, nan} takes the lowest
    // sample, 2, and {8, 8} gives 8; with 0 .. 8 spread over 0 .. 65535, 2 and 4 land at a quarter
    // and a half and 8 at the top.
    EXPECT_EQ(plovouci->Vzorky, (std::vector<std::uint16_t>{16384, 32768, 16384, 65535}));
}

// Copies the values' bytes in the host's order, as the samples would sit in memory.
template <typename T> std::vector<std::uint8_t> Bajty(const std::vector<T>& hodnoty)
{
    std::vector<std::uint8_t> b(hodnoty.size() * sizeof(T));
    std::memcpy(b.data(), hodnoty.data(), b.size());
    return b;
}

// Each code's samples in memory, one row of pixels, and the thumbnail samples.
TEST(Nahledy, ConversionOfEveryCode)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Pripad {
        const char* co;
        std::uint32_t kod;
        std::uint32_t pixelu;
        std::vector<std::uint8_t> data;
        std::vector<std::uint16_t> ocekavane;
    };
    // The cases expect 8-bit samples moved to the upper byte, 16-bit ones copied, 32-bit ones cut
    // to their upper half, and floats and 64-bit values spread from the lowest value, or from 0
    // when none is below 0, up to the highest. For {-3, -2, -1} the range is -3 .. -1, so -2 lands
    // at 32768; for {nan, 1, 3, inf} NaN and infinity take 1, the lowest finite value, which on 0
    // .. 3 is 21845.
    const std::vector<Pripad> pripady{
        {"8-bit bytes × 256", kU8Sedy, 3, Bajty<std::uint8_t>({0, 1, 255}), {0, 256, 65280}},
        {"signed 8-bit the same", kS8Sedy, 2, Bajty<std::uint8_t>({0x80, 0x7F}), {0x8000, 0x7F00}},
        {"8-bit colour", kU8Barva, 1, Bajty<std::uint8_t>({1, 2, 3}), {256, 512, 768}},
        {"RAW preview", kRawNahled, 1, Bajty<std::uint8_t>({255, 0, 9}), {65280, 0, 2304}},
        {"16-bit copied", kU16Sedy, 2, Bajty<std::uint16_t>({0, 65535}), {0, 65535}},
        {"16-bit colour copied", kS16Barva, 1, Bajty<std::uint16_t>({1, 2, 3}), {1, 2, 3}},
        {"32-bit upper half", kU32Sedy, 2, Bajty<std::uint32_t>({0xFFFF, 0x12345678}), {0, 0x1234}},
        {"32-bit colour upper half", kU32Barva, 1, Bajty<std::uint32_t>({0x10000, 0x20000, 0xFFFFFFFF}),
         {1, 2, 65535}},
        {"float flat at 0 gives 0", kF32Sedy, 2, Bajty<float>({0, 0}), {0, 0}},
        {"float flat above 0 goes to the top", kF32Sedy, 2, Bajty<float>({5, 5}), {65535, 65535}},
        {"float all negative is shifted to 0", kF32Sedy, 3, Bajty<float>({-3, -2, -1}), {0, 32768, 65535}},
        {"NaN and infinity become the lowest", kF32Sedy, 4, Bajty<float>({nan, 1, 3, inf}), {21845, 21845, 65535, 21845}},
        {"floats beyond 2^32", kF32Sedy, 2, Bajty<float>({0, 1e12f}), {0, 65535}},
        {"float colour over all components", kF32Barva, 1, Bajty<float>({0, 1, 2}), {0, 32768, 65535}},
        {"64-bit integers", kS64Sedy, 2, Bajty<std::int64_t>({-5, 5}), {0, 65535}},
        {"doubles with NaN", kF64Sedy, 3, Bajty<double>({std::nan(""), -1, 1}), {0, 0, 65535}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        // One row of pixels and a thumbnail as wide as the row: each sample is one pixel's
        // conversion, with no averaging.
        const auto vzorky = ZmensiNaNahled(p.kod, p.data.data(), p.pixelu, 1, {p.pixelu, 1});
        ASSERT_TRUE(vzorky);
        EXPECT_EQ(vzorky->Vzorky, p.ocekavane);
    }
    const std::vector<std::uint8_t> nic(64);
    // These codes have no conversion here, so even a filled buffer gives no samples.
    for (std::uint32_t kod : {kU64Sedy, kF80Sedy, kNeznamy}) EXPECT_FALSE(ZmensiNaNahled(kod, nic.data(), 1, 1, {1, 1}));
}

// A 64-bit linear congruential step per byte, keeping the top eight bits; the same seed gives the
// same bytes, so files and expectations built from one seed agree.
std::vector<std::uint8_t> NahodneBajty(std::size_t pocet, std::uint64_t stav)
{
    std::vector<std::uint8_t> bajty(pocet);
    for (std::uint8_t& b : bajty) b = static_cast<std::uint8_t>((stav = stav * 6364136223846793005ull + 1) >> 56);
    return bajty;
}

// The rows come in bands that neither overlap nor leave a row out, end where
// a block does whenever one fits, and give the same means at any size:
// stored big-endian words of three planes, bytes, stored 32-bit words, each
// against the rounded means of a plain loop.
TEST(Nahledy, BandsOfAnySizeGiveEachBlocksMean)
{
    struct Pripad {
        const char* co;
        TUlozeniRadku ulozeni;
        unsigned bajtu; // per sample
    };
    // 37 columns over 11 blocks give blocks of 3 or 4 columns; 203 rows over 29 give exactly 7
    // rows each.
    const std::uint32_t w = 37, h = 203, cw = 11, ch = 29; // blocks of 3 or 4 columns and 7 rows
    std::set<std::uint32_t> hraniceBloku;
    // The first row of every block row plus the end itself: the only rows where a band may end
    // once a band can hold 7 rows.
    for (std::uint32_t r = 0; r <= ch; ++r) hraniceBloku.insert(ZacatekBloku(r, h, ch));
    // Three big-endian 16-bit planes whose stored words get their top bit flipped by the xor (the
    // same as adding 32768 to a signed word), single bytes, and big-endian 32-bit words flipped by
    // 0x80000000.
    for (const Pripad& p : std::vector<Pripad>{{"stored unsigned 16-bit planes", {kU16Barva, true, 0x8000, true}, 2},
                                               {"bytes", {kU8Sedy}, 1},
                                               {"stored unsigned 32-bit", {kU32Sedy, true, 0x80000000u}, 4}}) {
        const unsigned rovin = p.ulozeni.Roviny ? 3 : 1;
        const std::uint64_t bajtuRadku = std::uint64_t(w) * p.bajtu;
        const std::vector<std::uint8_t> zdroj = NahodneBajty(bajtuRadku * h * rovin, 99);
        // Builds a sample from its bytes, high byte first for big-endian storage and low byte
        // first otherwise; the averaged output is read low byte first.
        const auto vzorek = [&](const std::uint8_t* b, bool velkyEndian) {
            std::uint64_t v = 0;
            for (unsigned i = 0; i < p.bajtu; ++i) v = velkyEndian ? v << 8 | b[i] : v | std::uint64_t(b[i]) << 8 * i;
            return v;
        };
        std::vector<std::uint64_t> ocekavane;
        for (std::uint32_t r = 0; r < ch; ++r)
            for (std::uint32_t c = 0; c < cw; ++c)
                for (unsigned k = 0; k < rovin; ++k) {
                    std::uint64_t soucet = 0, n = 0;
                    for (std::uint32_t y = ZacatekBloku(r, h, ch); y < ZacatekBloku(r + 1, h, ch); ++y)
                        for (std::uint32_t x = ZacatekBloku(c, w, cw); x < ZacatekBloku(c + 1, w, cw); ++x, ++n)
                            soucet += vzorek(&zdroj[(k * h + y) * bajtuRadku + x * p.bajtu], p.ulozeni.VelkyEndian) ^
                                      p.ulozeni.Xor;
                    // Adding n / 2 before the division rounds halves up: a sum of 14 over 4
                    // samples gives 4.
                    ocekavane.push_back((soucet + n / 2) / n);
                }
        // A band of 1 byte is smaller than a row, so each band must still hold one whole row; 1000
        // bytes is not a whole number of rows.
        for (const std::uint64_t pas : {std::uint64_t(1), 3 * bajtuRadku, std::uint64_t(1000), kBajtuPasuBloku}) {
            SCOPED_TRACE(testing::Message() << p.co << ", bands of " << pas << " bytes");
            std::vector<std::uint32_t> dalsi(rovin, 0);
            std::set<std::uint32_t> konce;
            // Serves rows as a reader would, checking that each plane's rows come in order with no
            // gap or overlap and that a band is never empty nor larger than the band size or one
            // row, whichever is more; it then copies the rows into the memory given and returns
            // it.
            const auto dejRadky = [&](std::uint32_t od, std::uint32_t po, unsigned rovina,
                                      std::uint8_t* pamet) -> const std::uint8_t* {
                EXPECT_LT(rovina, rovin);
                EXPECT_EQ(od, dalsi.at(rovina));
                EXPECT_GT(po, od);
                EXPECT_LE((po - od) * bajtuRadku, std::max(pas, bajtuRadku));
                dalsi.at(rovina) = po;
                konce.insert(po);
                std::memcpy(pamet, &zdroj[(rovina * h + od) * bajtuRadku], (po - od) * bajtuRadku);
                return pamet;
            };
            std::vector<std::uint8_t> kam(ocekavane.size() * p.bajtu);
            ASSERT_TRUE(PrumerujBloky(p.ulozeni, w, h, cw, ch, dejRadky, kam.data(), pas));
            // Every plane was read to its last row.
            EXPECT_EQ(dalsi, std::vector<std::uint32_t>(rovin, h));
            for (std::uint32_t konec : konce)
                EXPECT_TRUE(pas < 7 * bajtuRadku || hraniceBloku.count(konec)) << "a band ends at row " << konec;
            for (std::size_t i = 0; i < ocekavane.size(); ++i)
                ASSERT_EQ(vzorek(&kam[i * p.bajtu], false), ocekavane[i]) << "mean " << i;
        }
    }

    // Rows that cannot be had, and stored rows of a float code, give nothing.
    std::vector<std::uint8_t> kam(16);
    const auto nic = [](std::uint32_t, std::uint32_t, unsigned, std::uint8_t*) -> const std::uint8_t* { return nullptr; };
    // A reader that gives no rows makes the averaging fail instead of giving samples.
    EXPECT_FALSE(PrumerujBloky({kU16Sedy, true, 0x8000}, 2, 2, 1, 1, nic, kam.data()));
    const auto nuly = [&](std::uint32_t, std::uint32_t, unsigned, std::uint8_t*) -> const std::uint8_t* { return kam.data(); };
    // Even with rows given, a float code stored this way is refused.
    EXPECT_FALSE(PrumerujBloky({kF32Sedy, true}, 1, 1, 1, 1, nuly, kam.data() + 8));
}

// Integer FITS images averaged from their stored samples give the thumbnail
// of the core loader's image; a float colour one, converted band by band from
// its planes, and a SER frame that of their samples held in memory.
TEST(Nahledy, StoredSamplesGiveTheThumbnailOfTheLoadedImage)
{
    DocasnaSlozka slozka;
    const std::uint32_t w = 901, h = 611;
    struct Pripad {
        int bitpix;
        const char* bzero; // empty: none
        std::uint64_t rovin;
    };
    // bitpix 8, 16 and 32, with and without BZERO, as a plain image (0 planes) or a cube of 3
    // planes, which must come back as colour.
    for (const Pripad& p : std::vector<Pripad>{{8, "", 0},
                                               {8, "", 3},
                                               {16, "", 0},
                                               {16, "32768", 0},
                                               {16, "32768", 3},
                                               {32, "", 0},
                                               {32, "2147483648", 3}}) {
        // The name holds bitpix, BZERO and plane count, such as 16_32768_3.fits, so each case
        // writes its own file.
        const std::string jmeno = std::to_string(p.bitpix) + "_" + p.bzero + "_" + std::to_string(p.rovin) + ".fits";
        SCOPED_TRACE(jmeno);
        const fs::path cesta = slozka / jmeno;
        FitsFixture fits = FitsFixture::Obraz(p.bitpix, w, h, p.rovin);
        if (*p.bzero) fits.Karta("BZERO", p.bzero);
        // Random data sized w × h × planes × bytes per sample, seeded with bitpix; 0 planes count
        // as one.
        fits.Data(NahodneBajty(std::uint64_t(w) * h * std::max<std::uint64_t>(p.rovin, 1) * p.bitpix / 8, p.bitpix))
            .Zapis(cesta);
        NactenySoubor nacteny;
        NactiSoubor(cesta.string(), VolbyNacteni{}, nacteny);
        ASSERT_EQ(nacteny.obraz.Stav, kNacteno);
        const auto vzor =
            ZmensiNaNahled(nacteny.obraz.TypDat, nacteny.obraz.Data.data(), w, h, RozmerNahledu(w, h));
        // Read from the stored samples, it must give exactly the thumbnail of the fully loaded
        // image.
        const auto vzorky = NactiDataNahledu(cesta.string());
        ASSERT_TRUE(vzor && vzorky);
        EXPECT_EQ(vzorky->Barevny, p.rovin == 3);
        EXPECT_EQ(vzorky->Vzorky, vzor->Vzorky);
    }

    // The colour samples go to the file plane after plane and are interleaved for the reference:
    // sample i of plane k = i / (w × h) goes to pixel i mod (w × h), component k.
    std::vector<float> roviny(std::size_t(w) * h * 3), prokladane(roviny.size());
    for (std::size_t i = 0; i < roviny.size(); ++i) {
        // Each plane adds 300 × its index to a sine of ±500, so the planes differ.
        roviny[i] = static_cast<float>(std::sin(double(i)) * 500.0 + double(i / (std::size_t(w) * h)) * 300.0);
        prokladane[i % (std::size_t(w) * h) * 3 + i / (std::size_t(w) * h)] = roviny[i];
    }
    FitsFixture::Obraz(-32, w, h, 3).Data(BigEndian(roviny)).Zapis(slozka / "barevny.fits");
    const auto vzorky = NactiDataNahledu((slozka / "barevny.fits").string());
    const auto vzor = ZmensiNaNahled(kF32Barva, reinterpret_cast<const std::uint8_t*>(prokladane.data()), w, h,
                                     RozmerNahledu(w, h));
    ASSERT_TRUE(vzor && vzorky);
    EXPECT_EQ(vzorky->Vzorky, vzor->Vzorky);

    SerFixture ser;
    ser.sirka = w;
    ser.vyska = 50;
    ser.data = NahodneBajty(std::size_t(w) * 50, 7);
    ZapisSoubor(slozka / "video.ser", ser.Bajty());
    // 901 × 50 gives 400 × 22 samples.
    const auto serVzor = ZmensiNaNahled(kU8Sedy, ser.data.data(), w, 50, RozmerNahledu(w, 50));
    const auto serVzorky = NactiDataNahledu((slozka / "video.ser").string());
    ASSERT_TRUE(serVzor && serVzorky);
    EXPECT_EQ(serVzorky->Vzorky, serVzor->Vzorky);
}

// Takes the low 8 bits of the pixel word as its grey; the pictures compared here are drawn from
// grey samples.
std::uint32_t Seda(const TBitmapa& b, std::uint32_t x, std::uint32_t y) { return b.Radek(y)[x] & 0xFF; }

// A constant image has no spread, yet the levels must stay ordered, with the upper at least 1 and
// a finite scale, and every pixel must get the same value, at 0, mid-range and 65535 alike.
TEST(Nahledy, ConstantImageInIndividualModeMapsEvenly)
{
    TPametNahledu pamet;
    TNastaveniNahledu nastaveni;
    nastaveni.Individualne = true;
    for (std::uint16_t hodnota : {std::uint16_t(0), std::uint16_t(1000), std::uint16_t(65535)}) {
        SCOPED_TRACE(hodnota);
        TVzorkyNahledu vzorky;
        vzorky.Sirka = 20;
        vzorky.Vyska = 10;
        vzorky.Vzorky.assign(200, hodnota);
        // 0.1 per mille at the bottom and 99.9 % at the top, the units the later cases use.
        const TUrovneNahledu u = IndividualniUrovneNahledu(vzorky, 0.1, 99.9, pamet);
        EXPECT_GE(u.Horni, 1);
        EXPECT_LT(u.Spodni, u.Horni);
        EXPECT_TRUE(std::isfinite(u.Meritko));
        TBitmapa obrazek;
        PripravBitmapuNahledu(vzorky, nastaveni, pamet, obrazek);
        ASSERT_EQ(obrazek.Sirka, 20u);
        std::set<std::uint32_t> pixely;
        for (std::uint32_t y = 0; y < 10; ++y)
            for (std::uint32_t x = 0; x < 20; ++x) pixely.insert(obrazek.Radek(y)[x]);
        EXPECT_EQ(pixely.size(), 1u);
    }
}

// Individual levels stretch a ramp as the automatic stretch would: the
// darkest samples black, the brightest white.
TEST(Nahledy, IndividualLevelsStretchARamp)
{
    TVzorkyNahledu vzorky;
    vzorky.Sirka = 1000;
    vzorky.Vyska = 1;
    // Values 20000 .. 29990 in steps of 10, one per pixel.
    for (int i = 0; i < 1000; ++i) vzorky.Vzorky.push_back(static_cast<std::uint16_t>(20000 + i * 10));
    TPametNahledu pamet;
    TNastaveniNahledu nastaveni;
    nastaveni.Individualne = true;
    nastaveni.ProMinimum = 10; // per mille: the ten darkest samples
    TBitmapa obrazek;
    PripravBitmapuNahledu(vzorky, nastaveni, pamet, obrazek);
    EXPECT_EQ(Seda(obrazek, 0, 0), 0u);
    EXPECT_EQ(Seda(obrazek, 999, 0), 255u);
    // The middle of the ramp must land near the middle of the grey scale, within 3 levels.
    EXPECT_NEAR(double(Seda(obrazek, 500, 0)), 128.0, 3.0);
}

// The samples remember the levels found on them: asked again with other
// percentages they give what samples seen for the first time give, and
// asked with the first ones again, the first levels.
TEST(Nahledy, RememberedLevelsFollowThePercentages)
{
    // Each call builds new samples, which carry no remembered levels; 20000 + i × (i mod 7) is not
    // sorted, so the percentiles need a real histogram.
    const auto ramp = [] {
        auto v = std::make_shared<TVzorkyNahledu>();
        v->Sirka = 1000;
        v->Vyska = 1;
        for (int i = 0; i < 1000; ++i) v->Vzorky.push_back(static_cast<std::uint16_t>(20000 + i * (i % 7)));
        return v;
    };
    // The same samples are asked every time, so remembered levels are either reused or must be
    // replaced.
    const auto kept = ramp();
    TPametNahledu pamet;
    const auto urovne = [&](const TVzorkyNahledu& v, double pmin, double pmax) {
        const TUrovneNahledu u = IndividualniUrovneNahledu(v, pmin, pmax, pamet);
        return std::tuple{u.Spodni, u.Horni, u.Meritko};
    };
    for (const auto& [pmin, pmax] : std::vector<std::pair<double, double>>{
             {0.1, 99.9}, {0.1, 99.9}, {100, 99.9}, {100, 50}, {0.1, 50}, {0.1, 99.9}}) {
        SCOPED_TRACE(testing::Message() << pmin << " " << pmax);
        EXPECT_EQ(urovne(*kept, pmin, pmax), urovne(*ramp(), pmin, pmax));
    }
    // The two pairs give different levels, so the equalities above do not hold by chance.
    EXPECT_NE(urovne(*kept, 0.1, 99.9), urovne(*kept, 100, 50));
}

// A thumbnail's own levels, found on the bins up to its highest sample, are
// those of a search over the whole cumulative histogram with its flat runs
// filled: samples up to the top bin, a change of the count in the bin right
// after another at the top, a percentage that takes in every sample.
TEST(Nahledy, OwnLevelsAreThoseOfTheWholeHistogram)
{
    // Reference: a cumulative histogram over every bin with its flat runs filled by
    // VyplnRovneUseky, a walk down from the top while the count exceeds pmax percent of the
    // samples, and a walk up from 0 while it is below pmin per mille of them.
    const auto celyHistogram = [](const std::vector<std::uint16_t>& vzorky, double pmin, double pmax) {
        TKumulativniHistogram kumulativni;
        auto& kanal = kumulativni.Kanal[0];
        kanal.assign(kBinuHistogramu, 0);
        for (std::uint16_t v : vzorky) ++kanal[v];
        for (unsigned b = 1; b < kBinuHistogramu; ++b) kanal[b] += kanal[b - 1];
        VyplnRovneUseky(kumulativni);
        // t is a hundred-thousandth of the sample count: pmax × t × 1000 is pmax percent of it,
        // truncated, and pmin × t × 100 is pmin per mille, rounded to the nearest.
        const double t = double(vzorky.size()) * 0.00001;
        const auto horniPocet = static_cast<std::uint64_t>(std::trunc(pmax * t * 1000));
        const auto spodniPocet = static_cast<std::uint64_t>(std::nearbyint(pmin * t * 100));
        unsigned horni = kBinuHistogramu - 1, spodni = 0;
        while (horni > 0 && kanal[horni] > horniPocet) --horni;
        // The upper level is at least 1 and the lower at most one below it; with {1000, 100} on
        // the saturated block the lower walk reaches 65535 and is held to 65534.
        horni = std::max(horni, 1u);
        while (kanal[spodni] < spodniPocet) ++spodni;
        return std::pair<unsigned, unsigned>{std::min(spodni, horni - 1), horni};
    };
    std::vector<std::uint16_t> nebe(5000);
    // 5000 sky values between 900 and 3899, spread by the step 7919 taken mod 3000.
    for (std::size_t i = 0; i < nebe.size(); ++i) nebe[i] = static_cast<std::uint16_t>(900 + (i * 7919) % 3000);
    std::vector<std::uint16_t> sNasycenou = nebe;
    // One sample in the top bin, 65535.
    sNasycenou.back() = 65535;
    std::vector<std::uint16_t> podVrcholem = nebe;
    podVrcholem.back() = 65534;
    std::vector<std::uint16_t> dveSousedni(300, 100);
    // 300 samples of 100 and 200 of 101: the count changes in two neighbouring bins, the upper one
    // the top of the data.
    dveSousedni.insert(dveSousedni.end(), 200, 101);
    for (const auto& [co, vzorky] : std::vector<std::pair<const char*, std::vector<std::uint16_t>>>{
             {"sky", nebe}, {"a saturated block", sNasycenou}, {"one below the top", podVrcholem},
             {"two neighbouring values", dveSousedni}})
        for (const auto& [pmin, pmax] :
             std::vector<std::pair<double, double>>{{0.1, 99.9}, {1, 99}, {0, 100}, {100, 50}, {1000, 100}}) {
            SCOPED_TRACE(testing::Message() << co << ", " << pmin << " per mille, " << pmax << " %");
            TVzorkyNahledu v;
            v.Sirka = static_cast<std::uint32_t>(vzorky.size());
            v.Vyska = 1;
            v.Vzorky = vzorky;
            TPametNahledu pamet;
            const TUrovneNahledu u = IndividualniUrovneNahledu(v, pmin, pmax, pamet);
            EXPECT_EQ((std::pair<unsigned, unsigned>{u.Spodni, u.Horni}), celyHistogram(vzorky, pmin, pmax));
        }
}

// Shared levels against the display mapping of the same samples (what
// kveldor-cli render --levels writes): equal within 1 for 16-bit, with and
// without gamma, within 2 for 8-bit (whose display takes 8 bits before the
// gamma curve, the thumbnail 16).
TEST(Nahledy, SharedLevelsMatchTheDisplayMapping)
{
    struct Pripad {
        std::uint32_t kod;
        std::uint64_t spodni, horni;
        unsigned tolerance;
    };
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(2);
    auto gamma = std::make_shared<TTabulkaGamma>();
    PostavTabulkuGamma(*gamma, ExponentGammy(2.2));
    for (const Pripad& p : {Pripad{kU16Sedy, 1000, 50000, 1}, Pripad{kU16Sedy, 0, 65535, 1},
                            Pripad{kU8Sedy, 10, 200, 2}, Pripad{kU8Sedy, 0, 255, 2}})
        for (bool sGammou : {false, true}) {
            // The 8-bit cases are drawn without gamma only.
            if (sGammou && p.kod == kU8Sedy) continue;
            SCOPED_TRACE(std::to_string(p.kod) + (sGammou ? " gamma" : ""));
            const std::uint32_t w = 256, h = 256;
            TStavSnimku snimek;
            if (p.kod == kU8Sedy) {
                std::vector<std::uint8_t> v(w * h);
                // Values 0 .. 250 repeating, inside the 8-bit range.
                for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i % 251);
                snimek = Snimek(p.kod, w, h, v);
            } else {
                std::vector<std::uint16_t> v(w * h);
                // i × 7919 wraps at 65536 and spreads the values over the whole 16-bit range.
                for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint16_t>(i * 7919);
                snimek = Snimek(p.kod, w, h, v);
            }
            TNastaveniZobrazeni zobrazeni;
            zobrazeni.SpodniMez = p.spodni;
            zobrazeni.HorniMez = p.horni;
            zobrazeni.Gamma = sGammou ? gamma.get() : nullptr;
            THistogramSnimku histogram;
            TZobrazeni vystup;
            ASSERT_TRUE(vystup.VystupniBitmapa.NastavVelikost(w, h));
            // The display path draws the frame with these limits into the output bitmap that the
            // thumbnail is checked against.
            PrekresliObraz(vlakna.VlaknaPrepoctu, snimek, zobrazeni, histogram, vystup, nullptr);

            // The thumbnail is as large as the frame, so each sample is one pixel and the two
            // pictures compare pixel by pixel.
            const auto vzorky = ZmensiNaNahled(p.kod, snimek.SurovaData.data(), w, h, {w, h});
            ASSERT_TRUE(vzorky);
            TNastaveniNahledu nastaveni;
            // Shared levels from the same limits and the code's data class, so both mappings start
            // from the same range.
            nastaveni.Spolecne = SpolecneUrovneNahledu(double(p.spodni), double(p.horni), TridaDatKodu(p.kod));
            if (sGammou) nastaveni.Gamma = gamma;
            TPametNahledu pamet;
            TBitmapa obrazek;
            PripravBitmapuNahledu(*vzorky, nastaveni, pamet, obrazek);
            unsigned nejvetsi = 0;
            for (std::uint32_t y = 0; y < h; ++y)
                for (std::uint32_t x = 0; x < w; ++x) {
                    const int a = int(Seda(vystup.VystupniBitmapa, x, y)), b = int(Seda(obrazek, x, y));
                    nejvetsi = std::max(nejvetsi, unsigned(std::abs(a - b)));
                }
            // The largest difference over all pixels must stay within the case's tolerance.
            EXPECT_LE(nejvetsi, p.tolerance);
        }
}

// A night's frame of faint stars on noise, 3000 × 2000 16-bit read from its
// file: the thumbnail drawn with its own levels follows the block means of
// the frame (one sample per block would keep hardly a star: about 0.15).
TEST(Nahledy, FaintStarsSurviveTheReduction)
{
    DocasnaSlozka slozka;
    const fs::path cesta = slozka / "hvezdy.fits";
    const std::uint32_t w = 3000, h = 2000;
    std::vector<double> snimek(std::size_t(w) * h);
    std::uint64_t stav = 12345;
    // A 64-bit linear congruential step; the top 53 bits over 2^53 give a double in [0, 1).
    const auto nahodne = [&] { // uniform in [0, 1)
        stav = stav * 6364136223846793005ull + 1442695040888963407ull;
        return double(stav >> 11) / double(1ull << 53);
    };
    // Four uniforms minus 2 spread by about 0.58, times 1.73 by about 1, so the sky is 1000 with
    // noise of about 30.
    for (double& v : snimek) v = 1000 + 30 * (nahodne() + nahodne() + nahodne() + nahodne() - 2) * 1.73;
    for (int hvezda = 0; hvezda < 600; ++hvezda) {
        // Centres are kept 10 pixels from the edges, so the 13 × 13 window around each stays
        // inside the frame; peaks run from 40 to 240.
        const double cx = 10 + nahodne() * (w - 20), cy = 10 + nahodne() * (h - 20), vrchol = 40 + 200 * nahodne();
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const int x = int(cx) + dx, y = int(cy) + dy;
                const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                // A Gaussian of sigma 1.5 pixels, added within a 13 × 13 window.
                snimek[std::size_t(y) * w + x] += vrchol * std::exp(-r2 / (2 * 1.5 * 1.5));
            }
    }
    std::vector<std::int16_t> ulozene(snimek.size());
    // Rounded and stored as signed 16-bit words, which the BZERO 32768 card turns back into the
    // values.
    for (std::size_t i = 0; i < snimek.size(); ++i) ulozene[i] = std::int16_t(std::lround(snimek[i]) - 32768);
    FitsFixture::Obraz(16, w, h).Karta("BZERO", "32768").Data(BigEndian(ulozene)).Zapis(cesta);

    const auto vzorky = NactiDataNahledu(cesta.string());
    ASSERT_TRUE(vzorky);
    const TRozmerNahledu rozmer = RozmerNahledu(w, h);
    ASSERT_EQ(vzorky->Sirka, rozmer.Sirka);
    ASSERT_EQ(vzorky->Vyska, rozmer.Vyska);
    TNastaveniNahledu nastaveni;
    nastaveni.Individualne = true;
    TPametNahledu pamet;
    // The cumulative histogram in the memory is prepared before drawing.
    pamet.Kumulativni.Priprav();
    TBitmapa obrazek;
    PripravBitmapuNahledu(*vzorky, nastaveni, pamet, obrazek);

    // Pearson's correlation of the picture's grey with an independent block
    // mean of the frame in doubles.
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    const double n = double(rozmer.Sirka) * rozmer.Vyska;
    for (std::uint32_t r = 0; r < rozmer.Vyska; ++r)
        for (std::uint32_t c = 0; c < rozmer.Sirka; ++c) {
            // Block bounds found here by c × w / width, on their own, not taken from the
            // thumbnail's code.
            const std::uint32_t x0 = c * w / rozmer.Sirka, x1 = (c + 1) * w / rozmer.Sirka;
            const std::uint32_t y0 = r * h / rozmer.Vyska, y1 = (r + 1) * h / rozmer.Vyska;
            double soucet = 0;
            for (std::uint32_t y = y0; y < y1; ++y)
                for (std::uint32_t x = x0; x < x1; ++x) soucet += snimek[std::size_t(y) * w + x];
            // a is the frame's block mean, b the picture's grey at that sample.
            const double a = soucet / ((x1 - x0) * (y1 - y0)), b = obrazek.Radek(r)[c] & 0xFF;
            sx += a, sy += b, sxx += a * a, syy += b * b, sxy += a * b;
        }
    // Pearson's r from the running sums: the covariance over the product of the two spreads.
    const double korelace = (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
    EXPECT_GE(korelace, 0.7);
}

// A tile-compressed or gzip-compressed copy gives the thumbnail and the data
// class of the plain file: integers exactly, floats (put on the 32-bit scale
// by the whole load and back on their own) within a step.
TEST(Nahledy, CompressedCopiesGiveThePlainFilesThumbnail)
{
    DocasnaSlozka slozka;
    const std::uint32_t w = 900, h = 500;
    std::vector<std::uint16_t> slova(std::size_t(w) * h);
    std::vector<float> cisla(slova.size());
    for (std::size_t i = 0; i < slova.size(); ++i) {
        // Words spread by i × 7919 mod 65536; floats a sine between -1200 and 800, with one NaN
        // set below.
        slova[i] = static_cast<std::uint16_t>((i * 7919) % 65536);
        cisla[i] = static_cast<float>(std::sin(double(i)) * 1000.0 - 200.0);
    }
    cisla[5] = std::numeric_limits<float>::quiet_NaN();
    FitsFixture::Obraz(16, w, h).Karta("BZERO", "32768").Data(BigEndian(slova)).Zapis(slozka / "u16.fits");
    FitsFixture::Obraz(-32, w, h).Data(BigEndian(cisla)).Zapis(slozka / "f32.fits");
    for (const char* jmeno : {"u16.fits", "f32.fits"}) {
        const fs::path plny = slozka / jmeno;
        const auto vzor = NactiDataNahledu(plny.string());
        ASSERT_TRUE(vzor) << jmeno;
        const fs::path fz = plny.string() + ".fz", gz = plny.string() + ".gz";
        // The integer file is tile-compressed with RICE_1, the float one with GZIP_1, in tiles of
        // 300 × 7.
        KomprimujDlazdice(plny, fz, jmeno[0] == 'u' ? "RICE_1" : "GZIP_1", {300, 7});
        Gzip(plny, gz);
        for (const fs::path& kopie : {fz, gz}) {
            SCOPED_TRACE(kopie.filename().string());
            // A compressed copy must report the plain file's data class.
            EXPECT_EQ(TridaDatSouboru(kopie.string()), TridaDatSouboru(plny.string()));
            const auto vzorky = NactiDataNahledu(kopie.string());
            ASSERT_TRUE(vzorky);
            // 900 × 500 gives 400 × 222.
            EXPECT_EQ((TRozmerNahledu{vzorky->Sirka, vzorky->Vyska}), (TRozmerNahledu{400, 222}));
            ASSERT_EQ(vzorky->Vzorky.size(), vzor->Vzorky.size());
            // Integers and the gzip copy of the floats must match exactly; the tile-compressed
            // floats may differ by one step.
            const int krok = jmeno[0] == 'u' || kopie == gz ? 0 : 1;
            for (std::size_t i = 0; i < vzor->Vzorky.size(); ++i)
                ASSERT_LE(std::abs(int(vzorky->Vzorky[i]) - int(vzor->Vzorky[i])), krok) << "sample " << i;
        }
    }
}

// A DNG without an embedded preview is decoded, as the viewer shows it.
TEST(Nahledy, RealFilesOfOtherPrograms)
{
    struct Pripad {
        const char* soubor;
        TRozmerNahledu rozmer; // 0 × 0: the broken picture
    };
    for (const Pripad& p : std::vector<Pripad>{{"fits/fixed-1890.fits", {100, 100}},
                                               {"fits/checksum.fits", {30, 40}},
                                               {"fits/comp.fits", {440, 300}},
                                               {"fits/test0.fits", {40, 40}},
                                               {"fits/table.fits", {}},
                                               {"raw/colorchart.dng", {400, 266}},
                                               {"raw/CanonRaw.cr2", {}},
                                               {"raw/CanonRaw.crw", {}},
                                               {"raw/DNG.dng", {}},
                                               {"raw/KyoceraRaw.raw", {}},
                                               {"raw/Minolta.mrw", {}},
                                               {"raw/Nikon.nef", {}},
                                               {"raw/Sigma.x3f", {}},
                                               {"raw/Panasonic.rw2", {8, 8}}}) {
        SCOPED_TRACE(p.soubor);
        const fs::path cesta = SdilenaData(p.soubor);
        // The file must exist, so a missing one fails instead of passing as a file with no
        // thumbnail.
        ASSERT_TRUE(fs::exists(cesta));
        const auto vzorky = NactiDataNahledu(cesta.string());
        // A size of 0 × 0 means the file must give no samples.
        if (p.rozmer.Sirka == 0) {
            EXPECT_FALSE(vzorky);
            continue;
        }
        ASSERT_TRUE(vzorky);
        EXPECT_EQ((TRozmerNahledu{vzorky->Sirka, vzorky->Vyska}), p.rozmer);
    }
}

// kveldor-cli thumbs: a PNG of the thumbnail's size per file, a file that
// gives none reported (exit 1) while the others are still written.
TEST(Nahledy, CliWritesOnePngPerFile)
{
    DocasnaSlozka slozka;
    const std::uint32_t w = 900, h = 600;
    std::vector<std::uint16_t> data(std::size_t(w) * h);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint16_t>(i);
    FitsFixture::Obraz(16, w, h).Karta("BZERO", "32768").Data(BigEndian(data)).Zapis(slozka / "a.fits");
    // b.fits holds two bytes of text, so it can give no thumbnail.
    ZapisSoubor(slozka / "b.fits", {'n', 'o'});
    const fs::path ven = slozka / "ven";
    // A PNG's width and height are the big-endian words at bytes 16 and 20, in its IHDR chunk; a
    // file of 24 bytes or fewer gives 0 × 0.
    const auto rozmery = [](const fs::path& png) {
        const std::vector<std::uint8_t> b = CtiSoubor(png);
        auto be = [&](std::size_t i) { return std::uint32_t(b[i]) << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3]; };
        return b.size() > 24 ? TRozmerNahledu{be(16), be(20)} : TRozmerNahledu{};
    };

    // Default levels, shared levels with gamma, and individual levels with one worker: each must
    // write a picture of the same size and the same report line.
    for (const std::vector<std::string>& volby : std::vector<std::vector<std::string>>{
             {}, {"--levels", "100", "40000", "--gamma", "2.2"}, {"--individual", "0.5", "99.5", "--workers", "1"}}) {
        std::vector<std::string> argumenty{"thumbs", ven.string(), (slozka / "a.fits").string()};
        argumenty.insert(argumenty.end(), volby.begin(), volby.end());
        const VysledekProcesu v = SpustCli(argumenty);
        EXPECT_EQ(v.kod, 0) << v.vystup;
        // One line per written file: its PNG name and its size.
        EXPECT_EQ(v.vystup, "a.fits.png 400x266\n");
        EXPECT_EQ(rozmery(ven / "a.fits.png"), (TRozmerNahledu{400, 266}));
    }
    fs::remove(ven / "a.fits.png");
    // b.fits fails first, yet a.fits is still handled: exit 1, a's PNG written, none for b.
    EXPECT_EQ(SpustCli({"thumbs", ven.string(), (slozka / "b.fits").string(), (slozka / "a.fits").string()}).kod, 1);
    EXPECT_TRUE(fs::exists(ven / "a.fits.png"));
    EXPECT_FALSE(fs::exists(ven / "b.fits.png"));

    // Usage errors give exit 2: no input file, both level modes at once, zero workers, and two
    // inputs of the same name, whose PNGs would share one path.
    for (const std::vector<std::string>& spatne : std::vector<std::vector<std::string>>{
             {"thumbs", ven.string()},
             {"thumbs", ven.string(), "a.fits", "--levels", "1", "2", "--individual", "1", "99"},
             {"thumbs", ven.string(), "a.fits", "--workers", "0"},
             {"thumbs", ven.string(), "x/a.fits", "y/a.fits"}})
        EXPECT_EQ(SpustCli(spatne).kod, 2) << spatne.back();
}

// A new PNG is written under its own name, an existing one replaced whole.
// A write cut short by a file-size limit leaves neither a part under the
// name nor a temporary file, and an old picture untouched.
TEST(Nahledy, CliLeavesNoHalfWrittenPicture)
{
    DocasnaSlozka slozka;
    const std::uint32_t w = 900, h = 600;
    std::vector<std::uint16_t> data(std::size_t(w) * h);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    FitsFixture::Obraz(16, w, h).Karta("BZERO", "32768").Data(BigEndian(data)).Zapis(slozka / "a.fits");
    const fs::path ven = slozka / "ven", png = ven / "a.fits.png";
    fs::create_directories(ven);
    // The signal ignored, the write fails with EFBIG; sh counts 512-byte blocks.
    const auto thumbs = [&](bool omezeno) {
        // trap '' XFSZ keeps the program alive past the file-size limit so that the write fails
        // instead; ulimit -f 2 allows 2 blocks, 1024 bytes in 512-byte blocks.
        return Spust("trap '' XFSZ; " + std::string(omezeno ? "ulimit -f 2; " : "") + Uvozovky(KVELDOR_CLI) +
                     " thumbs " + Uvozovky(ven.string()) + " " + Uvozovky((slozka / "a.fits").string()) +
                     " 2>/dev/null")
            .kod;
    };
    // True only when the output folder holds the one PNG and nothing else, so a leftover temporary
    // file fails it.
    const auto jenPng = [&] {
        std::vector<std::string> jmena;
        for (const auto& polozka : fs::directory_iterator(ven)) jmena.push_back(polozka.path().filename().string());
        return jmena == std::vector<std::string>{"a.fits.png"};
    };

    EXPECT_EQ(thumbs(true), 1);
    // A failed first write leaves the folder empty.
    EXPECT_TRUE(fs::is_empty(ven));
    ZapisSoubor(png, {'o', 'l', 'd'});
    EXPECT_EQ(thumbs(true), 1);
    // A failed replacement leaves the old picture's bytes as they were.
    EXPECT_EQ(CtiSoubor(png), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(jenPng());
    EXPECT_EQ(thumbs(false), 0);
    const std::uint64_t nahrazeny = fs::file_size(png);
    // The full PNG is over 2048 bytes, so it exceeds the limit whether blocks count 512 or 1024
    // bytes.
    EXPECT_GT(nahrazeny, 2048u);
    EXPECT_TRUE(jenPng());
    fs::remove(png);
    EXPECT_EQ(thumbs(false), 0);
    // Written anew or written over the old one, the PNG has the same size.
    EXPECT_EQ(fs::file_size(png), nahrazeny);
    EXPECT_TRUE(jenPng());
}

} // namespace
} // namespace kveldor::test
