// The information panel's pictures: checkerboard tiles, the loupe with the
// point it names, and the navigator reduction.
#include "TestovaciVlakna.h"

#include "engine/Sachovnice.h"

#include <gtest/gtest.h>

namespace kveldor {
namespace {

class SachovniceTest : public test::SPracovnimiVlakny {};

// Every pixel names its own place: red and green the column, blue the row.
TBitmapa Rampa(std::uint32_t sirka, std::uint32_t vyska)
{
    TBitmapa b;
    b.NastavVelikost(sirka, vyska);
    for (std::uint32_t y = 0; y < vyska; ++y)
        for (std::uint32_t x = 0; x < sirka; ++x) b.Radek(y)[x] = Pixel(x >> 8 & 0xFF, x & 0xFF, y & 0xFF) ^ (y >> 8 << 24);
    return b;
}

std::uint32_t Bod(const TBitmapa& b, std::int64_t x, std::int64_t y) { return b.Radek(std::uint32_t(y))[x]; }

TEST_F(SachovniceTest, PetDlazdicJednaKuJedne)
{
    const TBitmapa zdroj = Rampa(6000, 4000);
    TBitmapa cil;
    ASSERT_TRUE(SlozSachovnici(zdroj, 330, 330, cil));
    ASSERT_EQ(cil.Sirka, 330u);
    ASSERT_EQ(cil.Vyska, 330u);
    struct Dlazdice {
        std::int64_t dx, dy, sx, sy;
    };
    // top left, top right, middle (around 3000, 2000), bottom left, bottom right
    for (const Dlazdice d : {Dlazdice{0, 0, 0, 0}, Dlazdice{220, 0, 5890, 0}, Dlazdice{110, 110, 2945, 1945},
                             Dlazdice{0, 220, 0, 3890}, Dlazdice{220, 220, 5890, 3890}})
        for (std::int64_t y = 0; y < 110; ++y)
            for (std::int64_t x = 0; x < 110; ++x)
                ASSERT_EQ(Bod(cil, d.dx + x, d.dy + y), Bod(zdroj, d.sx + x, d.sy + y))
                    << "tile at " << d.dx << "," << d.dy << " pixel " << x << "," << y;
    // Between the tiles: black.
    EXPECT_EQ(Bod(cil, 150, 50), kNeprusvitna);
    EXPECT_EQ(Bod(cil, 50, 150), kNeprusvitna);
}

TEST_F(SachovniceTest, MalyObrazekOriznutyAJinakCerny)
{
    const TBitmapa zdroj = Rampa(8, 8);
    TBitmapa cil;
    ASSERT_TRUE(SlozSachovnici(zdroj, 330, 330, cil));
    std::uint64_t obrazovych = 0;
    for (std::uint32_t y = 0; y < 330; ++y)
        for (std::uint32_t x = 0; x < 330; ++x) obrazovych += Bod(cil, x, y) != kNeprusvitna;
    // Each corner shows what of its 110 x 110 window lies inside the image.
    EXPECT_EQ(Bod(cil, 0, 0), Bod(zdroj, 0, 0));
    EXPECT_EQ(Bod(cil, 7, 7), Bod(zdroj, 7, 7));
    EXPECT_EQ(Bod(cil, 329, 0), Bod(zdroj, 7, 0));
    EXPECT_EQ(Bod(cil, 0, 329), Bod(zdroj, 0, 7));
    EXPECT_EQ(Bod(cil, 329, 329), Bod(zdroj, 7, 7));
    EXPECT_EQ(Bod(cil, 165, 165), Bod(zdroj, 4, 4)); // the middle tile's centre
    EXPECT_EQ(Bod(cil, 8, 0), kNeprusvitna);
    EXPECT_LE(obrazovych, 5u * 64);
}

TEST_F(SachovniceTest, LupaUkazujeCtenyBod)
{
    struct Pripad {
        std::uint32_t sirka, vyska;
        std::int32_t vlevo, nahore;
    };
    // Inside, at each edge and corner, and an image smaller than the loupe,
    // at each magnification.
    for (const std::int32_t z : {2, 4, 8})
    for (const Pripad p : {Pripad{400, 300, 50, 60}, Pripad{400, 300, 0, 0}, Pripad{400, 300, 236, 136},
                           Pripad{400, 300, 0, 136}, Pripad{400, 300, 236, 0}, Pripad{30, 40, 0, 0}}) {
        SCOPED_TRACE(z);
        const TBitmapa zdroj = Rampa(p.sirka, p.vyska);
        TBitmapa cil;
        ASSERT_TRUE(SlozLupu(zdroj, p.vlevo, p.nahore, 330, 330, cil, z));
        for (std::int32_t y = 0; y < 330; ++y)
            for (std::int32_t x = 0; x < 330; ++x) {
                const auto bod = BodVLupe(x, y, 330, 330, p.vlevo, p.nahore, p.sirka, p.vyska, z);
                if (!bod) {
                    ASSERT_EQ(Bod(cil, x, y), kNeprusvitna) << x << "," << y;
                    continue;
                }
                ASSERT_EQ(Bod(cil, x, y), Bod(zdroj, bod->Sloupec, bod->Radek)) << x << "," << y;
                ASSERT_EQ(bod->Sloupec, std::uint32_t(bod->X));
                ASSERT_EQ(bod->Radek, std::uint32_t(bod->Y));
            }
        // The border names nothing; the first inner pixel is the window's first.
        EXPECT_FALSE(BodVLupe(0, 5, 330, 330, p.vlevo, p.nahore, p.sirka, p.vyska, z));
        EXPECT_FALSE(BodVLupe(329, 5, 330, 330, p.vlevo, p.nahore, p.sirka, p.vyska, z));
        const auto prvni = BodVLupe(1, 1, 330, 330, p.vlevo, p.nahore, p.sirka, p.vyska, z);
        ASSERT_TRUE(prvni);
        EXPECT_EQ(prvni->X, float(p.vlevo));
        EXPECT_EQ(BodVLupe(2, 1, 330, 330, p.vlevo, p.nahore, p.sirka, p.vyska, z)->X, float(p.vlevo) + 1.0f / z);
        EXPECT_EQ(BodVLupe(1 + z, 1, 330, 330, p.vlevo, p.nahore, p.sirka, p.vyska, z)->Sloupec, std::uint32_t(p.vlevo + 1));
    }
}

TEST_F(SachovniceTest, NavigacePrumeremDoVelikostiPolicka)
{
    TBitmapa zdroj;
    zdroj.NastavVelikost(1000, 500);
    for (std::uint32_t y = 0; y < 500; ++y)
        for (std::uint32_t x = 0; x < 1000; ++x) zdroj.Radek(y)[x] = (x + y) % 2 ? Pixel(255, 255, 255) : Pixel(1, 1, 1);
    TBitmapa cil;
    ASSERT_TRUE(PripravNavigaci(zdroj, 330, 200, cil, Vlakna().VlaknaPrumerovani));
    // g = max(1000/330, 500/200) = 3.03: 330 x 165, blocks of 3 x 3.
    EXPECT_EQ(cil.Sirka, 330u);
    EXPECT_EQ(cil.Vyska, 165u);
    const std::uint32_t p = Bod(cil, 10, 10) & 0xFFFFFF;
    EXPECT_TRUE(p == 0x717171 || p == 0x8D8D8D) << std::hex << p; // (4·1 + 5·255) / 9 or (5·1 + 4·255) / 9
    EXPECT_EQ(RozmerNavigace(1000, 500, 330, 200).Sirka, 330);

    // A small image is copied and drawn enlarged; a hidden navigator gets nothing.
    const TBitmapa maly = Rampa(30, 40);
    ASSERT_TRUE(PripravNavigaci(maly, 330, 200, cil, Vlakna().VlaknaPrumerovani));
    EXPECT_EQ(cil.Sirka, 30u);
    EXPECT_EQ(Bod(cil, 29, 39), Bod(maly, 29, 39));
    EXPECT_EQ(RozmerNavigace(30, 40, 330, 200).Vyska, 200);
    EXPECT_FALSE(PripravNavigaci(zdroj, 0, 0, cil, Vlakna().VlaknaPrumerovani));
    EXPECT_TRUE(cil.Prazdna());
}

} // namespace
} // namespace kveldor
