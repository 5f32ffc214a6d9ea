// Sky coordinates of pixels against astropy and wcsware: real files, a
// TAN-SIP header of our own, the same through tile compression, and after
// turns and mirrors.
#include "KomprimovaneFits.h"
#include "TestSupport.h"
#include "engine/Rotace.h"
#include "formats/MapaNaSoubor.h"
#include "formats/NacteniSouboru.h"
#include "formats/SouradniceSveta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// One image whose sky coordinates are compared: its HDU (1-based, for
// wcsware; 0 for an XISF file) and the pixels asked for.
struct Porovnani {
    fs::path soubor;
    int hdu = 1;
    std::unique_ptr<TSouradniceSveta> wcs;
    std::vector<Bod> body;
};

// The HDU the loader took the image from: the one after the table's last
// "--- HDU n ---" row (n counts the HDUs from 0: 1 is the first extension),
// else the primary.
int HduObrazu(const TabulkaHlavicky& tabulka)
{
    int hdu = 1;
    for (const RadekTabulky& r : tabulka)
        if (r.Klic.starts_with("--- HDU ")) hdu = std::stoi(r.Klic.substr(8)) + 1;
    return hdu;
}

std::optional<Porovnani> Nacti(const fs::path& soubor)
{
    NactenySoubor nacteny;
    NactiSoubor(soubor.string(), VolbyNacteni{}, nacteny);
    if (nacteny.obraz.Stav != kNacteno) return std::nullopt;
    Porovnani p{soubor, nacteny.druh == kDruhXisf ? 0 : HduObrazu(nacteny.tabulka),
                TSouradniceSveta::ZHlavicky(nacteny.tabulka, nacteny.obraz.Sirka, nacteny.obraz.Vyska),
                Body(nacteny.obraz.Sirka, nacteny.obraz.Vyska)};
    return p;
}

// astropy's answer for each image in one run: nullopt where it finds no
// celestial system.
std::vector<std::optional<std::vector<SouradniceNebe>>> PodleAstropy(const std::vector<Porovnani>& porovnani,
                                                                     const fs::path& slozka)
{
    std::string vstup;
    for (const Porovnani& p : porovnani) {
        vstup += p.soubor.string() + "\t";
        for (const Bod& b : p.body) vstup += std::to_string(b.x) + " " + std::to_string(b.y) + " ";
        vstup += "\n";
    }
    test::ZapisSoubor(slozka / "astropy.txt", {vstup.begin(), vstup.end()});
    const auto vysledek = test::Spust(test::Uvozovky(test::Python()) + " " +
                                      test::Uvozovky(test::SkriptTestu("wcs_astropy.py")) + " < " +
                                      test::Uvozovky((slozka / "astropy.txt").string()));
    EXPECT_EQ(vysledek.kod, 0) << vysledek.vystup;
    std::istringstream radky(vysledek.vystup);
    std::vector<std::optional<std::vector<SouradniceNebe>>> nebe;
    for (std::string radek; std::getline(radky, radek);) {
        if (radek == "none") {
            nebe.emplace_back();
            continue;
        }
        std::istringstream cisla(radek);
        std::vector<SouradniceNebe> body;
        for (SouradniceNebe s; cisla >> s.ra >> s.dec;) body.push_back(s);
        nebe.emplace_back(std::move(body));
    }
    return nebe;
}

// wcslib's own tool on the FITS file: it counts pixels from 1, and prints
// six decimals.
std::vector<SouradniceNebe> PodleWcsware(const Porovnani& p, const fs::path& slozka)
{
    std::string vstup;
    for (const Bod& b : p.body) vstup += std::to_string(b.x + 1) + " " + std::to_string(b.y + 1) + "\n";
    test::ZapisSoubor(slozka / "wcsware.txt", {vstup.begin(), vstup.end()});
    const auto vysledek = test::Spust("wcsware -h" + std::to_string(p.hdu) + " -x " + test::Uvozovky(p.soubor.string()) +
                                      " < " + test::Uvozovky((slozka / "wcsware.txt").string()));
    std::vector<SouradniceNebe> nebe;
    for (std::size_t kde = 0; (kde = vysledek.vystup.find("World:", kde)) != std::string::npos; kde += 6) {
        SouradniceNebe s;
        if (std::sscanf(vysledek.vystup.c_str() + kde, "World: %lf, %lf", &s.ra, &s.dec) == 2) nebe.push_back(s);
    }
    return nebe;
}

void OcekavejShodu(const SouradniceNebe& nase, const SouradniceNebe& vzor, const std::string& kde)
{
    double dra = std::remainder(nase.ra - vzor.ra, 360.0) * std::cos(vzor.dec * M_PI / 180);
    EXPECT_LT(std::abs(dra), 1e-6) << kde;
    EXPECT_LT(std::abs(nase.dec - vzor.dec), 1e-6) << kde;
}

// Every shared FITS and XISF file that loads, and a TAN-SIP header of our
// own, plain and tile-compressed: where astropy finds a celestial system we
// must find it too, and name each pixel's sky position as astropy does and
// as wcslib's own tool does (FITS; it reads no XISF).
TEST(SouradniceSveta, ShodaSAstropyAWcswareNaSouborechSWcs)
{
    if (!test::PythonMa({"astropy"})) GTEST_SKIP() << "python3 with astropy is not available";
    if (test::Spust("command -v wcsware >/dev/null 2>&1").kod != 0) GTEST_SKIP() << "wcsware (wcslib-tools) is not available";
    DocasnaSlozka slozka;
    SipFixture(200, 160).Zapis(slozka / "sip.fits");
    test::KomprimujDlazdice(slozka / "sip.fits", slozka / "sip.fits.fz", "RICE_1", {200, 16});
    std::vector<Porovnani> porovnani;
    for (const fs::path& soubor : {slozka / "sip.fits", slozka / "sip.fits.fz"}) {
        auto p = Nacti(soubor);
        ASSERT_TRUE(p && p->wcs) << soubor;
        porovnani.push_back(std::move(*p));
    }
    for (const char* podslozka : {"fits", "xisf"}) {
        const fs::path sdilena = test::SdilenaData(podslozka);
        if (!fs::is_directory(sdilena)) continue;
        std::vector<fs::path> soubory;
        for (const auto& polozka : fs::directory_iterator(sdilena)) soubory.push_back(polozka.path());
        std::sort(soubory.begin(), soubory.end());
        for (const fs::path& soubor : soubory)
            if (auto p = Nacti(soubor)) porovnani.push_back(std::move(*p));
    }
    const auto astropy = PodleAstropy(porovnani, slozka.cesta());
    ASSERT_EQ(astropy.size(), porovnani.size());
    int seWcs = 0;
    for (std::size_t i = 0; i < porovnani.size(); ++i) {
        const Porovnani& p = porovnani[i];
        const std::string jmeno = p.soubor.filename().string();
        ASSERT_EQ(bool(p.wcs), astropy[i].has_value()) << jmeno;
        if (!p.wcs) continue;
        ++seWcs;
        ASSERT_EQ(astropy[i]->size(), p.body.size()) << jmeno;
        const auto wcsware = p.hdu > 0 ? PodleWcsware(p, slozka.cesta()) : std::vector<SouradniceNebe>{};
        if (p.hdu > 0) {
            ASSERT_EQ(wcsware.size(), p.body.size()) << jmeno;
        }
        for (std::size_t k = 0; k < p.body.size(); ++k) {
            const auto nase = p.wcs->NaNebe(p.body[k].x, p.body[k].y);
            ASSERT_TRUE(nase) << jmeno;
            const std::string kde = jmeno + " at " + std::to_string(p.body[k].x) + ", " + std::to_string(p.body[k].y);
            OcekavejShodu(*nase, (*astropy[i])[k], kde + " (astropy)");
            if (p.hdu > 0) OcekavejShodu(*nase, wcsware[k], kde + " (wcsware)");
        }
    }
    // The shared files: two primary images, a compressed extension, an XISF frame.
    if (fs::is_directory(test::SdilenaData("fits"))) {
        EXPECT_GE(seWcs, 2 + 4);
    }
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
