// Damaged and hostile files end in their status without a crash and
// without a large allocation.
#include "PoskozeneFits.h"
#include "TestSupport.h"
#include "formats/FitsReader.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

#include <limits>

namespace kveldor {
namespace {

using test::BigEndian;
using test::DocasnaSlozka;
using test::FitsFixture;
using test::PripadPoskozeni;

TEST(FitsPoskozene, KazdyKonciSvymStavem)
{
    DocasnaSlozka slozka;
    for (const PripadPoskozeni& p : test::PoskozeneFits()) {
        const auto cesta = slozka / "poskozeny.fit";
        test::ZapisSoubor(cesta, p.bajty);
        NactenySoubor soubor;
        NactiSoubor(cesta.string(), VolbyNacteni{}, soubor);
        EXPECT_EQ(soubor.obraz.Stav, p.stav) << p.popis;
        if (p.stav != kNacteno) {
            EXPECT_LT(soubor.obraz.Data.capacity(), 1u << 20) << p.popis;
        }
    }
}

TEST(FitsPoskozene, NaNDataMajiKonecneVzorky)
{
    DocasnaSlozka slozka;
    for (const auto& p : test::PoskozeneFits()) {
        if (std::string(p.popis) != "NaN-filled float data") continue;
        test::ZapisSoubor(slozka / "nan.fits", p.bajty);
        TVysledekNacteni v;
        NactiFits(v, (slozka / "nan.fits").string(), nullptr, nullptr);
        ASSERT_EQ(v.Stav, kNacteno);
        const float* vzorky = v.Data.as<float>();
        for (std::size_t i = 0; i < v.PocetPrvku; ++i) ASSERT_EQ(vzorky[i], 0.0f) << i;
    }
}

// A lost END must not turn the whole data into cards: parsing stops after
// 1024 blocks, while a header that ends in block 1024 still reads.
TEST(FitsPoskozene, DlouhaHlavickaSeCteCelaAleDataBezEndNe)
{
    constexpr std::uint64_t kKaret = 3 * 1024 * 36;
    DocasnaSlozka slozka;
    const auto cesta = slozka / "dlouha.fits";
    FitsFixture dlouha = FitsFixture::Obraz(8, 2, 2).Data({1, 2, 3, 4});
    for (std::uint64_t i = 5; i < kKaret; ++i) dlouha.Karta("HISTORY", std::to_string(i));
    test::ZapisSoubor(cesta, dlouha.Bajty());
    TFitsReader ctecka(cesta.string());
    EXPECT_TRUE(ctecka.CtiHlavicku());
    EXPECT_EQ(ctecka.Hlavicka.size(), kKaret);

    // END lost: the binary data behind the cards is not parsed as cards.
    auto bezEnd = FitsFixture::Obraz(16, 1000, 1000).BezEnd().Data(std::vector<std::uint8_t>(2000000, 0)).Bajty();
    test::ZapisSoubor(cesta, bezEnd);
    TFitsReader poskozena(cesta.string());
    EXPECT_FALSE(poskozena.CtiHlavicku());
    EXPECT_EQ(poskozena.Hlavicka.size(), 36u);
}

// A lost END over printable bytes is given up after a fixed number of
// blocks, whatever the file's size; a card with any other byte ends the
// header at once.
TEST(FitsPoskozene, HlavickaBezEndMaPevnouMez)
{
    constexpr std::uint64_t kBloku = 10'000;
    DocasnaSlozka slozka;
    const auto cesta = slozka / "ztraceny_end.fits";
    std::string karta = "HISTORY " + std::string(72, 'x');
    {
        std::vector<std::uint8_t> bajty;
        bajty.reserve((kBloku + 20) * 2880);
        while (bajty.size() < (kBloku + 20) * 2880) bajty.insert(bajty.end(), karta.begin(), karta.end());
        test::ZapisSoubor(cesta, bajty);
    }
    TFitsReader ctecka(cesta.string());
    EXPECT_FALSE(ctecka.CtiHlavicku());
    EXPECT_EQ(ctecka.Hlavicka.size(), kBloku * 36);
    NactenySoubor soubor;
    NactiSoubor(cesta.string(), VolbyNacteni{}, soubor);
    EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);

    FitsFixture obraz = FitsFixture::Obraz(8, 2, 2).Data({1, 2, 3, 4});
    karta[20] = char(0xB0); // a degree sign in Latin-1
    obraz.Surova(karta);
    test::ZapisSoubor(cesta, obraz.Bajty());
    TFitsReader netisknutelna(cesta.string());
    EXPECT_FALSE(netisknutelna.CtiHlavicku());
    EXPECT_EQ(netisknutelna.Hlavicka.size(), 5u); // SIMPLE, BITPIX, NAXIS, NAXIS1, NAXIS2
}

// Doubles whose range is wider than double holds, or so narrow that its
// scale factor does not fit a double, still spread over the 32-bit scale.
TEST(FitsPoskozene, KrajniRozsahyDesetinnychCisel)
{
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kMax = std::numeric_limits<double>::max();
    DocasnaSlozka slozka;
    const auto cesta = slozka / "krajni.fits";
    for (const double krajni : {1e-300, kMax}) {
        const std::vector<double> hodnoty{-krajni, 0.0, krajni, kNan};
        test::ZapisSoubor(cesta, FitsFixture::Obraz(-64, 4, 1).Data(BigEndian(hodnoty)).Bajty());
        TVysledekNacteni v;
        NactiFits(v, cesta.string(), nullptr, nullptr);
        ASSERT_EQ(v.Stav, kNacteno);
        const double* vzorky = v.Data.as<double>();
        const double ocekavane[] = {0.0, 2147483648.0, 4294967296.0, 0.0};
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(vzorky[i], ocekavane[i], 4294967296.0 * 1e-6) << krajni;
    }
}

TEST(FitsPoskozene, SlozkaSeJmenemFitsNepada)
{
    DocasnaSlozka slozka;
    std::filesystem::create_directory(slozka / "slozka.fits");
    TVysledekNacteni v;
    NactiFits(v, (slozka / "slozka.fits").string(), nullptr, nullptr);
    EXPECT_EQ(v.Stav, kPoskozeny);
}

TEST(FitsPoskozene, ChybejiciSouborMaStav3)
{
    NactenySoubor soubor;
    NactiSoubor("/nonexistent/kveldor/missing.fits", VolbyNacteni{}, soubor);
    EXPECT_EQ(soubor.obraz.Stav, kNeexistuje);
}

} // namespace
} // namespace kveldor
