// Reduction of the 32-bit display bitmap by skipping and by averaging, on
// their own pools.
#include "TestovaciVlakna.h"

#include "engine/Zmenseni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace kveldor {
namespace {

// Each test takes its pools from test::TestovaciVlakna(), so the skipping and averaging pools are
// shared across the tests.
class ZmenseniTest : public test::SPracovnimiVlakny {};

// The reducers write only the three colour bytes of a pixel. The fourth byte of every output pixel
// therefore keeps this value, and the tests check for that.
constexpr std::uint8_t kNeprepsano = 0xAB; // what the destination holds before

// Four bytes per pixel, rows stored one after another without padding. Pixel returns the pixel's
// first byte at index (y * sirka + x) * 4. For example, (2, 1) in a bitmap 7 wide is at byte 36.
struct Bitmapa {
    int sirka, vyska;
    std::vector<std::uint8_t> bajty;
    Bitmapa(int w, int h, std::uint8_t vypln = kNeprepsano) : sirka(w), vyska(h), bajty(std::size_t(w) * h * 4, vypln) {}
    std::uint8_t* Pixel(int x, int y) { return &bajty[(std::size_t(y) * sirka + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const { return &bajty[(std::size_t(y) * sirka + x) * 4]; }
};

// All four bytes of each pixel are random, but the seed makes every case repeatable.
Bitmapa Nahodna(int w, int h, std::uint32_t seminko)
{
    Bitmapa b(w, h);
    std::mt19937 gen(seminko);
    for (auto& x : b.bajty) x = static_cast<std::uint8_t>(gen());
    return b;
}

Bitmapa Preskakovanim(const Bitmapa& zdroj, int k)
{
    // The output size is the source size divided by k with the remainder dropped, so 5 x 5 by 2
    // gives 2 x 2. The call takes output rows before columns, then the source row length in
    // pixels.
    Bitmapa cil(zdroj.sirka / k, zdroj.vyska / k);
    PrekresliPreskakovanim(cil.bajty.data(), zdroj.bajty.data(), cil.vyska, cil.sirka, static_cast<std::uint8_t>(k),
                           zdroj.sirka, test::TestovaciVlakna().VlaknaPreskakovani);
    return cil;
}

Bitmapa Prumerovanim(const Bitmapa& zdroj, int k)
{
    Bitmapa cil(zdroj.sirka / k, zdroj.vyska / k);
    PrekresliPrumerovanim(cil.bajty.data(), zdroj.bajty.data(), cil.vyska, cil.sirka, static_cast<std::uint8_t>(k),
                          zdroj.sirka, test::TestovaciVlakna().VlaknaPrumerovani);
    return cil;
}

// Block means as the definition reads: 64-bit sums, integer division.
Bitmapa PrumerPodleDefinice(const Bitmapa& zdroj, int k)
{
    // Only bytes 0 to 2 are filled, so the fourth byte keeps kNeprepsano just as the reducers
    // leave it.
    Bitmapa cil(zdroj.sirka / k, zdroj.vyska / k);
    for (int y = 0; y < cil.vyska; ++y)
        for (int x = 0; x < cil.sirka; ++x)
            for (int b = 0; b < 3; ++b) {
                std::uint64_t soucet = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) soucet += zdroj.Pixel(x * k + dx, y * k + dy)[b];
                // The sum is truncated by integer division. At k = 255 a full block sums to 255 *
                // 65025 = 16581375, which fits easily in 64 bits.
                cil.Pixel(x, y)[b] = static_cast<std::uint8_t>(soucet / (std::uint64_t(k) * k));
            }
    return cil;
}

TEST_F(ZmenseniTest, FactorOneCopiesTheThreeColourBytes)
{
    const Bitmapa zdroj = Nahodna(7, 5, 1);
    Bitmapa ocekavana = zdroj;
    // Starting at 3 and stepping by 4 reaches the fourth byte of every pixel.
    for (std::size_t i = 3; i < ocekavana.bajty.size(); i += 4) ocekavana.bajty[i] = kNeprepsano;
    EXPECT_EQ(Preskakovanim(zdroj, 1).bajty, ocekavana.bajty);
    EXPECT_EQ(Prumerovanim(zdroj, 1).bajty, ocekavana.bajty);
}

TEST_F(ZmenseniTest, FiveByFiveByTwoNeverReadsTheLastRowAndColumn)
{
    // The last row and column are set to 255 in every channel. Because 5 / 2 = 2 output pixels per
    // axis, any 255 in the results would show that those pixels were read.
    Bitmapa zdroj(5, 5, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool okraj = x == 4 || y == 4;
            // Blue is 10 * (y * 5 + x), so the skipped top-left pixels (0,0), (2,0), (0,2) and
            // (2,2) give 0, 20, 100 and 120.
            zdroj.Pixel(x, y)[0] = okraj ? 255 : static_cast<std::uint8_t>(10 * (y * 5 + x)); // blue
            zdroj.Pixel(x, y)[1] = okraj ? 255 : 4;                                           // green
            zdroj.Pixel(x, y)[2] = okraj ? 255 : static_cast<std::uint8_t>(x == 0 && y == 0 ? 3 : 0); // red
        }
    const Bitmapa preskok = Preskakovanim(zdroj, 2);
    ASSERT_EQ(preskok.bajty.size(), 16u);
    const std::vector<std::uint8_t> levyHorni{0, 4, 3, kNeprepsano, 20, 4, 0, kNeprepsano,
                                              100, 4, 0, kNeprepsano, 120, 4, 0, kNeprepsano};
    EXPECT_EQ(preskok.bajty, levyHorni);
    // Blue means of the blocks {0,10,50,60}, {20,30,70,80}, {100,110,150,160},
    // {120,130,170,180}; red 3 div 4 = 0 in the first block.
    const std::vector<std::uint8_t> prumery{30, 4, 0, kNeprepsano, 50, 4, 0, kNeprepsano,
                                            130, 4, 0, kNeprepsano, 150, 4, 0, kNeprepsano};
    EXPECT_EQ(Prumerovanim(zdroj, 2).bajty, prumery);
}

TEST_F(ZmenseniTest, AveragingDropsTheRemainder)
{
    Bitmapa zdroj(2, 2, 0);
    zdroj.Pixel(1, 1)[0] = zdroj.Pixel(1, 1)[1] = zdroj.Pixel(1, 1)[2] = 255;
    const Bitmapa cil = Prumerovanim(zdroj, 2);
    // The block sums to 255 and 255 / 4 = 63.75 truncates to 63.
    EXPECT_EQ(cil.bajty, (std::vector<std::uint8_t>{63, 63, 63, kNeprepsano}));
}

TEST_F(ZmenseniTest, AveragingIsExactAtTheEdgesOfEveryDivisor)
{
    // For every k, sums of exactly 255 k^2, one below it, and one above
    // 254 k^2: the divisions must give 255, 254 and 254.
    for (int k = 1; k <= 255; ++k) {
        // A single block of k x k pixels gives one output pixel.
        Bitmapa zdroj(k, k, 0);
        for (int y = 0; y < k; ++y)
            for (int x = 0; x < k; ++x) {
                std::uint8_t* p = zdroj.Pixel(x, y);
                p[0] = 255;
                // With one 254 among 255s the sum is 255k² - 1, which still divides to 254 even at
                // k = 1.
                p[1] = (x == 0 && y == 0) ? 254 : 255;
                // With one 255 among 254s the sum is 254k² + 1, which divides to 254 except at k =
                // 1, where the pixel is the 255 alone.
                p[2] = (x == k - 1 && y == k - 1) ? 255 : 254;
            }
        const Bitmapa cil = Prumerovanim(zdroj, k);
        ASSERT_EQ(cil.bajty[0], 255) << "k = " << k;
        ASSERT_EQ(cil.bajty[1], 254) << "k = " << k;
        ASSERT_EQ(cil.bajty[2], k == 1 ? 255 : 254) << "k = " << k; // one pixel: the 255 alone
    }
}

TEST_F(ZmenseniTest, RandomBitmapsMatchTheDefinition)
{
    struct Pripad {
        int sirka, vyska, k;
    };
    // Widths that are no multiple of k, bands of a few rows, one output row
    // for three workers, and more than one batch of output columns.
    for (const Pripad p : {Pripad{37, 29, 3}, Pripad{64, 64, 8}, Pripad{9, 2, 2}, Pripad{600, 21, 2},
                           Pripad{255, 300, 255}, Pripad{100, 7, 7}, Pripad{31, 31, 1}}) {
        // The seed depends on width and k, so each case has its own repeatable bitmap.
        const Bitmapa zdroj = Nahodna(p.sirka, p.vyska, static_cast<std::uint32_t>(p.sirka * 1000 + p.k));
        EXPECT_EQ(Prumerovanim(zdroj, p.k).bajty, PrumerPodleDefinice(zdroj, p.k).bajty)
            << p.sirka << "x" << p.vyska << " by " << p.k;
        const Bitmapa preskok = Preskakovanim(zdroj, p.k);
        bool shoda = true;
        for (int y = 0; y < preskok.vyska; ++y)
            for (int x = 0; x < preskok.sirka; ++x)
                for (int b = 0; b < 3; ++b)
                    shoda = shoda && preskok.Pixel(x, y)[b] == zdroj.Pixel(x * p.k, y * p.k)[b];
        EXPECT_TRUE(shoda) << p.sirka << "x" << p.vyska << " by " << p.k;
    }
}

// A view smaller than the blocks takes, for each of its pixels, the block
// under the pixel's centre.
TEST_F(ZmenseniTest, AViewSmallerThanTheBlocksShowsTheBlockUnderEachPixelCentre)
{
    struct Pripad {
        int sirka, vyska, k, sirkaPohledu, vyskaPohledu;
    };
    // Views a little smaller than the blocks (as at scale to window), half
    // of them, one pixel, and every block.
    for (const Pripad p : {Pripad{6000, 40, 8, 721, 4}, Pripad{64, 64, 4, 8, 8}, Pripad{37, 29, 3, 1, 1},
                           Pripad{600, 21, 2, 300, 10}, Pripad{100, 70, 7, 13, 9}, Pripad{2100, 36, 18, 99, 2}}) {
        const Bitmapa zdroj = Nahodna(p.sirka, p.vyska, static_cast<std::uint32_t>(p.sirka * 7 + p.k));
        const Bitmapa prumery = PrumerPodleDefinice(zdroj, p.k);
        const auto k = static_cast<std::uint8_t>(p.k);
        const TPohled velikost{p.sirkaPohledu, p.vyskaPohledu};
        Bitmapa prumerovanim(p.sirkaPohledu, p.vyskaPohledu), preskakovanim(p.sirkaPohledu, p.vyskaPohledu);
        auto& vlakna = test::TestovaciVlakna();
        // The block grid size is passed as rows and columns, and the view size decides how many
        // pixels are written.
        PrekresliPrumerovanim(prumerovanim.bajty.data(), zdroj.bajty.data(), prumery.vyska, prumery.sirka, k, p.sirka,
                              vlakna.VlaknaPrumerovani, velikost);
        PrekresliPreskakovanim(preskakovanim.bajty.data(), zdroj.bajty.data(), prumery.vyska, prumery.sirka, k,
                               p.sirka, vlakna.VlaknaPreskakovani, velikost);
        int chyb = 0;
        for (int y = 0; y < p.vyskaPohledu; ++y)
            for (int x = 0; x < p.sirkaPohledu; ++x) {
                // The view pixel's centre is mapped onto the block grid. In the first case there
                // are 6000 / 8 = 750 blocks across a 721-pixel view, so x = 0 gives floor(0.52) =
                // 0 and x = 720 gives floor(749.48) = 749.
                const int bx = int(std::floor((x + 0.5) * prumery.sirka / p.sirkaPohledu));
                const int by = int(std::floor((y + 0.5) * prumery.vyska / p.vyskaPohledu));
                for (int b = 0; b < 3; ++b) {
                    chyb += prumerovanim.Pixel(x, y)[b] != prumery.Pixel(bx, by)[b];
                    chyb += preskakovanim.Pixel(x, y)[b] != zdroj.Pixel(bx * p.k, by * p.k)[b];
                }
                // Both reducers must leave the fourth byte of each view pixel unwritten.
                chyb += prumerovanim.Pixel(x, y)[3] != kNeprepsano || preskakovanim.Pixel(x, y)[3] != kNeprepsano;
            }
        EXPECT_EQ(chyb, 0) << p.sirka << "x" << p.vyska << " by " << p.k << " into " << p.sirkaPohledu << "x"
                           << p.vyskaPohledu;
    }
}

TEST_F(ZmenseniTest, RequestsOutsideTheSourceWriteNothing)
{
    const Bitmapa zdroj = Nahodna(8, 8, 5);
    Bitmapa cil(4, 4);
    // Every call below must leave these bytes exactly as they are.
    const std::vector<std::uint8_t> puvodni = cil.bajty;
    auto& vlakna = test::TestovaciVlakna();
    // k = 0, and 4 output columns of 3 source pixels from an 8-pixel row.
    PrekresliPrumerovanim(cil.bajty.data(), zdroj.bajty.data(), 4, 4, 0, 8, vlakna.VlaknaPrumerovani);
    // Four output columns times k = 3 needs 12 source pixels, but the row holds only 8.
    PrekresliPreskakovanim(cil.bajty.data(), zdroj.bajty.data(), 2, 4, 3, 8, vlakna.VlaknaPreskakovani);
    PrekresliPrumerovanim(cil.bajty.data(), zdroj.bajty.data(), 2, 4, 3, 8, vlakna.VlaknaPrumerovani);
    // A request for zero output rows.
    PrekresliPrumerovanim(cil.bajty.data(), zdroj.bajty.data(), 0, 4, 2, 8, vlakna.VlaknaPrumerovani);
    // A view wider or taller than the blocks.
    PrekresliPrumerovanim(cil.bajty.data(), zdroj.bajty.data(), 4, 4, 2, 8, vlakna.VlaknaPrumerovani, TPohled{5, 2});
    PrekresliPreskakovanim(cil.bajty.data(), zdroj.bajty.data(), 4, 4, 2, 8, vlakna.VlaknaPreskakovani, TPohled{2, 5});
    EXPECT_EQ(cil.bajty, puvodni);
}

} // namespace
} // namespace kveldor
