// The bulk move's measuring and judgement: bands, verdicts with reasons,
// statistics in the file's own values per code, and how values print.
#include "TestSupport.h"

#include "engine/Histogram.h"
#include "engine/MereniSouboru.h"
#include "engine/Posudek.h"
#include "engine/Vlakna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kveldor {
namespace {

using test::BigEndian;
using test::DocasnaSlozka;
using test::FitsFixture;

// The band is the median ± |median| × percent / 100: −1000 at 5 % gives −1050..−950, and a zero
// median or 0 % collapses the band onto the median.
TEST(MezeMedianu, TheBandNeverTurnsInsideOut)
{
    struct Pripad {
        double median;
        int procenta;
        double dolni, horni;
    } pripady[] = {
        {1000, 5, 950, 1050},
        {-1000, 5, -1050, -950}, // m - m·t would put low above high
        {0, 20, 0, 0},
        {227, 0, 227, 227},
    };
    for (const Pripad& p : pripady) {
        const TMeze m = MezeMedianu(p.median, p.procenta);
        EXPECT_DOUBLE_EQ(m.dolni, p.dolni) << p.median;
        EXPECT_DOUBLE_EQ(m.horni, p.horni) << p.median;
    }
}

// Builds a measured file that holds only medians; three medians mark it as colour, one as grey.
TMereniSouboru Zmereny(std::int32_t druh, std::vector<double> mediany)
{
    TMereniSouboru m;
    m.druh = druh;
    TVysledekMedianu& v = m.statistiky.Hodnoty;
    v.SpocitanoR = true;
    v.MedianR = mediany[0];
    if (mediany.size() == 3) {
        v.SpocitanoG = v.SpocitanoB = true;
        v.MedianG = mediany[1];
        v.MedianB = mediany[2];
    }
    return m;
}

// At 5 %, the 1000 reference gives 950..1050, so 1049 is kept and 1051 moved; at 0 % only an exact
// match is kept. The −200 reference gives −210..−190. For colour, 316 against 300 falls outside
// 285..315, and one channel out is enough to move the file. The rest cannot be compared, each for
// its own reason.
TEST(Posud, VerdictsAndReasons)
{
    const TMereniSouboru sedaRef = Zmereny(kDruhFits, {1000});
    const TMereniSouboru zapornaRef = Zmereny(kDruhFits, {-200});
    const TMereniSouboru barevnaRef = Zmereny(kDruhRaw, {100, 200, 300});
    TMereniSouboru nenacteny;
    nenacteny.stav = kPoskozeny;
    nenacteny.druh = kDruhFits;
    nenacteny.duvod = TDuvod::Nenacteno;
    TMereniSouboru ser;
    ser.druh = kDruhSer;
    ser.duvod = TDuvod::Ser;
    TMereniSouboru bezStatistik;
    bezStatistik.druh = kDruhFits;
    bezStatistik.duvod = TDuvod::BezStatistik;
    struct Pripad {
        const char* nazev;
        // Held by reference: every case points at one of the locals declared above, which outlive
        // the array.
        const TMereniSouboru& reference;
        TMereniSouboru soubor;
        int procenta;
        TVerdikt verdikt;
        TDuvod duvod;
    } pripady[] = {
        {"inside", sedaRef, Zmereny(kDruhFits, {1049}), 5, TVerdikt::Ponechat, TDuvod::Zadny},
        {"above", sedaRef, Zmereny(kDruhFits, {1051}), 5, TVerdikt::Presunout, TDuvod::Zadny},
        {"equal at 0 %", sedaRef, Zmereny(kDruhFits, {1000}), 0, TVerdikt::Ponechat, TDuvod::Zadny},
        {"off at 0 %", sedaRef, Zmereny(kDruhFits, {1000.5}), 0, TVerdikt::Presunout, TDuvod::Zadny},
        {"negative equal", zapornaRef, Zmereny(kDruhFits, {-200}), 5, TVerdikt::Ponechat, TDuvod::Zadny},
        {"negative inside", zapornaRef, Zmereny(kDruhFits, {-209}), 5, TVerdikt::Ponechat, TDuvod::Zadny},
        {"negative outside", zapornaRef, Zmereny(kDruhFits, {-189}), 5, TVerdikt::Presunout, TDuvod::Zadny},
        {"one colour channel off", barevnaRef, Zmereny(kDruhRaw, {100, 200, 316}), 5, TVerdikt::Presunout,
         TDuvod::Zadny},
        {"unreadable", sedaRef, nenacteny, 5, TVerdikt::Neporovnano, TDuvod::Nenacteno},
        {"SER", sedaRef, ser, 5, TVerdikt::Neporovnano, TDuvod::Ser},
        {"no statistics", sedaRef, bezStatistik, 5, TVerdikt::Neporovnano, TDuvod::BezStatistik},
        {"RAW against FITS", sedaRef, Zmereny(kDruhRaw, {1000}), 5, TVerdikt::Neporovnano, TDuvod::JinyDruh},
        {"grey against colour", barevnaRef, Zmereny(kDruhRaw, {100}), 5, TVerdikt::Neporovnano,
         TDuvod::SedyProtiBarevne},
        {"colour against grey", sedaRef, Zmereny(kDruhFits, {1000, 1000, 1000}), 5, TVerdikt::Neporovnano,
         TDuvod::BarevnyProtiSedemu},
        {"unmeasured reference", nenacteny, Zmereny(kDruhFits, {0}), 5, TVerdikt::Neporovnano,
         TDuvod::ReferenceNezmerena},
    };
    for (const Pripad& p : pripady) {
        const TPosudek posudek = Posud(p.reference, p.soubor, p.procenta);
        EXPECT_EQ(posudek.verdikt, p.verdikt) << p.nazev;
        EXPECT_EQ(posudek.duvod, p.duvod) << p.nazev;
    }
}

// With the whole-number flag, integers print in full even past 2^31, and a fraction still shows.
// Without it, about six significant digits are kept, so 1523.456789 prints as 1523.46 while
// 0.000312 keeps its digits.
TEST(FormatujHodnotu, WholeNumbersWholeFractionsReadable)
{
    EXPECT_EQ(FormatujHodnotu(4294967295.0, true), "4294967295"); // past 2^31
    EXPECT_EQ(FormatujHodnotu(-32768, true), "-32768");
    EXPECT_EQ(FormatujHodnotu(2.5, true), "2.5");
    EXPECT_EQ(FormatujHodnotu(0.000312, false), "0.000312"); // not 0.0
    EXPECT_EQ(FormatujHodnotu(1523.456789, false), "1523.46");
    EXPECT_EQ(FormatujHodnotu(-7, false), "-7");
}

// Runs two threads; each Zmer writes its fixture to the same a.fits, overwriting the one before.
class MereniFits : public ::testing::Test {
protected:
    void SetUp() override { vlakna_.VytvorVlakna(2); }
    TMereniSouboru Zmer(const FitsFixture& fixture)
    {
        const auto cesta = slozka_ / "a.fits";
        fixture.Zapis(cesta);
        return ZmerSoubor(cesta.string(), true, vlakna_.VlaknaPrepoctu);
    }
    TPracovniVlakna vlakna_;
    DocasnaSlozka slozka_;
};

// Minimum, maximum and median per code, in the values the file holds.
TEST_F(MereniFits, StatisticsInTheFilesOwnValuesPerCode)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Pripad {
        const char* nazev;
        FitsFixture fixture;
        double minimum, maximum, median;
        bool celaCisla;
    } pripady[] = {
        {"code 0", FitsFixture::Obraz(8, 5, 1).Data({1, 2, 3, 4, 5}), 1, 5, 3, true},
        {"code 2", FitsFixture::Obraz(8, 4, 1).Karta("BZERO", "-128").Data({0, 1, 200, 255}), -128, 127, -27.5, true},
        {"code 3, BZERO 32768",
         FitsFixture::Obraz(16, 4, 1).Karta("BZERO", "32768").Data(BigEndian<std::int16_t>({-32768, 0, 7, 32767})),
         0, 65535, 32771.5, true},
        {"code 3, BZERO 1000",
         FitsFixture::Obraz(16, 3, 1).Karta("BZERO", "1000").Data(BigEndian<std::int16_t>({-1000, 0, 5})), 0,
         1005, 1000, true},
        {"code 5", FitsFixture::Obraz(16, 4, 1).Data(BigEndian<std::int16_t>({7, 1, 5, 3})), 1, 7, 4, true},
        {"code 5 negative", FitsFixture::Obraz(16, 3, 1).Data(BigEndian<std::int16_t>({-300, -100, -200})), -300,
         -100, -200, true},
        {"code 10 with NaN left out",
         FitsFixture::Obraz(-32, 4, 1).Data(BigEndian<float>({-2.5f, float(nan), 0.25f, 2.0f})), -2.5, 2, 0.25,
         false},
        {"code 14", FitsFixture::Obraz(-64, 3, 1).Data(BigEndian<double>({-1e-4, 3e-4, 1e-4})), -1e-4, 3e-4, 1e-4,
         false},
        {"code 12", FitsFixture::Obraz(64, 3, 1).Data(BigEndian<std::int64_t>({-5, 10, 1})), -5, 10, 1, true},
        {"BSCALE 0.5",
         FitsFixture::Obraz(16, 3, 1).Karta("BSCALE", "0.5").Data(BigEndian<std::int16_t>({2, 4, 9})), 1, 4.5, 2,
         false},
    };
    for (const Pripad& p : pripady) {
        const TMereniSouboru m = Zmer(p.fixture);
        ASSERT_TRUE(m.Zmereno()) << p.nazev;
        const TVysledekMedianu& v = m.statistiky.Hodnoty;
        // Float samples come back through the per-file rescale: exact to its precision.
        const double presnost = 1e-6 * std::max(std::fabs(p.minimum), std::fabs(p.maximum));
        EXPECT_NEAR(v.MinimumR, p.minimum, presnost) << p.nazev;
        EXPECT_NEAR(v.MaximumR, p.maximum, presnost) << p.nazev;
        EXPECT_NEAR(v.MedianR, p.median, presnost) << p.nazev;
        EXPECT_EQ(m.statistiky.CelaCisla, p.celaCisla) << p.nazev;
    }
}

// The statistics are read in the file's own values and printed through FormatujHodnotu, as a user
// sees them.
TEST_F(MereniFits, ChecksumFitsInItsOwnValues)
{
    const TMereniSouboru m = ZmerSoubor(test::SdilenaData("fits/checksum.fits").string(), true, vlakna_.VlaknaPrepoctu);
    ASSERT_TRUE(m.Zmereno());
    EXPECT_EQ(FormatujHodnotu(m.statistiky.Hodnoty.MinimumR, m.statistiky.CelaCisla), "4");
    EXPECT_EQ(FormatujHodnotu(m.statistiky.Hodnoty.MaximumR, m.statistiky.CelaCisla), "342");
    EXPECT_EQ(FormatujHodnotu(m.statistiky.Hodnoty.MedianR, m.statistiky.CelaCisla), "227");
}

// A 178-byte zeroed .ser file is set aside as a video, not measured. A table FITS counts as
// unreadable and still gets non-empty English reason text.
TEST_F(MereniFits, UnreadableFilesAndVideosAreNotMeasured)
{
    const auto ser = slozka_ / "v.ser";
    test::ZapisSoubor(ser, std::vector<std::uint8_t>(178, 0));
    EXPECT_EQ(ZmerSoubor(ser.string(), true, vlakna_.VlaknaPrepoctu).duvod, TDuvod::Ser);
    const TMereniSouboru tabulka =
        ZmerSoubor(test::SdilenaData("fits/table.fits").string(), true, vlakna_.VlaknaPrepoctu);
    EXPECT_FALSE(tabulka.Zmereno());
    EXPECT_EQ(tabulka.duvod, TDuvod::Nenacteno);
    EXPECT_FALSE(TextDuvodu(tabulka.duvod, tabulka, Jazyk::Anglictina).empty());
}

} // namespace
} // namespace kveldor
