// Display mapping: the documented edge cases, pattern orientation tables,
// bands when there are fewer rows than threads, superpixel.
#include "ObrazekTestu.h"

#include "engine/MaskaFiltru.h"
#include "engine/Vlakna.h"
#include "engine/Zobrazeni.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kveldor {
namespace {

using test::Snimek;

// Bundles a pool set, a histogram and the display state, so repeated mappings reuse them. The
// constructor starts the workers, two by default.
struct Mapovani {
    TPracovniVlakna vlakna;
    THistogramSnimku histogram;
    TZobrazeni zobrazeni;
    explicit Mapovani(unsigned vlaken = 2) { vlakna.VytvorVlakna(vlaken); }

    std::vector<std::uint32_t> Mapuj(const TStavSnimku& snimek, const TNastaveniZobrazeni& n)
    {
        histogram.VzorkySpocitany = false;
        PrekresliObraz(vlakna.VlaknaPrepoctu, snimek, n, histogram, zobrazeni, nullptr);
        const TBitmapa& b = zobrazeni.VystupniBitmapa;
        // Reads Sirka * Vyska 32-bit pixels as one run starting at row 0.
        return {b.Radek(0), b.Radek(0) + std::size_t(b.Sirka) * b.Vyska};
    }
};

std::uint32_t Modra(std::uint32_t pixel) { return pixel & 0xFF; }

TNastaveniZobrazeni Urovne(std::uint64_t l, std::uint64_t u)
{
    TNastaveniZobrazeni n;
    n.SpodniMez = l;
    n.HorniMez = u;
    return n;
}

TEST(ZobrazeniTest, DocumentedSingleSampleCases)
{
    TTabulkaGamma gamma;
    PostavTabulkuGamma(gamma, ExponentGammy(2.2));
    struct Pripad {
        const char* nazev;
        TStavSnimku snimek;
        TNastaveniZobrazeni nastaveni;
        std::uint32_t ocekavana; // blue byte of the first pixel
    };
    auto sGammou = [&](TNastaveniZobrazeni n) {
        n.Gamma = &gamma;
        return n;
    };
    auto inverzne = [](TNastaveniZobrazeni n) {
        n.Inverze = true;
        return n;
    };
    std::vector<Pripad> pripady;
    // A sample of 32768 across 0 to 65535 is the midpoint and gives 128.
    pripady.push_back({"16-bit middle", Snimek<std::uint16_t>(kU16Sedy, 1, 1, {32768}), Urovne(0, 65535), 128});
    pripady.push_back({"16-bit with gamma 2.2", Snimek<std::uint16_t>(kU16Sedy, 1, 1, {32768}),
                       sGammou(Urovne(0, 65535)), std::uint32_t(gamma.Hodnota[32768] >> 8)});
    // A grey 8-bit sample maps to (100 * 255) >> 8 = 99, while the colour code keeps 100.
    pripady.push_back({"8-bit grey 100", Snimek<std::uint8_t>(kU8Sedy, 1, 1, {100}), Urovne(0, 255), 99});
    pripady.push_back({"8-bit colour 100", Snimek<std::uint8_t>(kU8Barva, 1, 1, {100, 100, 100}), Urovne(0, 255), 100});
    pripady.push_back({"sample at U is white", Snimek<std::uint16_t>(kU16Sedy, 1, 1, {500}), Urovne(100, 500), 255});
    pripady.push_back({"sample at L is black", Snimek<std::uint16_t>(kU16Sedy, 1, 1, {100}), Urovne(100, 500), 0});
    pripady.push_back({"inverted U is black", Snimek<std::uint16_t>(kU16Sedy, 1, 1, {500}),
                       inverzne(Urovne(100, 500)), 0});
    pripady.push_back({"inverted L is white", Snimek<std::uint16_t>(kU16Sedy, 1, 1, {100}),
                       inverzne(Urovne(100, 500)), 255});
    // With the levels crossed (L above U), the sample is only clipped, and 300 comes out white.
    pripady.push_back({"levels crossed: clip only", Snimek<std::uint16_t>(kU16Sedy, 1, 1, {300}), Urovne(500, 100), 255});
    // Codes 12 and 14 hold the 32-bit scale and map like code 7.
    pripady.push_back({"code 7", Snimek<std::uint32_t>(kU32Sedy, 1, 1, {0x80000000u}), Urovne(0, 4294967295u), 128});
    pripady.push_back({"code 12", Snimek<std::int64_t>(kS64Sedy, 1, 1, {0x80000000LL}), Urovne(0, 4294967295u), 128});
    pripady.push_back({"code 14", Snimek<double>(kF64Sedy, 1, 1, {2147483648.0}), Urovne(0, 4294967295u), 128});
    // Just below U on the 32-bit scale the product rounds up to 2^32: the
    // output saturates instead of wrapping to black.
    pripady.push_back({"32-bit colour below U", Snimek<std::uint32_t>(kU32Barva, 1, 1, {0xFFFFFFFEu, 0, 0}),
                       Urovne(1, 0xFFFFFFFFu), 0});
    Mapovani m;
    for (Pripad& p : pripady) {
        const auto pixely = m.Mapuj(p.snimek, p.nastaveni);
        EXPECT_EQ(Modra(pixely[0]), p.ocekavana) << p.nazev;
    }
    // The last case's red sample, 0xFFFFFFFE between levels 1 and 0xFFFFFFFF, must saturate at
    // 255.
    const auto cervena = m.Mapuj(pripady.back().snimek, pripady.back().nastaveni)[0] >> 16 & 0xFF;
    EXPECT_EQ(cervena, 255u);
}

TEST(ZobrazeniTest, NaNFloatSampleIsMappedWithoutHarmAndNotCounted)
{
    Mapovani m;
    const auto pixely = m.Mapuj(Snimek<float>(kF32Sedy, 2, 1, {std::nanf(""), 4294967296.0f}), Urovne(0, 4294967295u));
    EXPECT_EQ(Modra(pixely[0]), 0u);
    EXPECT_EQ(Modra(pixely[1]), 255u);
    // A total of 1 shows that only the finite sample was counted and the NaN was left out.
    EXPECT_EQ(m.histogram.Histogram.Celkem(), 1u);
    EXPECT_EQ(m.histogram.Histogram.Kanal[0][65535], 1u); // 2^32 stays inside the counters
}

TEST(ZobrazeniTest, PatternTablesForMirrorAndRotation)
{
    struct Pripad {
        std::int32_t maska, uhel;
        bool h, v;
        std::int32_t ocekavana;
    };
    // An angle of 45 leaves the pattern unchanged, and no pattern stays no pattern under any turn.
    const std::vector<Pripad> pripady{
        {kRggb, 0, true, false, kGrbg}, {kRggb, 90, false, false, kGrbg},
        {kRggb, 0, false, true, kGbrg}, {kGrbg, 0, true, false, kRggb},
        {kGrbg, 0, false, true, kBggr}, {kGbrg, 0, true, false, kBggr},
        {kGbrg, 0, false, true, kRggb}, {kBggr, 0, true, false, kGbrg},
        {kBggr, 0, false, true, kGrbg}, {kRggb, 180, false, false, kBggr},
        {kRggb, 270, false, false, kGbrg}, {kGrbg, 90, false, false, kBggr},
        {kGrbg, 180, false, false, kGbrg}, {kGrbg, 270, false, false, kRggb},
        {kGbrg, 90, false, false, kRggb}, {kGbrg, 180, false, false, kGrbg},
        {kGbrg, 270, false, false, kBggr}, {kBggr, 90, false, false, kGbrg},
        {kBggr, 180, false, false, kRggb}, {kBggr, 270, false, false, kGrbg},
        // the mirror first, then the turn; both mirror flags: left-right wins
        {kRggb, 90, true, false, kBggr}, {kRggb, 0, true, true, kGrbg},
        {kMaskaZadna, 90, true, false, kMaskaZadna}, {kBggr, 45, false, false, kBggr},
    };
    for (const Pripad& p : pripady)
        EXPECT_EQ(UpravMaskuNaOrientaci(p.maska, p.uhel, p.h, p.v), p.ocekavana)
            << p.maska << " " << p.uhel << " " << p.h << p.v;
}

std::vector<std::uint16_t> Vzorky(std::size_t pocet)
{
    std::vector<std::uint16_t> v(pocet);
    // This spreads values over the 16-bit range deterministically. For example, i = 9 gives 71271
    // mod 65536 = 5735.
    for (std::size_t i = 0; i < pocet; ++i) v[i] = static_cast<std::uint16_t>((i * 7919u) % 65536);
    return v;
}

TEST(ZobrazeniTest, FewerRowsThanTwiceTheThreadsGiveTheSameBitmapAsOneThread)
{
    for (std::int32_t maska : {kMaskaZadna, kGbrg}) {
        // Heights of 1 to 7 rows with four threads leave some bands with one row or none.
        for (std::uint32_t vyska : {1u, 3u, 5u, 7u}) {
            const auto snimek = Snimek<std::uint16_t>(kU16Sedy, 5, vyska, Vzorky(5 * vyska));
            TNastaveniZobrazeni n = Urovne(1000, 60000);
            n.TypMasky = maska;
            Mapovani jedno(1), ctyri(4);
            EXPECT_EQ(jedno.Mapuj(snimek, n), ctyri.Mapuj(snimek, n)) << vyska << " rows, pattern " << maska;
            // The output counts must also agree, not just the pixels.
            EXPECT_EQ(jedno.zobrazeni.HistogramVystupu.Skupina, ctyri.zobrazeni.HistogramVystupu.Skupina);
        }
    }
}

TEST(ZobrazeniTest, APatternOnAColourCodeIsIgnored)
{
    const auto snimek = Snimek<std::uint16_t>(kU16Barva, 4, 2, Vzorky(24));
    TNastaveniZobrazeni n = Urovne(0, 65535);
    Mapovani m;
    const auto bezMasky = m.Mapuj(snimek, n);
    n.TypMasky = kRggb;
    // On a colour code, setting TypMasky changes no byte of the output.
    EXPECT_EQ(m.Mapuj(snimek, n), bezMasky);
}

TEST(ZobrazeniTest, PatternInterpolationOfAFlatFieldDarkensOnlyTheBorder)
{
    // All samples 200 through RGGB: inside, every colour is 200; at the
    // border missing neighbours count 0 with the divisor kept.
    const auto snimek = Snimek<std::uint8_t>(kU8Sedy, 5, 4, std::vector<std::uint8_t>(20, 200));
    TNastaveniZobrazeni n = Urovne(0, 255);
    n.TypMasky = kRggb;
    Mapovani m;
    const auto p = m.Mapuj(snimek, n);
    // Index 1 * 5 + 2 is row 1, column 2.
    EXPECT_EQ(p[1 * 5 + 2], Pixel(200, 200, 200));           // inside (odd row, even column: green)
    // In the red corner, green has 2 of its 4 neighbours, giving 200 * 2 / 4 = 100, and blue has 1
    // of 4, giving 50.
    EXPECT_EQ(p[0], Pixel(200, 100, 50));                    // red corner: green 2 of 4, blue 1 of 4
    EXPECT_EQ(p[4], Pixel(200, 100, 50));                    // odd width: last column red, right side missing
    // Counts sit on the 16-bit scale, so the 8-bit value 200 lands in bin 200 << 8 = 51200.
    EXPECT_EQ(m.histogram.Histogram.Kanal[0][200 << 8] > 0, true);
    EXPECT_FALSE(m.histogram.VzorkySpocitany); // the counts are of interpolated bytes
}

TEST(ZobrazeniTest, SuperpixelHalvesAndDropsTheOddRowAndColumn)
{
    // Rows are 5 samples wide, so the top-left 2 x 2 block is 0, 4, 16 and 20.
    const auto snimek = Snimek<std::uint8_t>(kU8Sedy, 5, 3, {0, 4, 8, 12, 255, 16, 20, 24, 28, 255, 255, 255, 255, 255, 255});
    TNastaveniZobrazeni n = Urovne(0, 255);
    n.Superpixel = true;
    Mapovani m;
    m.Mapuj(snimek, n);
    const TBitmapa& s = m.zobrazeni.SuperpixelBitmapa;
    ASSERT_EQ(s.Sirka, 2u);
    ASSERT_EQ(s.Vyska, 1u);
    const auto out = [](unsigned v) { return (v * 255) >> 8; }; // 8-bit grey output of a sample
    // With out(v) = (v * 255) >> 8 the outputs are 0, 3, 15 and 19. Their sum of 37 shifted right
    // by 2 gives 9 in each colour.
    EXPECT_EQ(s.Radek(0)[0], Pixel((out(0) + out(4) + out(16) + out(20)) >> 2, (out(0) + out(4) + out(16) + out(20)) >> 2,
                                   (out(0) + out(4) + out(16) + out(20)) >> 2));
    n.Superpixel = false;
    m.Mapuj(snimek, n);
    // Turning superpixel off empties the superpixel bitmap.
    EXPECT_TRUE(m.zobrazeni.SuperpixelBitmapa.Prazdna());
}

TEST(ZobrazeniTest, CountedHistogramIsReusedAndOutputCountsMatchCountingThem)
{
    // A 16-bit image mapped twice: the second mapping takes the counts as
    // they stand; the output counts it derives equal the first's.
    const auto snimek = Snimek<std::uint16_t>(kS16Sedy, 31, 9, Vzorky(31 * 9));
    TNastaveniZobrazeni n = Urovne(2000, 50000);
    Mapovani m;
    m.Mapuj(snimek, n);
    const TSkupinyHistogramu prvni = m.zobrazeni.HistogramVystupu;
    const THistogram vzorky = m.histogram.Histogram;
    ASSERT_TRUE(m.histogram.VzorkySpocitany);
    // Called directly without clearing VzorkySpocitany, so the counts from the first mapping are
    // reused as they stand.
    PrekresliObraz(m.vlakna.VlaknaPrepoctu, snimek, n, m.histogram, m.zobrazeni, nullptr);
    EXPECT_EQ(m.zobrazeni.HistogramVystupu.Skupina, prvni.Skupina);
    EXPECT_EQ(m.histogram.Histogram.Kanal, vzorky.Kanal);
    std::uint64_t soucet = 0;
    for (auto c : prvni.Skupina[0]) soucet += c;
    // Group 0 counts every pixel once, 31 * 9 = 279.
    EXPECT_EQ(soucet, 31u * 9u);
}

} // namespace
} // namespace kveldor
