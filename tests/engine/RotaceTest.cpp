// Quarter turns and mirrors of the samples, on every pixel size, and the
// orientation state.
#include "TestovaciVlakna.h"

#include "engine/Rotace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace kveldor {
namespace {

class RotaceTest : public test::SPracovnimiVlakny {};

RozdelovacPrace& Pool() { return test::TestovaciVlakna().VlaknaPrepoctu; }

// A loaded image whose byte j of pixel p holds p * 16 + j, so that any
// misplaced pixel or byte shows.
TStavSnimku Snimek(std::uint32_t kod, std::uint32_t sirka, std::uint32_t vyska)
{
    TStavSnimku s;
    const std::size_t bajtu = std::size_t(sirka) * vyska * BajtuNaPixel(kod);
    s.SurovaData.Reserve(bajtu);
    for (std::size_t i = 0; i < bajtu; ++i)
        s.SurovaData.data()[i] = static_cast<std::uint8_t>(i / BajtuNaPixel(kod) * 16 + i % BajtuNaPixel(kod));
    s.SirkaSnimku = sirka;
    s.VyskaSnimku = vyska;
    s.TypDatSnimku = kod;
    // Codes for which PocitaVzorky is true count three elements per pixel; all others count one.
    s.PocetPrvku = std::uint64_t(sirka) * vyska * (PocitaVzorky(kod) ? 3 : 1);
    s.DruhSouboru = kDruhFits;
    return s;
}

std::vector<std::uint8_t> Bajty(const TStavSnimku& s)
{
    // Reads PocetPixelu × BajtuNaPixel bytes, so a turned image is compared over the same byte
    // count as the untouched one.
    return {s.SurovaData.data(), s.SurovaData.data() + s.PocetPixelu() * BajtuNaPixel(s.TypDatSnimku)};
}

// The bytes of a Snimek() image whose pixels were rearranged into `poradi`.
std::vector<std::uint8_t> Ocekavane(std::uint32_t kod, const std::vector<int>& poradi)
{
    // For the 1-byte code, order {2, 5} gives bytes 32 and 80; a 3-byte code gives 32, 33, 34, 80,
    // 81, 82.
    const unsigned b = BajtuNaPixel(kod);
    std::vector<std::uint8_t> v;
    for (int p : poradi)
        for (unsigned j = 0; j < b; ++j) v.push_back(static_cast<std::uint8_t>(p * 16 + j));
    return v;
}

// One code of every pixel size: 1, 2, 3, 4, 6, 8, 10 and 12 bytes, and the
// two RAW codes that count samples.
const std::vector<std::uint32_t> kKodyVsechVelikosti{kU8Sedy,  kU16Sedy, kU8Barva, kF32Sedy,        kS16Barva,
                                                     kS64Sedy, kF80Sedy, kU32Barva, kRawDekodovany, kRawNahled};

TEST_F(RotaceTest, ThreeByTwoImagesOfEveryPixelSize)
{
    // Source pixels:  0 1 2
    //                 3 4 5
    struct Operace {
        const char* popis;
        bool (*proved)(TStavSnimku&);
        std::uint32_t sirka, vyska;
        std::vector<int> poradi;
    };
    // Each operation lists the size it must produce and the source pixel at each new place. A left
    // turn of the 3 × 2 grid gives rows (2, 5), (1, 4) and (0, 3).
    const std::vector<Operace> operace{
        {"left: top-left is the old top-right", [](TStavSnimku& s) { return RotujObraz(s, 0, Pool()); }, 2, 3,
         {2, 5, 1, 4, 0, 3}},
        {"right: top-left is the old bottom-left", [](TStavSnimku& s) { return RotujObraz(s, 1, Pool()); }, 2, 3,
         {3, 0, 4, 1, 5, 2}},
        {"180", [](TStavSnimku& s) { return RotujObraz180(s, Pool()); }, 3, 2, {5, 4, 3, 2, 1, 0}},
        {"mirror left-right", [](TStavSnimku& s) { return PrevratHorizontalne(s, Pool()); }, 3, 2,
         {2, 1, 0, 5, 4, 3}},
        {"mirror top-bottom", [](TStavSnimku& s) { return PrevratVertikalne(s, Pool()); }, 3, 2,
         {3, 4, 5, 0, 1, 2}},
    };
    for (std::uint32_t kod : kKodyVsechVelikosti)
        for (const Operace& o : operace) {
            // Each code and operation pair starts from a new image, so one failure cannot spread
            // into the next.
            TStavSnimku s = Snimek(kod, 3, 2);
            ASSERT_TRUE(o.proved(s)) << o.popis << ", code " << kod;
            EXPECT_EQ(s.SirkaSnimku, o.sirka) << o.popis;
            EXPECT_EQ(s.VyskaSnimku, o.vyska) << o.popis;
            EXPECT_EQ(Bajty(s), Ocekavane(kod, o.poradi)) << o.popis << ", code " << kod;
        }
}

TEST_F(RotaceTest, LargerImagesComposeAsTurnsShould)
{
    // Sizes beyond the copy's tile, odd and even, on pixels of 1 and 6 bytes.
    for (std::uint32_t kod : {kU8Sedy, kS16Barva})
        for (auto [w, h] : {std::pair{67u, 45u}, std::pair{64u, 33u}, std::pair{1u, 70u}, std::pair{70u, 1u}}) {
            const TStavSnimku puvodni = Snimek(kod, w, h);
            TStavSnimku a = Snimek(kod, w, h), b = Snimek(kod, w, h);
            RotujObraz(a, 0, Pool());
            RotujObraz(a, 1, Pool());
            EXPECT_EQ(Bajty(a), Bajty(puvodni)) << "left then right, " << w << "x" << h;
            // Three right turns are one left turn.
            RotujObraz(a, 0, Pool());
            for (int i = 0; i < 3; ++i) RotujObraz(b, 1, Pool());
            EXPECT_EQ(Bajty(a), Bajty(b)) << w << "x" << h;
            EXPECT_EQ(b.SirkaSnimku, h);
            // Two mirrors make a half turn.
            TStavSnimku c = Snimek(kod, w, h), d = Snimek(kod, w, h);
            // Mirroring left-right and then top-bottom must give exactly what a half turn gives.
            PrevratHorizontalne(c, Pool());
            PrevratVertikalne(c, Pool());
            RotujObraz180(d, Pool());
            EXPECT_EQ(Bajty(c), Bajty(d)) << w << "x" << h;
        }
}

TEST_F(RotaceTest, NothingToTurnLeavesTheImageAlone)
{
    TStavSnimku zadny = Snimek(kU8Sedy, 3, 2);
    // With kDruhZadny every operation must return false and leave the bytes in their original
    // order.
    zadny.DruhSouboru = kDruhZadny;
    EXPECT_FALSE(RotujObraz(zadny, 0, Pool()));
    EXPECT_FALSE(RotujObraz180(zadny, Pool()));
    EXPECT_FALSE(PrevratHorizontalne(zadny, Pool()));
    EXPECT_FALSE(PrevratVertikalne(zadny, Pool()));
    EXPECT_EQ(Bajty(zadny), Ocekavane(kU8Sedy, {0, 1, 2, 3, 4, 5}));

    TStavSnimku bezDat; // a failed load keeps the kind but holds no samples
    bezDat.DruhSouboru = kDruhFits;
    EXPECT_FALSE(RotujObraz(bezDat, 1, Pool()));

    TStavSnimku kratka = Snimek(kU16Sedy, 3, 2);
    kratka.VyskaSnimku = 40; // more pixels than the buffer holds
    // The stated size no longer fits the buffer, so both a turn and a mirror must refuse.
    EXPECT_FALSE(RotujObraz(kratka, 1, Pool()));
    EXPECT_FALSE(PrevratVertikalne(kratka, Pool()));
    kratka.SirkaSnimku = kratka.VyskaSnimku = 0xFFFFFFFFu; // a byte count that wraps around
    EXPECT_FALSE(RotujObraz180(kratka, Pool()));

    TStavSnimku radek = Snimek(kU8Sedy, 3, 1);
    // A one-row image mirrored top to bottom succeeds and keeps its bytes unchanged.
    EXPECT_TRUE(PrevratVertikalne(radek, Pool()));
    EXPECT_EQ(Bajty(radek), Ocekavane(kU8Sedy, {0, 1, 2}));
}

TEST_F(RotaceTest, OrientationState)
{
    struct Krok {
        std::int16_t uhel;
        std::uint8_t zrcadleni;
    };
    struct Pripad {
        const char* popis;
        std::vector<Krok> kroky;
        TOrientace vysledek;
    };
    // AktualizujOrientaci keeps an angle from 0 to 270 plus two mirror flags. Three left turns
    // wrap to 90, a pair of mirrors becomes a half turn with both flags clear, and a repeated
    // mirror cancels itself.
    const std::vector<Pripad> pripady{
        {"left then right", {{-90, kBezZrcadleni}, {90, kBezZrcadleni}}, {0, false, false}},
        {"three lefts", {{-90, kBezZrcadleni}, {-90, kBezZrcadleni}, {-90, kBezZrcadleni}}, {90, false, false}},
        {"two mirrors are a half turn", {{0, kZrcadleniHorizontalni}, {0, kZrcadleniVertikalni}}, {180, false, false}},
        {"a mirror twice is none", {{90, kBezZrcadleni}, {0, kZrcadleniVertikalni}, {0, kZrcadleniVertikalni}},
         {90, false, false}},
        {"half turns wrap", {{180, kBezZrcadleni}, {90, kBezZrcadleni}, {180, kBezZrcadleni}}, {90, false, false}},
        {"a mirror is kept", {{90, kBezZrcadleni}, {0, kZrcadleniHorizontalni}}, {90, true, false}},
        {"mirrors around a right turn", {{0, kZrcadleniVertikalni}, {90, kBezZrcadleni}, {0, kZrcadleniHorizontalni}},
         {270, false, false}},
    };
    for (const Pripad& p : pripady) {
        TOrientace o;
        for (const Krok& k : p.kroky) AktualizujOrientaci(o, k.uhel, k.zrcadleni);
        EXPECT_EQ(o.UhelOtoceni, p.vysledek.UhelOtoceni) << p.popis;
        EXPECT_EQ(o.PrevracenoHorizontalne, p.vysledek.PrevracenoHorizontalne) << p.popis;
        EXPECT_EQ(o.PrevracenoVertikalne, p.vysledek.PrevracenoVertikalne) << p.popis;
    }
}

TEST_F(RotaceTest, ExactOrientationTurnsAFreshCopyAsTheStepsDid)
{
    // Any sequence of steps, recorded with PridejKrok and applied in one
    // pass to the stored samples, gives what the steps gave one by one.
    struct Krok {
        std::int16_t uhel;
        std::uint8_t zrcadleni;
    };
    const Krok L{-90, kBezZrcadleni}, R{90, kBezZrcadleni}, P{180, kBezZrcadleni}, H{0, kZrcadleniHorizontalni},
        V{0, kZrcadleniVertikalni};
    const std::vector<std::vector<Krok>> posloupnosti{{}, {L}, {R}, {P}, {H}, {V}, {L, H}, {H, L}, {R, V},
                                                      {V, R, H}, {P, V}, {L, L, L, H, R}};
    // Uses the same dispatch as the window: a mirror first, then 180, then the sign of the angle.
    const auto proved = [](TStavSnimku& s, const Krok& k) {
        if (k.zrcadleni == kZrcadleniHorizontalni) return PrevratHorizontalne(s, Pool());
        if (k.zrcadleni == kZrcadleniVertikalni) return PrevratVertikalne(s, Pool());
        if (k.uhel == 180) return RotujObraz180(s, Pool());
        return RotujObraz(s, k.uhel < 0 ? 0 : 1, Pool());
    };
    for (std::uint32_t kod : {kU8Sedy, kS16Barva})
        for (auto [w, h] : {std::pair{67u, 45u}, std::pair{3u, 2u}, std::pair{1u, 5u}})
            for (std::size_t i = 0; i < posloupnosti.size(); ++i) {
                // The stepped copy is turned one step at a time while t records the same steps.
                // Transformuj then applies t to a new image's bytes in one pass, writing into
                // najednou.
                TStavSnimku krokovany = Snimek(kod, w, h);
                TTransformace t;
                for (const Krok& k : posloupnosti[i]) {
                    ASSERT_TRUE(proved(krokovany, k));
                    PridejKrok(t, k.uhel, k.zrcadleni);
                }
                const TStavSnimku puvodni = Snimek(kod, w, h);
                std::vector<std::uint8_t> najednou(puvodni.SurovaData.size());
                ASSERT_TRUE(Transformuj(puvodni.SurovaData.data(), w, h, kod, t, najednou.data(), Pool()));
                EXPECT_EQ(najednou, Bajty(krokovany)) << "sequence " << i << ", " << w << "x" << h << ", code " << kod;
                // An odd count of quarter turns swaps the sides; sequence {L} on 67 × 45 must
                // leave the image 45 wide.
                EXPECT_EQ(t.CtvrtOtacek % 2 == 1 ? h : w, krokovany.SirkaSnimku) << "sequence " << i;
            }
}

} // namespace
} // namespace kveldor
