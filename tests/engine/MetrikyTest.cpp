#include "engine/MereniMetrik.h"
#include "engine/Vlakna.h"

#include "ObrazekTestu.h"
#include "SnimekHvezd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kveldor;
using kveldor::test::TProfil;
using kveldor::test::TSnimekHvezd;

namespace {

TMetrikySnimku Zmer(const TStavSnimku& s, std::vector<THvezda>* hvezdy = nullptr, bool bayer = false)
{
    SekvencniRozdelovac sekvencne;
    TObrazMetrik o = ObrazMetrik(s);
    o.Bayer = bayer;
    return ZmerMetriky(o, TNastaveniMetrik{}, sekvencne, hvezdy);
}

TStavSnimku Snimek(const TSnimekHvezd& g)
{
    return test::Snimek<std::uint16_t>(kU16Sedy, g.sirka, g.vyska, g.Vzorky());
}

// Known stars measured against their truth: FWHM, half-flux radius (half the
// FWHM for a Gaussian), count, background and noise.
TEST(Metriky, HvezdyZnamychTvaru)
{
    struct Pripad {
        const char* nazev;
        TProfil profil;
        double fwhm, pomerOs, tolerance;
    };
    const Pripad pripady[] = {
        {"gauss 2.5", TProfil::Gauss, 2.5, 1, 0.03},
        {"gauss 3.5", TProfil::Gauss, 3.5, 1, 0.03},
        {"gauss 5", TProfil::Gauss, 5, 1, 0.03},
        {"moffat 3.5", TProfil::Moffat, 3.5, 1, 0.10},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        TSnimekHvezd g;
        g.profil = p.profil;
        g.fwhm = p.fwhm;
        g.pomerOs = p.pomerOs;
        g.Mrizka(40, 40000);
        const TMetrikySnimku m = Zmer(Snimek(g));
        ASSERT_TRUE(m.Zmereno());
        EXPECT_EQ(m.Hvezd, g.hvezdy.size());
        EXPECT_EQ(m.HvezdTvaru, g.hvezdy.size());
        EXPECT_NEAR(m.Fwhm, p.fwhm, p.tolerance * p.fwhm);
        if (p.profil == TProfil::Gauss) {
            // The curve of growth spreads each pixel's flux over the pixel, as
            // sep.flux_radius does: the profile's variance grows by 2 x 1/12 px².
            const double sigma = p.fwhm / 2.3548200450309493;
            const double hfr = 1.1774100225154747 * std::sqrt(sigma * sigma + 1.0 / 6);
            EXPECT_NEAR(m.Hfr, hfr, 0.03 * hfr);
        }
        EXPECT_LE(m.Excentricita, 0.3);
        EXPECT_NEAR(m.Pozadi, g.obloha, 0.005 * g.obloha);
        const double sum = std::sqrt(g.obloha + g.cteciSum * g.cteciSum);
        EXPECT_NEAR(m.Sum, sum, 0.03 * sum);
    }
}

} // namespace

namespace {

// Frames that give no stars or cannot be measured: a defined answer, no NaN
// where a figure is printed, no hang.
TEST(Metriky, MezniSnimky)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Pripad {
        const char* nazev;
        TStavSnimku snimek;
        TDuvodMetrik duvod;
        std::uint32_t hvezd;
    };
    TSnimekHvezd jedna;
    jedna.hvezdy.push_back({300.2, 200.7, 50000});
    TSnimekHvezd hvezdokupa; // stars 4 px apart everywhere
    hvezdokupa.sirka = hvezdokupa.vyska = 200;
    hvezdokupa.Mrizka(4, 20000);
    std::vector<std::uint16_t> saturovany(200 * 100, 65535);
    std::vector<std::uint16_t> dlouhy(100000);
    for (std::size_t i = 0; i < dlouhy.size(); ++i) dlouhy[i] = static_cast<std::uint16_t>(1000 + (i * 7919) % 61);
    TStavSnimku bezHodnot = test::Snimek<float>(kF32Sedy, 64, 64, std::vector<float>(64 * 64, 0.0f));
    bezHodnot.Hodnoty.Nekonecnych[0] = 64 * 64;
    // Values in one pixel of three: no mesh holds enough of them for the sky.
    std::vector<float> ridke(128 * 128, -1.0f);
    for (std::size_t i = 0; i < ridke.size(); i += 3) ridke[i] = 100.0f + float(i % 7);
    TStavSnimku ridkeHodnoty = test::Snimek<float>(kF32Sedy, 128, 128, ridke);
    ridkeHodnoty.Hodnoty.Nekonecnych[0] = ridke.size() - (ridke.size() + 2) / 3;
    // One star in values beyond single precision's range, and below its
    // normal numbers: the same star, found and measured.
    const auto prevedeny = [&](double a) {
        const std::vector<std::uint16_t> v = jedna.Vzorky();
        TStavSnimku s = test::Snimek<std::uint32_t>(kU32Sedy, jedna.sirka, jedna.vyska,
                                                    std::vector<std::uint32_t>(v.begin(), v.end()));
        s.Hodnoty.A = a;
        return s;
    };

    std::vector<Pripad> pripady;
    pripady.push_back({"constant", test::Snimek<std::uint16_t>(kU16Sedy, 300, 200, std::vector<std::uint16_t>(60000, 1234)),
                       TDuvodMetrik::Zadny, 0});
    pripady.push_back({"all NaN", std::move(bezHodnot), TDuvodMetrik::BezHodnot, 0});
    pripady.push_back({"two thirds NaN", std::move(ridkeHodnoty), TDuvodMetrik::MaloHodnot, 0});
    pripady.push_back({"1 x 1", test::Snimek<std::uint16_t>(kU16Sedy, 1, 1, {7}), TDuvodMetrik::Zadny, 0});
    pripady.push_back({"100000 x 1", test::Snimek<std::uint16_t>(kU16Sedy, 100000, 1, dlouhy), TDuvodMetrik::Zadny, 0});
    pripady.push_back({"1 x 100000", test::Snimek<std::uint16_t>(kU16Sedy, 1, 100000, dlouhy), TDuvodMetrik::Zadny, 0});
    pripady.push_back({"one star", Snimek(jedna), TDuvodMetrik::Zadny, 1});
    pripady.push_back({"values beyond float", prevedeny(1e36), TDuvodMetrik::Zadny, 1});
    pripady.push_back({"values below float's normals", prevedeny(1e-50), TDuvodMetrik::Zadny, 1});
    pripady.push_back({"saturated", test::Snimek<std::uint16_t>(kU16Sedy, 200, 100, saturovany), TDuvodMetrik::Zadny, 0});
    pripady.push_back({"no samples", test::Snimek<std::uint64_t>(kU64Sedy, 4, 4, std::vector<std::uint64_t>(16, 1)),
                       TDuvodMetrik::BezVzorku, 0});
    for (Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        std::vector<THvezda> hvezdy;
        const TMetrikySnimku m = Zmer(p.snimek, &hvezdy);
        EXPECT_EQ(m.Duvod, p.duvod);
        if (!m.Zmereno()) continue;
        EXPECT_EQ(m.Hvezd, p.hvezd);
        EXPECT_TRUE(std::isfinite(m.Pozadi));
        EXPECT_TRUE(std::isfinite(m.Sum));
        EXPECT_EQ(std::isfinite(m.Fwhm), m.HvezdTvaru > 0);
        for (const THvezda& h : hvezdy) EXPECT_TRUE(std::isfinite(h.X) && std::isfinite(h.Y) && std::isfinite(h.Tok));
        if (p.hvezd == 1) {
            // The sky in the file's values, the star's shape whatever their scale.
            const double a = p.snimek.Hodnoty.A;
            EXPECT_NEAR(m.Pozadi, a * jedna.obloha, 0.005 * a * jedna.obloha);
            EXPECT_NEAR(m.Fwhm, jedna.fwhm, 0.05 * jedna.fwhm);
            EXPECT_NEAR(hvezdy[0].Tok, a * 50000, 0.05 * a * 50000);
        }
    }
    // A dense cluster is all sky to the meshes: measured, with finite figures.
    const TMetrikySnimku m = Zmer(Snimek(hvezdokupa));
    EXPECT_TRUE(m.Zmereno());
    EXPECT_TRUE(std::isfinite(m.Pozadi) && std::isfinite(m.Sum));
    (void)nan;
}

// The same stars whatever the number of workers: groups cut by the workers'
// row bands and the reading stripes are joined again.
TEST(Metriky, StejneNaVseVlaknech)
{
    TSnimekHvezd g;
    g.sirka = 2500; // wider than a reading stripe
    g.vyska = 300;
    g.fwhm = 5;
    for (int i = 0; i < 40; ++i) g.hvezdy.push_back({1023.5 + i * 0.3, 10.0 + i * 7, 30000.0});
    g.Mrizka(90, 20000);
    const TStavSnimku snimek = Snimek(g);
    std::vector<THvezda> sekvencne;
    const TMetrikySnimku a = Zmer(snimek, &sekvencne);
    for (unsigned vlaken : {2u, 3u, 7u}) {
        SCOPED_TRACE(vlaken);
        TPracovniVlakna vlakna;
        vlakna.VytvorVlakna(vlaken);
        std::vector<THvezda> paralelne;
        const TMetrikySnimku b = ZmerMetriky(ObrazMetrik(snimek), TNastaveniMetrik{}, vlakna.VlaknaPrepoctu, &paralelne);
        EXPECT_EQ(a.Hvezd, b.Hvezd);
        EXPECT_DOUBLE_EQ(a.Fwhm, b.Fwhm);
        EXPECT_DOUBLE_EQ(a.Sum, b.Sum);
        ASSERT_EQ(sekvencne.size(), paralelne.size());
        for (std::size_t i = 0; i < sekvencne.size(); ++i) EXPECT_DOUBLE_EQ(sekvencne[i].Tok, paralelne[i].Tok);
    }
}

// Two equal stars: split once the dip between them is clear, one star while
// they are merged into one peak.
TEST(Metriky, RozdeleniDvojic)
{
    struct Pripad {
        double rozestup;
        std::uint32_t hvezd;
    };
    for (const Pripad p : {Pripad{2.0, 1}, Pripad{5.0, 2}, Pripad{8.0, 2}}) {
        SCOPED_TRACE(p.rozestup);
        TSnimekHvezd g;
        g.sirka = g.vyska = 100;
        g.hvezdy = {{50 - p.rozestup / 2, 50.3, 30000}, {50 + p.rozestup / 2, 50.3, 30000}};
        std::vector<THvezda> hvezdy;
        const TMetrikySnimku m = Zmer(Snimek(g), &hvezdy);
        EXPECT_EQ(m.Hvezd, p.hvezd);
        if (p.hvezd == 2) {
            for (const THvezda& h : hvezdy) EXPECT_TRUE(h.Priznaky & kHvezdaRozdelena);
            EXPECT_NEAR(hvezdy[0].X, 50 - p.rozestup / 2, 0.5);
        }
    }
}

} // namespace
