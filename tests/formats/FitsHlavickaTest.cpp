// Header rules: card parsing, keyword filters, pixel-format selection and
// the data offset.
#include "TestSupport.h"
#include "formats/FitsReader.h"

#include <gtest/gtest.h>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
using test::FitsFixture;

// The folder is static, so every call shares it and overwrites the same h.fits; the reader is
// returned so its fields can be checked after CtiHlavicku.
std::unique_ptr<TFitsReader> Precti(const FitsFixture& fixture, bool& prijata)
{
    static DocasnaSlozka slozka;
    const auto cesta = slozka / "h.fits";
    fixture.Zapis(cesta);
    auto ctecka = std::make_unique<TFitsReader>(cesta.string());
    prijata = ctecka->CtiHlavicku();
    return ctecka;
}

// One pixel-format case: the cards to write and the type code CtiHlavicku must pick.
struct PripadFormatu {
    const char* popis;
    int bitpix;
    const char* bzero;  // nullptr: no card
    const char* bscale; // nullptr: no card
    int rovin;          // NAXIS3, 0 for none
    std::uint32_t kod;
};

class VyberFormatu : public ::testing::TestWithParam<PripadFormatu> {};

TEST_P(VyberFormatu, KodPodleBitpixBzeroBscaleANaxis3)
{
    const PripadFormatu& p = GetParam();
    FitsFixture f = FitsFixture::Obraz(p.bitpix, 4, 2, p.rovin);
    if (p.bzero) f.Karta("BZERO", p.bzero);
    if (p.bscale) f.Karta("BSCALE", p.bscale);
    bool prijata = false;
    const auto ctecka = Precti(f, prijata);
    EXPECT_TRUE(prijata) << p.popis;
    EXPECT_EQ(ctecka->TypDat, p.kod) << p.popis;
    // The reader's bytes per sample must agree with the free function for that code.
    EXPECT_EQ(ctecka->BajtuNaVzorek, BajtuNaVzorek(p.kod)) << p.popis;
}

// Integral BZERO other than the unsigned offset sends 8- and 32-bit to code 12, yet any nonzero
// 16-bit BZERO gives 3; fractional scaling gives 10; 64-bit with 2^47 gives 13, with 2^63 back to
// 12; colour codes need exactly 3 planes and only some formats.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, VyberFormatu,
    ::testing::Values(PripadFormatu{"8 plain", 8, nullptr, nullptr, 0, 0},
                      PripadFormatu{"8 bzero -128", 8, "-128", nullptr, 0, 2},
                      PripadFormatu{"8 bzero 5 integral", 8, "5", nullptr, 0, 12},
                      PripadFormatu{"8 bscale 0.5", 8, nullptr, "0.5", 0, 10},
                      PripadFormatu{"16 plain", 16, nullptr, nullptr, 0, 5},
                      PripadFormatu{"16 bzero 32768", 16, "32768", nullptr, 0, 3},
                      PripadFormatu{"16 bzero 1000", 16, "1000", "1", 0, 3},
                      PripadFormatu{"16 bscale 0.5", 16, nullptr, "0.5", 0, 10},
                      PripadFormatu{"16 bscale 2", 16, "0", "2", 0, 12},
                      PripadFormatu{"32 plain", 32, nullptr, nullptr, 0, 8},
                      PripadFormatu{"32 bzero 2^31", 32, "2147483648", nullptr, 0, 7},
                      PripadFormatu{"32 bzero 7", 32, "7", nullptr, 0, 12},
                      PripadFormatu{"32 bzero 0.5", 32, "0.5", nullptr, 0, 10},
                      PripadFormatu{"64 plain", 64, nullptr, nullptr, 0, 12},
                      PripadFormatu{"64 bzero 2^47", 64, "140737488355328", nullptr, 0, 13},
                      PripadFormatu{"64 bzero 2^63", 64, "9223372036854775808", nullptr, 0, 12},
                      PripadFormatu{"64 bscale 0.5", 64, nullptr, "0.5", 0, 14},
                      PripadFormatu{"-32", -32, nullptr, nullptr, 0, 10},
                      PripadFormatu{"-32 scaled", -32, "3", "2", 0, 10},
                      PripadFormatu{"-64", -64, nullptr, nullptr, 0, 14},
                      PripadFormatu{"80", 80, nullptr, nullptr, 0, 15},
                      PripadFormatu{"8 colour", 8, nullptr, nullptr, 3, 1},
                      PripadFormatu{"16 bzero colour", 16, "32768", nullptr, 3, 4},
                      PripadFormatu{"16 colour", 16, nullptr, nullptr, 3, 6},
                      PripadFormatu{"32 bzero colour", 32, "2147483648", nullptr, 3, 9},
                      PripadFormatu{"-32 colour", -32, nullptr, nullptr, 3, 11},
                      PripadFormatu{"8 bzero -128 three planes stays grey", 8, "-128", nullptr, 3, 2},
                      PripadFormatu{"32 signed three planes stays grey", 32, nullptr, nullptr, 3, 8},
                      PripadFormatu{"-64 three planes stays grey", -64, nullptr, nullptr, 3, 14},
                      PripadFormatu{"16 bzero four planes", 16, "32768", nullptr, 4, 3},
                      PripadFormatu{"16 bzero 259 planes is no colour", 16, "32768", nullptr, 259, 3}),
    test::PodlePopisu());

// The card under test goes into the header raw, between SIMPLE and NAXIS.
struct PripadKarty {
    const char* popis;
    std::string karta; // written as is, 80 columns
    bool prijata;
    int bitpix;
    double bscale;
};

class FiltryKaret : public ::testing::TestWithParam<PripadKarty> {};

// The header has no other BITPIX card, so Bitpix reads 0 whenever the tested card is not parsed as
// BITPIX.
TEST_P(FiltryKaret, HodnotaSeCteFiltrem)
{
    const PripadKarty& p = GetParam();
    FitsFixture f;
    f.Karta("SIMPLE", "T").Surova(p.karta).Karta("NAXIS", "2").Karta("NAXIS1", "2").Karta("NAXIS2", "2");
    bool prijata = false;
    const auto ctecka = Precti(f, prijata);
    EXPECT_EQ(prijata, p.prijata) << p.popis;
    EXPECT_EQ(ctecka->Bitpix, p.bitpix) << p.popis;
    EXPECT_DOUBLE_EQ(ctecka->BScale, p.bscale) << p.popis;
}

// A header is still accepted with no readable BITPIX; only BSCALE of zero, a negative value or
// text rejects it, and a negative value is still stored.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, FiltryKaret,
    ::testing::Values(PripadKarty{"bitpix spaced", "BITPIX  =                   16", true, 16, 1},
                      PripadKarty{"bitpix tight with comment", "BITPIX=16/ bits", true, 16, 1},
                      PripadKarty{"bitpix plus sign is not recognised", "BITPIX  = +16", true, 0, 1},
                      PripadKarty{"bitpix negative", "BITPIX  = -32 / float", true, -32, 1},
                      PripadKarty{"bscale fortran exponent", "BSCALE  = 1.0D2", true, 0, 1.02},
                      PripadKarty{"bscale zero rejects", "BSCALE  = 0", false, 0, 1},
                      PripadKarty{"bscale negative rejects", "BSCALE  = -2.0", false, 0, -2},
                      PripadKarty{"bscale text rejects", "BSCALE  = 'abc'", false, 0, 1},
                      PripadKarty{"bscale with comment", "BSCALE  = 2.5 / scale 1e3", true, 0, 2.5},
                      PripadKarty{"bscale exponent", "BSCALE  = 2.5E-1", true, 0, 0.25}),
    test::PodlePopisu());

// Three raw cards follow the five image cards, so eight rows: values are trimmed at the ends but
// keep inner spaces and the comment, HISTORY keeps the text after its keyword and the blank card
// gives an empty key.
TEST(FitsHlavicka, KartySeUkladajiOrezaneVPoradiSouboru)
{
    FitsFixture f = FitsFixture::Obraz(16, 2, 2);
    f.Surova("OBJECT  = 'M 31    '           / target").Surova("HISTORY reduced twice").Surova("");
    bool prijata = false;
    const auto ctecka = Precti(f, prijata);
    ASSERT_TRUE(prijata);
    ASSERT_EQ(ctecka->PocetRadku, 8);
    ASSERT_EQ(ctecka->Hlavicka.size(), 8u);
    EXPECT_EQ(ctecka->Hlavicka[0].Klic, "SIMPLE");
    EXPECT_EQ(ctecka->Hlavicka[0].Hodnota, "T");
    EXPECT_EQ(ctecka->Hlavicka[5].Klic, "OBJECT");
    EXPECT_EQ(ctecka->Hlavicka[5].Hodnota, "'M 31    '           / target");
    EXPECT_EQ(ctecka->Hlavicka[6].Klic, "HISTORY");
    EXPECT_EQ(ctecka->Hlavicka[6].Hodnota, "reduced twice");
    EXPECT_EQ(ctecka->Hlavicka[7].Klic, "");
}

// The data begins at the first 2880-byte block (36 cards) after END: 35 cards plus END fill one
// block, 36 need two, and 201 need six, 17280. The loop starts at 5 because Obraz writes five
// cards.
TEST(FitsHlavicka, PosunDatZaokrouhlenyNaBlok)
{
    for (const auto& [karet, posun] : {std::pair{35, 2880}, std::pair{36, 5760}, std::pair{200, 17280}}) {
        FitsFixture f = FitsFixture::Obraz(8, 1, 1);
        for (int i = 5; i < karet; ++i) f.Karta("KEY" + std::to_string(i), "1");
        bool prijata = false;
        const auto ctecka = Precti(f.Data({7}), prijata);
        EXPECT_TRUE(prijata);
        EXPECT_EQ(ctecka->PosunDat, posun) << karet << " cards before END";
    }
}

TEST(FitsHlavicka, PovinneKartyAEnd)
{
    // Each case clears prijata: a header with no END, one with no NAXIS1, NAXIS 0 and NAXIS2 0.
    bool prijata = true;
    Precti(FitsFixture::Obraz(16, 2, 2).BezEnd(), prijata);
    EXPECT_FALSE(prijata) << "no END";

    FitsFixture bezNaxis1;
    bezNaxis1.Karta("SIMPLE", "T").Karta("BITPIX", "16").Karta("NAXIS", "2").Karta("NAXIS2", "2");
    EXPECT_FALSE(Precti(bezNaxis1, prijata)->Extend);
    EXPECT_FALSE(prijata) << "no NAXIS1";

    FitsFixture rozsireny;
    rozsireny.Karta("SIMPLE", "T").Karta("BITPIX", "8").Karta("NAXIS", "0").Karta("EXTEND", "T");
    // EXTEND is read even though NAXIS 0 makes the header fail.
    EXPECT_TRUE(Precti(rozsireny, prijata)->Extend);
    EXPECT_FALSE(prijata) << "NAXIS 0";

    FitsFixture nuloveNaxis2 = FitsFixture::Obraz(8, 3, 0);
    Precti(nuloveNaxis2, prijata);
    EXPECT_FALSE(prijata) << "NAXIS2 0";
}

TEST(FitsHlavicka, KratsiNezBlokSeNecte)
{
    DocasnaSlozka slozka;
    // 2879 bytes is one short of a full block, so no card is counted.
    test::ZapisSoubor(slozka / "kratky.fits", std::vector<std::uint8_t>(2879, ' '));
    TFitsReader ctecka((slozka / "kratky.fits").string());
    EXPECT_FALSE(ctecka.CtiHlavicku());
    EXPECT_EQ(ctecka.PocetRadku, 0);
}

TEST(FitsHlavicka, DlouhaHlavickaSeCteCela)
{
    FitsFixture f = FitsFixture::Obraz(8, 1, 1);
    for (int i = 0; i < 10000; ++i) f.Karta("HISTORY", std::to_string(i));
    bool prijata = false;
    const auto ctecka = Precti(f.Data({1}), prijata);
    EXPECT_TRUE(prijata);
    // 10000 HISTORY cards plus the five image cards; END makes 10006, which need 278 blocks, an
    // offset of 800640.
    EXPECT_EQ(ctecka->PocetRadku, 10005);
    EXPECT_EQ(ctecka->PosunDat, (10006 + 35) / 36 * 2880);
}

} // namespace
} // namespace kveldor
