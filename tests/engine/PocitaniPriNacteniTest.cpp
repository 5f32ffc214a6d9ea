// The histogram counted while a FITS file loads equals the one counted
// afterwards, for every kind of last pass, tile-compressed images (bands of
// tiles on the workers) included; a short file still fails.
#include "KomprimovaneFits.h"
#include "TestSupport.h"

#include "engine/Histogram.h"
#include "engine/Vlakna.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kveldor {
namespace {

using test::BigEndian;
using test::FitsFixture;

TEST(PocitaniPriNacteniTest, CountsWhileLoadingEqualCountingAfterwards)
{
    // An odd width and only seven rows keep the images small. Seven rows do not split evenly into
    // the two-row tiles used below.
    const std::uint64_t w = 301, h = 7;
    std::vector<std::int16_t> s16(w * h);
    std::vector<float> f32(w * h), kladne(w * h);
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (std::size_t i = 0; i < w * h; ++i) {
        // The product wraps within 16 bits. The BZERO card given below shifts these signed samples
        // when the file is read.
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
    // The flag that follows each image says whether Dokonci is expected to report a histogram
    // counted during the load.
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
        // The same path is written again for each case. A compressed case then reads its .fz copy
        // instead.
        std::string cesta = (slozka / "a.fits").string();
        p.fits.Zapis(cesta);
        if (p.komprese) {
            // The tiles span the full row width, two rows and one plane. With seven rows, the last
            // tile holds a single row.
            test::KomprimujDlazdice(cesta, slozka / "a.fits.fz", p.komprese, {long(w), 2, 1});
            cesta = (slozka / "a.fits.fz").string();
        }
        // The counter runs on the same pool that the load is spread over. Attaching it as sledovac
        // is what makes it count during the load.
        TPocitaniPriNacteni pocitani(vlakna.VlaknaPrepoctu);
        VolbyNacteni volby;
        volby.rozdelovac = &vlakna.VlaknaPrepoctu;
        volby.sledovac = &pocitani;
        NactenySoubor soubor;
        NactiSoubor(cesta, volby, soubor);
        ASSERT_EQ(soubor.obraz.Stav, kNacteno) << p.nazev;
        TStavSnimku snimek;
        // The loaded image is handed over to a frame, so that both counts below work on the same
        // samples.
        snimek.Prevezmi(soubor.obraz);
        THistogramSnimku pri, po;
        // Dokonci returns false for the unrescaled float case. In that case only the count made
        // afterwards exists, and nothing is compared.
        EXPECT_EQ(pocitani.Dokonci(snimek, pri), p.spocitano) << p.nazev;
        // This count, made after the load on the finished frame, is the reference for the one made
        // during the load.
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
    // The header announces 1000 by 1000 16-bit samples, which is 2,000,000 bytes. Only 1,800,000
    // are given, and without padding, so the file ends inside its data.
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

// A primary image of a .fits.gz is inflated piece by piece into its buffer,
// converted and counted by the other workers: every pool size gives the
// plain file's samples and histogram, and a stream that breaks off in the
// data or fails its CRC ends in status 1 without leaving a worker waiting.
TEST(PocitaniPriNacteniTest, GzipStreamGivesThePlainFileOnEveryPool)
{
    // More pieces per quarter than converters, so that each takes several.
    const std::uint64_t w = 1400, h = 1200;
    std::vector<std::int16_t> s16(w * h);
    std::vector<float> f32(w * h);
    for (std::size_t i = 0; i < w * h; ++i) {
        // The 64-bit product, shifted and then cut to 16 bits, spreads the samples over the whole
        // range without a visible pattern.
        s16[i] = static_cast<std::int16_t>((i * 2654435761u) >> 20);
        // Every thousandth sample, starting at index 7, is NaN, so the load has to carry NaN
        // through its conversion.
        f32[i] = i % 1000 == 7 ? std::nanf("") : static_cast<float>(s16[i]) * 0.25f;
    }
    test::DocasnaSlozka slozka;
    const struct {
        const char* nazev;
        FitsFixture fits;
    } pripady[] = {{"16-bit", FitsFixture::Obraz(16, w, h).Karta("BZERO", "32768").Data(BigEndian(s16))},
                   {"float with NaN", FitsFixture::Obraz(-32, w, h).Data(BigEndian(f32))}};
    for (const auto& p : pripady) {
        p.fits.Zapis(slozka / "a.fits");
        test::Gzip(slozka / "a.fits", slozka / "a.fits.gz");
        NactenySoubor plny;
        // The uncompressed file, read with default options, gives the expected samples and values.
        NactiSoubor((slozka / "a.fits").string(), {}, plny);
        ASSERT_EQ(plny.obraz.Stav, kNacteno) << p.nazev;
        const std::vector<std::uint8_t> ocekavane(plny.obraz.Data.data(),
                                                  plny.obraz.Data.data() + plny.obraz.Data.size());
        // A pool size of 0 creates no workers and sets no rozdelovac or sledovac. That run only
        // checks the samples; its histogram check is skipped below.
        for (unsigned pracovniku : {0u, 1u, 2u, 3u}) {
            TPracovniVlakna vlakna;
            if (pracovniku) vlakna.VytvorVlakna(pracovniku);
            TPocitaniPriNacteni pocitani(vlakna.VlaknaPrepoctu);
            VolbyNacteni volby;
            if (pracovniku) {
                volby.rozdelovac = &vlakna.VlaknaPrepoctu;
                volby.sledovac = &pocitani;
            }
            NactenySoubor soubor;
            NactiSoubor((slozka / "a.fits.gz").string(), volby, soubor);
            ASSERT_EQ(soubor.obraz.Stav, kNacteno) << p.nazev << " " << pracovniku;
            EXPECT_TRUE(soubor.obraz.Puvod.gzip);
            // The A and B values that the gzip load reports must match those of the plain file.
            EXPECT_EQ(soubor.obraz.Hodnoty.A, plny.obraz.Hodnoty.A) << p.nazev << " " << pracovniku;
            EXPECT_EQ(soubor.obraz.Hodnoty.B, plny.obraz.Hodnoty.B) << p.nazev << " " << pracovniku;
            EXPECT_TRUE(std::equal(ocekavane.begin(), ocekavane.end(), soubor.obraz.Data.data()))
                << p.nazev << " " << pracovniku;
            if (!pracovniku) continue;
            TStavSnimku snimek;
            snimek.Prevezmi(soubor.obraz);
            THistogramSnimku pri, po;
            // Here the counter is attached, so Dokonci must report a histogram counted during the
            // load.
            ASSERT_TRUE(pocitani.Dokonci(snimek, pri)) << p.nazev << " " << pracovniku;
            ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, po, nullptr);
            EXPECT_EQ(pri.Histogram.Kanal, po.Histogram.Kanal) << p.nazev << " " << pracovniku;
        }
    }

    const std::vector<std::uint8_t> gz = test::CtiSoubor(slozka / "a.fits.gz");
    std::vector<std::uint8_t> spatneCrc = gz;
    // A gzip member ends with an 8-byte trailer: the CRC-32 of the data, then its size. The edits
    // below rely on that layout.
    ASSERT_GT(gz.size(), 8u);
    *(spatneCrc.end() - 8) ^= 1; // the first byte of the CRC
    // Cut off in the data, its trailer kept: the announced size still holds.
    std::vector<std::uint8_t> useknuty(gz.begin(), gz.begin() + static_cast<std::ptrdiff_t>(gz.size() * 3 / 5));
    useknuty.insert(useknuty.end(), gz.end() - 8, gz.end());
    // Each damaged stream is read on three workers without a counter attached. It must still end
    // as kPoskozeny, with a message that marks it as a gzip fault.
    for (const auto& poskozeny : {spatneCrc, useknuty}) {
        test::ZapisSoubor(slozka / "b.fits.gz", poskozeny);
        TPracovniVlakna vlakna;
        vlakna.VytvorVlakna(3);
        VolbyNacteni volby;
        volby.rozdelovac = &vlakna.VlaknaPrepoctu;
        NactenySoubor soubor;
        NactiSoubor((slozka / "b.fits.gz").string(), volby, soubor);
        EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);
        EXPECT_NE(soubor.obraz.Chyba.find("gzip: "), std::string::npos) << soubor.obraz.Chyba;
    }
}

} // namespace
} // namespace kveldor
