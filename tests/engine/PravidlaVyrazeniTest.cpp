/*
 * Tests exclusion rules. A comma-separated text is read into TPravidlaVyrazeni and each rule is
 * written back by TextPravidla. TSberMedianu gathers the folder's medians of star count and
 * background. PorusenaPravidla then judges a frame's metrics against the rules and those medians,
 * and TextVerdiktu names the rules it breaks, or gives "keep".
 */
#include "engine/PravidlaVyrazeni.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kveldor;

namespace {

// Both star counts get the same value, so a test never depends on which of the two a rule reads.
TMetrikySnimku Snimek(std::uint32_t hvezd, double fwhm, double hfr, double ecc, double pozadi, double sum)
{
    TMetrikySnimku m;
    m.Hvezd = m.HvezdTvaru = hvezd;
    m.Fwhm = fwhm;
    m.Hfr = hfr;
    m.Excentricita = ecc;
    m.Pozadi = pozadi;
    m.Sum = sum;
    return m;
}

TPravidlaVyrazeni Pravidla(const char* text)
{
    std::string chyba;
    // A refused list fails the calling test with its reason. Default rules are then returned so
    // that the test can go on.
    const auto p = CtiPravidla(text, chyba);
    EXPECT_TRUE(p) << text << ": " << chyba;
    return p.value_or(TPravidlaVyrazeni{});
}

// Typed rules read back to the same text; every malformed list is refused
// with a reason that names the fault.
TEST(PravidlaVyrazeni, CteniATextPravidel)
{
    const TPravidlaVyrazeni p = Pravidla(" fwhm>4.5, stars<60% ,eccentricity>0.5,background>120%,noise>25,hfr>3");
    std::string text;
    for (int i = 0; i < kPocetPravidel; ++i) {
        if (i) text += ',';
        // Rules come back in index order, whatever order they were typed in, and "eccentricity"
        // returns as "ecc".
        text += TextPravidla(static_cast<TPravidlo>(i), p);
    }
    EXPECT_EQ(text, "fwhm>4.5,hfr>3,ecc>0.5,stars<60%,background>120%,noise>25");

    const struct {
        const char* text;
        const char* chyba;
    } spatne[] = {
        {"", "no rule given"},
        {" , ", "no rule given"},
        {"fwhm=4", "is not a rule"},
        {"size>4", "is none of"},
        {"fwhm<4", "fwhm takes >"},
        {"stars>60%", "stars takes <"},
        {"stars<60", "per cent of the folder's median"},
        {"fwhm>4%", "not a per cent"},
        {"fwhm>", "above 0"},
        {"fwhm>-1", "above 0"},
        {"fwhm>4x", "above 0"},
        {"fwhm>nan", "above 0"},
        {"fwhm>inf", "above 0"},
        {"ecc>1.2", "below 1"},
        {"fwhm>4,fwhm>5", "given twice"},
    };
    for (const auto& s : spatne) {
        SCOPED_TRACE(s.text);
        std::string chyba;
        EXPECT_FALSE(CtiPravidla(s.text, chyba));
        EXPECT_NE(chyba.find(s.chyba), std::string::npos) << chyba;
    }
}

TEST(PravidlaVyrazeni, MedianySlozky)
{
    TSberMedianu sber;
    EXPECT_FALSE(sber.Mediany().hvezd);
    // Each background is twice its star count, so the two medians can be checked against each
    // other.
    for (const std::uint32_t n : {100u, 10u, 40u, 70u}) sber.Pridej(Snimek(n, 3, 2, 0.1, n * 2.0, 5));
    TMetrikySnimku nezmereny = Snimek(1000, 3, 2, 0.1, 1e6, 5);
    nezmereny.Duvod = TDuvodMetrik::BezHodnot;
    sber.Pridej(nezmereny); // not measured: not in the medians
    // A NaN background still counts towards the star median, which then has five values. It stays
    // out of the background median, which keeps four.
    TMetrikySnimku bezPozadi = Snimek(55, 3, 2, 0.1, NAN, 5);
    sber.Pridej(bezPozadi);
    const TMedianySlozky m = sber.Mediany();
    EXPECT_EQ(m.hvezd, 55);  // 10 40 55 70 100
    EXPECT_EQ(m.pozadi, 110); // 20 80 140 200: between the middle two
}

// Each limit on its own side of the frame's value, the per-cent rules
// against the folder's medians, and the frames no rule can judge.
TEST(PravidlaVyrazeni, PorusenaPravidla)
{
    const TPravidlaVyrazeni p = Pravidla("fwhm>4,hfr>2.5,ecc>0.5,stars<60%,background>120%,noise>20");
    // Against these medians, stars<60% trips below 60 stars and background>120% above a background
    // of 1200.
    const TMedianySlozky mediany{100, 1000};
    const struct {
        const char* nazev;
        TMetrikySnimku snimek;
        const char* verdikt;
    } pripady[] = {
        {"good", Snimek(100, 3, 2, 0.2, 1000, 10), "keep"},
        {"at every limit", Snimek(60, 4, 2.5, 0.5, 1200, 20), "keep"},
        {"bloated", Snimek(100, 5.5, 3.2, 0.2, 1000, 10), "fwhm>4,hfr>2.5"},
        {"elongated", Snimek(100, 3, 2, 0.7, 1000, 10), "ecc>0.5"},
        {"thin cloud", Snimek(30, 3, 2, 0.2, 1500, 25), "stars<60%,background>120%,noise>20"},
        {"no stars at all", Snimek(0, NAN, NAN, NAN, 1000, 10), "stars<60%"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazev);
        EXPECT_EQ(TextVerdiktu(PorusenaPravidla(c.snimek, p, mediany), p), c.verdikt);
    }

    TMetrikySnimku nezmereny = Snimek(0, NAN, NAN, NAN, NAN, NAN);
    nezmereny.Duvod = TDuvodMetrik::BezHodnot;
    // A frame with no values is judged by no rule, so it breaks none.
    EXPECT_TRUE(PorusenaPravidla(nezmereny, p, mediany).empty());
    // Without medians (nothing measured yet) the per-cent rules wait.
    EXPECT_TRUE(PorusenaPravidla(Snimek(0, 3, 2, 0.2, 1e9, 10), p, TMedianySlozky{}).empty());
    // Only the rules given apply.
    EXPECT_EQ(TextVerdiktu(PorusenaPravidla(Snimek(0, 9, 9, 0.9, 1e9, 99), Pravidla("hfr>3"), mediany),
                           Pravidla("hfr>3")),
              "hfr>3");
}

} // namespace
