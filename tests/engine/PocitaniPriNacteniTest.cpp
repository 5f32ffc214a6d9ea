// The histogram counted while a FITS file loads equals the one counted
// afterwards, for every kind of last pass, tile-compressed images (bands of
// tiles on the workers) included; a short file still fails.
#include "KomprimovaneFits.h"
#include "TestSupport.h"

#include "engine/Histogram.h"
#include "engine/Vlakna.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

namespace kveldor {
namespace {

using test::BigEndian;
using test::FitsFixture;

TEST(PocitaniPriNacteniTest, CountsWhileLoadingEqualCountingAfterwards)
{
    const std::uint64_t w = 301, h = 7;
    std::vector<std::int16_t> s16(w * h);
    std::vector<float> f32(w * h), kladne(w * h);
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (std::size_t i = 0; i < w * h; ++i) {
        s16[i] = static_cast<std::int16_t>(i * 97 - 20000);
        f32[i] = static_cast<float>(i) * 3.5f - 900.0f; // negative minimum: rescaled at load
        kladne[i] = i % 2 ? 3e9f : 4e9f; // factor floor(2^32 / 4e9) = 1: left as it is
    }
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 31);
    struct Pripad {
        const char* nazev;
        FitsFixture fits;
        bool spocitano;
        const char* komprese = nullptr; // tiles of two rows
    };
    std::vector<Pripad> pripady;
    pripady.push_back({"16-bit in place", FitsFixture::Obraz(16, w, h).Karta("BZERO", "32768").Data(BigEndian(s16)), true});
    pripady.push_back({"float rescaled", FitsFixture::Obraz(-32, w, h).Data(BigEndian(f32)), true});
    pripady.push_back({"float not rescaled", FitsFixture::Obraz(-32, w, h).Data(BigEndian(kladne)), false});
    pripady.push_back({"8-bit colour planes", FitsFixture::Obraz(8, w, h, 3).Data(rgb), true});
    pripady.push_back({"16-bit RICE", FitsFixture::Obraz(16, w, h).Karta("BZERO", "32768").Data(BigEndian(s16)), true, "RICE_1"});
    pripady.push_back({"float GZIP rescaled", FitsFixture::Obraz(-32, w, h).Data(BigEndian(f32)), true, "GZIP_1"});
    pripady.push_back({"8-bit colour RICE", FitsFixture::Obraz(8, w, h, 3).Data(rgb), true, "RICE_1"});
    test::DocasnaSlozka slozka;
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(3);
    for (Pripad& p : pripady) {
        std::string cesta = (slozka / "a.fits").string();
        p.fits.Zapis(cesta);
        if (p.komprese) {
            test::KomprimujDlazdice(cesta, slozka / "a.fits.fz", p.komprese, {long(w), 2, 1});
            cesta = (slozka / "a.fits.fz").string();
        }
        TPocitaniPriNacteni pocitani(vlakna.VlaknaPrepoctu);
        VolbyNacteni volby;
        volby.rozdelovac = &vlakna.VlaknaPrepoctu;
        volby.sledovac = &pocitani;
        NactenySoubor soubor;
        NactiSoubor(cesta, volby, soubor);
        ASSERT_EQ(soubor.obraz.Stav, kNacteno) << p.nazev;
        TStavSnimku snimek;
        snimek.Prevezmi(soubor.obraz);
        THistogramSnimku pri, po;
        EXPECT_EQ(pocitani.Dokonci(snimek, pri), p.spocitano) << p.nazev;
        ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, po, nullptr);
        if (p.spocitano) {
            EXPECT_TRUE(pri.VzorkySpocitany);
            EXPECT_EQ(pri.Histogram.Kanal, po.Histogram.Kanal) << p.nazev;
        }
    }
}

TEST(PocitaniPriNacteniTest, ShortFileFailsOnThePool)
{
    test::DocasnaSlozka slozka;
    auto bajty = FitsFixture::Obraz(16, 1000, 1000).Data(std::vector<std::uint8_t>(2000 * 900)).BezVyplneDat().Bajty();
    test::ZapisSoubor(slozka / "kratky.fits", bajty);
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(2);
    TPocitaniPriNacteni pocitani(vlakna.VlaknaPrepoctu);
    VolbyNacteni volby;
    volby.rozdelovac = &vlakna.VlaknaPrepoctu;
    volby.sledovac = &pocitani;
    NactenySoubor soubor;
    NactiSoubor((slozka / "kratky.fits").string(), volby, soubor);
    EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);
}

} // namespace
} // namespace kveldor
