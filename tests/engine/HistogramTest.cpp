// Histogram counting and drawing, and the automatic stretch's level search.
#include "ObrazekTestu.h"

#include "engine/AutomatickeRoztazeni.h"
#include "engine/Histogram.h"
#include "engine/Vlakna.h"
#include "engine/VykresleniHistogramu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kveldor {
namespace {

using test::Snimek;

// Pairs a worker pool with one reusable histogram record so a test can count several snapshots in
// a row; the constructor starts the given number of threads, 3 by default.
struct Pocitani {
    TPracovniVlakna vlakna;
    THistogramSnimku histogram;
    explicit Pocitani(unsigned vlaken = 3) { vlakna.VytvorVlakna(vlaken); }
    // Returns a reference into the member record, so each later call overwrites what an earlier
    // caller is still holding.
    const THistogram& Spocti(const TStavSnimku& snimek, TBitmapa* bitmapa = nullptr)
    {
        histogram.VzorkySpocitany = false; // every call brings other samples
        ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, histogram, bitmapa);
        return histogram.Histogram;
    }
};

// Each case names the channel and bin its sample must land in. Traced: 8-bit 255 lands in bin
// 65280 (255 × 256), blue 3 in bin 768, 16-bit 1234 in bin 1234, a double of 65536 × 7 in bin 7.
// Values past the top (32-bit max, 2^32, 1e300) clamp to bin 65535, and −5.0 clamps to bin 0.
TEST(HistogramTest, BinsOfEveryCodeStayInsideTheScale)
{
    struct Pripad {
        const char* nazev;
        TStavSnimku snimek;
        unsigned kanal, bin;
        std::uint64_t pocet;
    };
    std::vector<Pripad> pripady;
    pripady.push_back({"8-bit", Snimek<std::uint8_t>(kU8Sedy, 2, 1, {255, 255}), 0, 65280, 2});
    pripady.push_back({"8-bit colour blue", Snimek<std::uint8_t>(kU8Barva, 1, 1, {1, 2, 3}), 2, 768, 1});
    pripady.push_back({"16-bit", Snimek<std::uint16_t>(kS16Sedy, 1, 1, {1234}), 0, 1234, 1});
    pripady.push_back({"raw decoded green", Snimek<std::uint16_t>(kRawDekodovany, 1, 1, {1, 999, 3}), 1, 999, 1});
    pripady.push_back({"32-bit", Snimek<std::uint32_t>(kS32Sedy, 1, 1, {0xFFFFFFFFu}), 0, 65535, 1});
    pripady.push_back({"float at 2^32", Snimek<float>(kF32Sedy, 1, 1, {4294967296.0f}), 0, 65535, 1});
    pripady.push_back({"float negative", Snimek<float>(kF32Sedy, 1, 1, {-5.0f}), 0, 0, 1});
    pripady.push_back({"int64 at 2^32", Snimek<std::int64_t>(kS64Sedy, 1, 1, {4294967296LL}), 0, 65535, 1});
    pripady.push_back({"double", Snimek<double>(kF64Sedy, 1, 1, {65536.0 * 7}), 0, 7, 1});
    pripady.push_back({"double at 1e300", Snimek<double>(kF64Sedy, 1, 1, {1e300}), 0, 65535, 1});
    // One pool serves every case, which also checks that a reused record starts clean each time.
    Pocitani p;
    for (Pripad& c : pripady) {
        const THistogram& h = p.Spocti(c.snimek);
        EXPECT_EQ(h.Kanal[c.kanal][c.bin], c.pocet) << c.nazev;
        // The colour and decoded RAW codes count three samples per pixel, so their total is three
        // times the pixel count; grey codes count one.
        EXPECT_EQ(h.Celkem(), c.pocet * (c.snimek.TypDatSnimku == kU8Barva || c.snimek.TypDatSnimku == kRawDekodovany ? 3 : 1))
            << c.nazev;
    }
}

// The green sample 65536.0 lands in bin 1, as the double case's scale predicts, and a total of 1
// shows that both NaNs were skipped.
TEST(HistogramTest, NaNSamplesAreNotCounted)
{
    Pocitani p;
    const THistogram& h = p.Spocti(Snimek<float>(kF32Barva, 1, 1, {std::nanf(""), 65536.0f, std::nanf("")}));
    EXPECT_EQ(h.Celkem(), 1u);
    EXPECT_EQ(h.Kanal[1][1], 1u);
}

// With 4 threads and only 3 pixels, every count ends up in the last thread's own histogram (index
// 3), and the merged result still has the full counts.
TEST(HistogramTest, FewerPixelsThanThreadsAreAllCountedByTheLast)
{
    Pocitani p(4);
    const THistogram& h = p.Spocti(Snimek<std::uint16_t>(kU16Sedy, 3, 1, {5, 5, 6}));
    EXPECT_EQ(h.Kanal[0][5], 2u);
    EXPECT_EQ(h.Kanal[0][6], 1u);
    EXPECT_EQ(p.vlakna.VlaknaPrepoctu[3].HistogramDat.Kanal[0][5], 2u);
}

// The value 255 lands in bin 65280, which falls in group 255 (256 bins a group). That group is the
// largest, yet every pixel of the drawn bitmap must stay black.
TEST(HistogramTest, AllWhite8BitImageDrawsNoVisibleBar)
{
    Pocitani p;
    TBitmapa bitmapa;
    bitmapa.NastavVelikost(kSirkaHistogramu, kVyskaHistogramu);
    p.Spocti(Snimek<std::uint8_t>(kU8Sedy, 4, 4, std::vector<std::uint8_t>(16, 255)), &bitmapa);
    const TSkupinyHistogramu skupiny = SkupinyZHistogramu(p.histogram.Histogram);
    EXPECT_EQ(skupiny.Skupina[0][255], 16u);
    EXPECT_EQ(skupiny.Nejvetsi, 16u);
    for (std::uint32_t y = 0; y < bitmapa.Vyska; ++y)
        for (std::uint32_t x = 0; x < bitmapa.Sirka; ++x) ASSERT_EQ(bitmapa.Radek(y)[x], Pixel(0, 0, 0));
}

// Bar height is the log of the count scaled against the largest: 1000 of 1000 gives log(100) × 20
// ≈ 92 rows. A count of 1 scales to 0.1, whose log is negative, so it draws nothing. A column
// where all three channels are set draws white; channel 0 alone draws red.
TEST(HistogramTest, BarsAreLogScaledAndColourPensMerge)
{
    TSkupinyHistogramu skupiny;
    for (unsigned k = 0; k < 3; ++k) skupiny.Skupina[k][10] = 1000;
    skupiny.Skupina[0][20] = 1000;
    skupiny.Skupina[1][30] = 1; // scaled to 0.1: no bar
    skupiny.SpoctiNejvetsi();
    TBitmapa b;
    b.NastavVelikost(kSirkaHistogramu, kVyskaHistogramu);
    VykresliHistogram(b, skupiny, true);
    const std::int64_t h = std::llrint(std::log(100.0) * 20); // 92: rows 100 - 92 + 1 .. 99
    EXPECT_EQ(b.Radek(99)[10], Pixel(255, 255, 255));
    EXPECT_EQ(b.Radek(std::uint32_t(100 - h + 1))[10], Pixel(255, 255, 255));
    EXPECT_EQ(b.Radek(std::uint32_t(100 - h))[10], Pixel(0, 0, 0));
    EXPECT_EQ(b.Radek(99)[20], Pixel(255, 0, 0));
    EXPECT_EQ(b.Radek(99)[30], Pixel(0, 0, 0));
    VykresliHistogram(b, skupiny, false); // grey: channel 0 in white only
    EXPECT_EQ(b.Radek(99)[20], Pixel(255, 255, 255));
}

// On the heap: a histogram is 1.5 MB, too much for a test's stack frame.
std::shared_ptr<THistogram> Sedy(const std::vector<std::pair<unsigned, std::uint64_t>>& biny)
{
    // Only channel 0 is filled; the other channels and bins are left as constructed.
    auto h = std::make_shared<THistogram>();
    for (auto [bin, pocet] : biny) h->Kanal[0][bin] = pocet;
    return h;
}

// Each case gives the lower and upper percentages and the class, and expects the two levels. Class
// 1 keeps bin numbers, class 0 divides by 255 and rounds, and class 2 multiplies by 65535.
TEST(HistogramTest, AutomaticStretchThresholdsAndClassConversion)
{
    struct Pripad {
        const char* nazev;
        std::shared_ptr<THistogram> histogram;
        double minimum, maximum;
        std::int32_t trida;
        double spodni, horni;
    };
    std::vector<Pripad> pripady;
    // 100000 pixels over bins 1000..1099: u = 99900 and a = 10. The flat run
    // below bin 1000 is filled 0, 1, 2, ... so the lower level is bin 10; the
    // running total of the bins before 1099 (99000) decides the upper.
    auto rovnomerny = Sedy({});
    for (unsigned b = 1000; b < 1100; ++b) rovnomerny->Kanal[0][b] = 1000;
    pripady.push_back({"100000 pixels", rovnomerny, 0.1, 99.9, 1, 10, 1099});
    // 1000 pixels: a = 0, so the lower level is bin 0.
    pripady.push_back({"1000 pixels", Sedy({{500, 1000}}), 0.1, 99.9, 1, 0, 500});
    // Class 0 converts by b / 255 rounded (62016 / 255 = 243.2).
    pripady.push_back({"8-bit top bin", Sedy({{65280, 10}}), 1.0, 99.0, 0, 0, 243});
    // 50 pixels at bin 0 and 50 at bin 2: the lower level is 0, and the upper bin 2 becomes 2 ×
    // 65535 for class 2.
    pripady.push_back({"32-bit class", Sedy({{0, 50}, {2, 50}}), 1.0, 99.0, 2, 0, 2 * 65535.0});
    // Nothing counted: every entry is 0, the top bin and bin 0 decide.
    pripady.push_back({"empty histogram", Sedy({}), 1.0, 99.0, 1, 0, 65535});
    // Bin 0 alone: the upper search ends at bin 0 and 0 becomes 1.
    pripady.push_back({"all at zero", Sedy({{0, 100}}), 1.0, 99.0, 1, 0, 1});
    for (const Pripad& p : pripady) {
        const TUrovne u = NajdiUrovneRoztazeni(*p.histogram, p.minimum, p.maximum, p.trida, {7, 8});
        EXPECT_EQ(u.Spodni, p.spodni) << p.nazev;
        EXPECT_EQ(u.Horni, p.horni) << p.nazev;
    }
}

// Counts of 4 at bin 0 and 8 at bin 4 give a total of 12; channel 0 holds running totals that
// include each bin, so bins 1 to 3 sit flat at 4 before filling.
TEST(HistogramTest, FlatRunsOfTheCumulativeHistogramAreFilledLinearly)
{
    TKumulativniHistogram k;
    KumulativniHistogram(*Sedy({{0, 4}, {4, 8}}), k);
    EXPECT_EQ(k.Celkem, 12u);
    EXPECT_EQ(k.Kanal[0][3], 4u);
    EXPECT_EQ(k.Kanal[1][4], 4u); // channel 1 holds the running total before bin 4
    VyplnRovneUseky(k);
    // channel 0: 4 at bin 0, 12 at bin 4: bins 1..3 become 6, 8, 10
    EXPECT_EQ(k.Kanal[0][1], 6u);
    EXPECT_EQ(k.Kanal[0][2], 8u);
    EXPECT_EQ(k.Kanal[0][3], 10u);
    // Bins past the last change stay at the total.
    EXPECT_EQ(k.Kanal[0][5], 12u);
}

} // namespace
} // namespace kveldor
