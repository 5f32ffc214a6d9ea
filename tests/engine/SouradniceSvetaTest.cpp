// Sky coordinates of pixels against astropy: real files, a TAN-SIP header of
// our own, the same through tile compression, and after turns and mirrors.
#include "KomprimovaneFits.h"
#include "TestSupport.h"
#include "engine/Rotace.h"
#include "formats/MapaNaSoubor.h"
#include "formats/NacteniSouboru.h"
#include "formats/SouradniceSveta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
using test::FitsFixture;
namespace fs = std::filesystem;

struct Bod {
    double x, y;
};

// A TAN-SIP frame as plate solvers write it, with pseudo-random samples.
FitsFixture SipFixture(std::uint32_t sirka, std::uint32_t vyska)
{
    std::mt19937 nahoda(28);
    std::vector<std::uint16_t> vzorky(std::size_t(sirka) * vyska);
    for (auto& v : vzorky) v = static_cast<std::uint16_t>(nahoda());
    FitsFixture f = FitsFixture::Obraz(16, sirka, vyska);
    for (const auto& [klic, hodnota] : std::vector<std::pair<std::string, std::string>>{
             {"BZERO", "32768"},        {"CTYPE1", "'RA---TAN-SIP'"}, {"CTYPE2", "'DEC--TAN-SIP'"},
             {"CRPIX1", "100.0"},       {"CRPIX2", "80.0"},           {"CRVAL1", "217.43"},
             {"CRVAL2", "-62.68"},      {"CD1_1", "-2.8E-4"},         {"CD1_2", "1.1E-5"},
             {"CD2_1", "1.2E-5"},       {"CD2_2", "2.8E-4"},          {"A_ORDER", "2"},
             {"A_0_2", "2.1E-6"},       {"A_1_1", "-1.3E-6"},         {"A_2_0", "3.0E-6"},
             {"B_ORDER", "2"},          {"B_0_2", "-1.5E-6"},         {"B_1_1", "2.2E-6"},
             {"B_2_0", "1.0E-6"},       {"RADESYS", "'ICRS'"},        {"EQUINOX", "2000.0"}})
        f.Karta(klic, hodnota);
    std::vector<std::int16_t> ulozene(vzorky.size());
    for (std::size_t i = 0; i < vzorky.size(); ++i) ulozene[i] = static_cast<std::int16_t>(vzorky[i] - 32768);
    return f.Data(test::BigEndian(ulozene));
}

std::vector<Bod> Body(std::uint32_t sirka, std::uint32_t vyska)
{
    std::vector<Bod> body{{0, 0}, {double(sirka - 1), 0}, {0, double(vyska - 1)}, {double(sirka - 1), double(vyska - 1)},
                          {(sirka - 1) / 2.0, (vyska - 1) / 2.0}};
    std::mt19937 nahoda(7);
    for (int i = 0; i < 10; ++i) body.push_back({double(nahoda() % sirka), double(nahoda() % vyska)});
    return body;
}

std::vector<SouradniceNebe> PodleAstropy(const fs::path& soubor, const std::vector<Bod>& body)
{
    std::string prikaz = test::Uvozovky(test::Python()) + " " + test::Uvozovky(test::SkriptTestu("wcs_astropy.py")) +
                         " " + test::Uvozovky(soubor.string());
    for (const Bod& b : body) prikaz += " " + std::to_string(b.x) + " " + std::to_string(b.y);
    const auto vysledek = test::Spust(prikaz);
    EXPECT_EQ(vysledek.kod, 0) << prikaz;
    std::istringstream vstup(vysledek.vystup);
    std::vector<SouradniceNebe> nebe;
    for (SouradniceNebe s; vstup >> s.ra >> s.dec;) nebe.push_back(s);
    return nebe;
}

void OcekavejShodu(const SouradniceNebe& nase, const SouradniceNebe& astropy, const std::string& kde)
{
    double dra = std::remainder(nase.ra - astropy.ra, 360.0) * std::cos(astropy.dec * M_PI / 180);
    EXPECT_LT(std::abs(dra), 1e-6) << kde;
    EXPECT_LT(std::abs(nase.dec - astropy.dec), 1e-6) << kde;
}

void PorovnejSAstropy(const fs::path& soubor)
{
    NactenySoubor nacteny;
    NactiSoubor(soubor.string(), VolbyNacteni{}, nacteny);
    ASSERT_EQ(nacteny.obraz.Stav, kNacteno) << soubor;
    const auto wcs = TSouradniceSveta::ZHlavicky(nacteny.tabulka, nacteny.obraz.Sirka, nacteny.obraz.Vyska);
    ASSERT_TRUE(wcs) << soubor;
    const auto body = Body(nacteny.obraz.Sirka, nacteny.obraz.Vyska);
    const auto astropy = PodleAstropy(soubor, body);
    ASSERT_EQ(astropy.size(), body.size()) << soubor;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const auto nase = wcs->NaNebe(body[i].x, body[i].y);
        ASSERT_TRUE(nase) << soubor;
        OcekavejShodu(*nase, astropy[i], soubor.string() + " at " + std::to_string(body[i].x) + ", " + std::to_string(body[i].y));
    }
}

TEST(SouradniceSveta, ShodaSAstropyNaSouborechSWcs)
{
    if (!test::PythonMa({"astropy"})) GTEST_SKIP() << "python3 with astropy is not available";
    DocasnaSlozka slozka;
    SipFixture(200, 160).Zapis(slozka / "sip.fits");
    test::KomprimujDlazdice(slozka / "sip.fits", slozka / "sip.fits.fz", "RICE_1", {200, 16});
    for (const fs::path& soubor : {slozka / "sip.fits", slozka / "sip.fits.fz"}) PorovnejSAstropy(soubor);
    // Real files: a primary image, the same in a compressed extension, an XISF frame.
    for (const char* jmeno : {"fits/checksum.fits", "fits/comp.fits", "xisf/gray_u16_zstd_shuffle.xisf"})
        if (fs::exists(test::SdilenaData(jmeno))) PorovnejSAstropy(test::SdilenaData(jmeno));
}

// The header counts pixels from 1: the reference pixel CRPIX is the
// program's pixel CRPIX - 1, where the sky position is CRVAL exactly.
TEST(SouradniceSveta, ReferencniPixelJeCrpixMinusJedna)
{
    TabulkaHlavicky tabulka{{"NAXIS", "2"},          {"CTYPE1", "'RA---TAN'"}, {"CTYPE2", "'DEC--TAN'"},
                            {"CRPIX1", "10"},        {"CRPIX2", "20"},         {"CRVAL1", "150.0"},
                            {"CRVAL2", "30.0"},      {"CDELT1", "-0.001"},     {"CDELT2", "0.001"}};
    const auto wcs = TSouradniceSveta::ZHlavicky(tabulka, 40, 40);
    ASSERT_TRUE(wcs);
    const auto s = wcs->NaNebe(9, 19);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->ra, 150.0, 1e-12);
    EXPECT_NEAR(s->dec, 30.0, 1e-12);
    EXPECT_EQ(wcs->Projekce(), "TAN");
    const auto g = wcs->Geometrie();
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->meritko, 3.6, 1e-3);
    EXPECT_NEAR(g->poleSirka, 2.4, 1e-3);
    // Only cards after the last HDU separator count; none celestial: nothing.
    tabulka.push_back({"--- HDU 1 ---", ""});
    tabulka.push_back({"CTYPE1", "'LINEAR'"});
    EXPECT_FALSE(TSouradniceSveta::ZHlavicky(tabulka, 40, 40));
    EXPECT_FALSE(TSouradniceSveta::ZHlavicky({{"OBJECT", "'M 42'"}}, 40, 40));
}

// Turns and mirrors move the samples; the map back to the file's pixel
// must name the sample that was there, so the coordinates stay the star's.
TEST(SouradniceSveta, PixelSouboruPoOtoceniAZrcadleni)
{
    DocasnaSlozka slozka;
    SipFixture(23, 17).Zapis(slozka / "sip.fits");
    NactenySoubor nacteny;
    NactiSoubor((slozka / "sip.fits").string(), VolbyNacteni{}, nacteny);
    ASSERT_EQ(nacteny.obraz.Stav, kNacteno);
    const std::vector<std::uint16_t> puvodni(nacteny.obraz.Data.as<std::uint16_t>(),
                                             nacteny.obraz.Data.as<std::uint16_t>() + nacteny.obraz.PocetPrvku);
    const auto wcs = TSouradniceSveta::ZHlavicky(nacteny.tabulka, 23, 17);
    ASSERT_TRUE(wcs);
    TStavSnimku snimek;
    snimek.DruhSouboru = kDruhFits;
    snimek.Prevezmi(nacteny.obraz);
    SekvencniRozdelovac rozdel;
    MapaNaSoubor mapa;
    // Each step turns the samples and adds itself to the map, sizes before the step.
    auto proved = [&](auto otoc, auto zapis) {
        const std::uint32_t w = snimek.SirkaSnimku, h = snimek.VyskaSnimku;
        if (!otoc()) return false;
        zapis(w, h);
        return true;
    };
    const std::vector<std::pair<const char*, std::function<bool()>>> kroky{
        {"left", [&] { return proved([&] { return RotujObraz(snimek, 0, rozdel); }, [&](auto w, auto h) { mapa.PoOtoceni(0, w, h); }); }},
        {"mirror left-right", [&] { return proved([&] { return PrevratHorizontalne(snimek, rozdel); }, [&](auto w, auto) { mapa.PoPrevraceniHorizontalne(w); }); }},
        {"right", [&] { return proved([&] { return RotujObraz(snimek, 1, rozdel); }, [&](auto w, auto h) { mapa.PoOtoceni(1, w, h); }); }},
        {"half turn", [&] { return proved([&] { return RotujObraz180(snimek, rozdel); }, [&](auto w, auto h) { mapa.PoOtoceni180(w, h); }); }},
        {"mirror top-bottom", [&] { return proved([&] { return PrevratVertikalne(snimek, rozdel); }, [&](auto, auto h) { mapa.PoPrevraceniVertikalne(h); }); }},
        {"right again", [&] { return proved([&] { return RotujObraz(snimek, 1, rozdel); }, [&](auto w, auto h) { mapa.PoOtoceni(1, w, h); }); }},
    };
    for (const auto& [popis, krok] : kroky) {
        ASSERT_TRUE(krok()) << popis;
        for (std::uint32_t y = 0; y < snimek.VyskaSnimku; ++y)
            for (std::uint32_t x = 0; x < snimek.SirkaSnimku; ++x) {
                const double xs = mapa.X(x, y), ys = mapa.Y(x, y);
                ASSERT_TRUE(xs >= 0 && xs < 23 && ys >= 0 && ys < 17) << popis;
                ASSERT_EQ(snimek.SurovaData.as<std::uint16_t>()[std::size_t(y) * snimek.SirkaSnimku + x],
                          puvodni[std::size_t(ys) * 23 + std::size_t(xs)])
                    << popis << " at " << x << ", " << y;
            }
        // The corner held at (0, 0) keeps the sky position of its file pixel.
        const auto nebe = wcs->NaNebe(mapa.X(0, 0), mapa.Y(0, 0));
        const auto ocekavane = wcs->NaNebe(mapa.x0, mapa.y0);
        ASSERT_TRUE(nebe && ocekavane);
        EXPECT_EQ(nebe->ra, ocekavane->ra) << popis;
    }
}

TEST(SouradniceSveta, SexagesimalniText)
{
    const struct {
        double ra, dec;
        const char* text;
    } pripady[] = {
        {217.4834, -62.68475, "14h 29m 56.02s  \u221262\u00b0 41\u2032 05.1\u2033"},
        {0.0, 0.0, "00h 00m 00.00s  +00\u00b0 00\u2032 00.0\u2033"},
        {359.9999999, 89.99999999, "00h 00m 00.00s  +90\u00b0 00\u2032 00.0\u2033"}, // rounding carries over
        {83.8221, -0.00001, "05h 35m 17.30s  +00\u00b0 00\u2032 00.0\u2033"},        // no sign on a rounded zero
        {15.0, -5.5, "01h 00m 00.00s  \u221205\u00b0 30\u2032 00.0\u2033"},
    };
    for (const auto& p : pripady) EXPECT_EQ(SouradniceText({p.ra, p.dec}), p.text) << p.ra << " " << p.dec;
}

TEST(SouradniceSveta, CliVypisujeSouradniceAGeometrii)
{
    DocasnaSlozka slozka;
    SipFixture(200, 160).Zapis(slozka / "sip.fits");
    const auto pixel = test::SpustCli({"pixel", (slozka / "sip.fits").string(), "99", "79"});
    ASSERT_EQ(pixel.kod, 0) << pixel.vystup;
    EXPECT_NE(pixel.vystup.find("\nra: 217.43000000 14h 29m 43.20s\n"), std::string::npos) << pixel.vystup;
    EXPECT_NE(pixel.vystup.find("\ndec: -62.68000000 \u221262\u00b0 40\u2032 48.0\u2033\n"), std::string::npos)
        << pixel.vystup;
    const auto info = test::SpustCli({"info", (slozka / "sip.fits").string()});
    EXPECT_NE(info.vystup.find("\nwcs: TAN-SIP, 1.009\u2033/pixel, "), std::string::npos) << info.vystup;
    // No world coordinate system: no lines about one.
    FitsFixture::Obraz(8, 2, 2).Data({1, 2, 3, 4}).Zapis(slozka / "prosty.fits");
    const auto prosty = test::SpustCli({"pixel", (slozka / "prosty.fits").string(), "1", "1"});
    EXPECT_EQ(prosty.vystup, "4\n");
    EXPECT_EQ(test::SpustCli({"info", (slozka / "prosty.fits").string()}).vystup.find("wcs:"), std::string::npos);
}

} // namespace
} // namespace kveldor
