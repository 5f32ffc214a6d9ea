// Damaged and hostile files end in their status without a crash and
// without a large allocation.
#include "KomprimovaneFits.h"
#include "PoskozeneFits.h"
#include "TestSupport.h"
#include "formats/FitsReader.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <map>
#include <random>
#include <set>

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

// Tile-compressed images damaged as the files that once crashed the reader
// were: garbage in a tile, a tile's pointer moved into another tile, a tile
// width of 0 or of text, an H-compress stream whose bit planes or codes are
// damaged. Each ends in status 1 saying which tile, in the viewer's load and
// in every verb of kveldor-cli, in little memory; a run over many files
// reports them and goes on.
// kveldor-cli with its arguments and files, in 256 MB of address space: a
// damaged tile that made it ask for more would end in another message than
// the tile's.
test::VysledekProcesu SpustMalou(std::vector<std::string> argumenty, const std::vector<std::string>& soubory = {})
{
    std::string prikaz = "ulimit -v 262144; " + test::Uvozovky(KVELDOR_CLI);
    argumenty.insert(argumenty.end(), soubory.begin(), soubory.end());
    for (const std::string& a : argumenty) prikaz += " " + test::Uvozovky(a);
    return test::Spust(prikaz + " 2>&1");
}

struct Mutant {
    std::string jmeno;
    std::vector<std::uint8_t> bajty;
};

std::vector<Mutant> PoskozeneDlazdice(const DocasnaSlozka& slozka)
{
    std::vector<std::int16_t> nebe(64 * 48);
    std::vector<float> plovouci(nebe.size());
    std::mt19937 nahoda(5);
    for (std::size_t i = 0; i < nebe.size(); ++i) {
        nebe[i] = static_cast<std::int16_t>(900 + nahoda() % 60 + (i % 211 == 3 ? 9000 : 0));
        plovouci[i] = static_cast<float>(nebe[i]) * 0.37f;
    }
    FitsFixture::Obraz(16, 64, 48).Data(BigEndian(nebe)).Zapis(slozka / "nebe.fits");
    FitsFixture::Obraz(-32, 64, 48).Data(BigEndian(plovouci)).Zapis(slozka / "plovouci.fits");
    auto komprimuj = [&](const char* zdroj, const std::string& metoda, test::KvantovaniFixture k = {}) {
        const auto cesta = slozka / "komprimovany.fz";
        test::KomprimujDlazdice(slozka / zdroj, cesta, metoda, {16, 16}, k);
        return test::CtiSoubor(cesta);
    };
    std::vector<Mutant> mutanty;
    auto smeti = [&](const std::string& jmeno, std::vector<std::uint8_t> b, std::size_t od) {
        // The second tile's bytes from `od` on overwritten with garbage.
        const auto tabulka = test::NajdiTabulkuDlazdic(b);
        const auto [kde, delka] = tabulka.Dlazdice(b, 1);
        for (std::size_t i = od; i < delka; ++i) b[kde + i] = static_cast<std::uint8_t>(nahoda());
        mutanty.push_back({jmeno, std::move(b)});
    };
    auto posunuty = [&](const std::string& jmeno, std::vector<std::uint8_t> b) {
        // The second tile's pointer moved a few bytes into the first tile.
        const auto tabulka = test::NajdiTabulkuDlazdic(b);
        const std::size_t popisovac = tabulka.Popisovac(1) + 7;
        b[popisovac] = static_cast<std::uint8_t>(b[popisovac] + 3);
        mutanty.push_back({jmeno, std::move(b)});
    };
    for (const char* metoda : {"RICE_1", "GZIP_1", "GZIP_2", "PLIO_1", "HCOMPRESS_1"}) {
        const auto b = komprimuj("nebe.fits", metoda);
        smeti(std::string("smeti_") + metoda + ".fits", b, 0);
        posunuty(std::string("posunuty_") + metoda + ".fits", b);
    }
    const auto q = komprimuj("plovouci.fits", "RICE_1", {4.0f, 1});
    smeti("smeti_kvantovany.fits", q, 0);
    posunuty("posunuty_kvantovany.fits", q);
    const auto rice = komprimuj("nebe.fits", "RICE_1");
    mutanty.push_back({"ztile1_nula.fits", test::ZmenKartu(rice, "ZTILE1", "0")});
    mutanty.push_back({"ztile1_text.fits", test::ZmenKartu(rice, "ZTILE1", "'X'")});
    const auto h = komprimuj("nebe.fits", "HCOMPRESS_1");
    // After the magic, the size, the scale and the sum: the bit planes of
    // the quadrants, then the codes.
    smeti("hcompress_roviny.fits", h, 22);
    smeti("hcompress_kody.fits", h, 25);
    return mutanty;
}

TEST(FitsPoskozene, PoskozeneDlazdiceKonciStavem1VKazdemPrikazu)
{
    DocasnaSlozka slozka;
    const auto mutanty = PoskozeneDlazdice(slozka);
    std::filesystem::create_directory(slozka / "noc");
    std::vector<std::string> vsechny;
    for (const Mutant& m : mutanty) {
        const auto cesta = slozka / "noc" / m.jmeno;
        test::ZapisSoubor(cesta, m.bajty);
        vsechny.push_back(cesta.string());
        NactenySoubor soubor;
        NactiSoubor(cesta.string(), VolbyNacteni{}, soubor);
        EXPECT_EQ(soubor.obraz.Stav, kPoskozeny) << m.jmeno;
        EXPECT_LT(soubor.obraz.Data.capacity(), 1u << 20) << m.jmeno;
        EXPECT_NE(soubor.obraz.Chyba, "") << m.jmeno;

        const std::string png = (slozka / "obraz.png").string();
        const auto info = SpustMalou({"info", cesta.string()});
        EXPECT_NE(info.vystup.find("status: 1\n"), std::string::npos) << m.jmeno << "\n" << info.vystup;
        EXPECT_NE(info.vystup.find(m.jmeno.starts_with("ztile1") ? "error: ZTILE1 " : " is damaged\n"),
                  std::string::npos)
            << m.jmeno << "\n" << info.vystup;
        const std::vector<std::vector<std::string>> prikazy{
            {"render", cesta.string(), png}, {"export", cesta.string()}, {"stats", cesta.string()},
            {"pixel", cesta.string(), "3", "3"}, {"dump", cesta.string(), png}, {"levels", cesta.string()}};
        for (const auto& prikaz : prikazy) EXPECT_EQ(SpustMalou(prikaz).kod, 1) << m.jmeno << " " << prikaz[0];
    }
    // One good file among them: the runs over many files go on past each
    // damaged one and say so.
    test::ZapisSoubor(slozka / "noc" / "dobry.fits", test::CtiSoubor(slozka / "nebe.fits"));
    vsechny.push_back((slozka / "noc" / "dobry.fits").string());
    const auto mediany = SpustMalou({"medians", "--reference", vsechny.back()}, vsechny);
    EXPECT_EQ(mediany.kod, 1) << mediany.vystup;
    for (const Mutant& m : mutanty)
        EXPECT_NE(mediany.vystup.find(m.jmeno + " not measured: "), std::string::npos) << m.jmeno << "\n" << mediany.vystup;
    EXPECT_NE(mediany.vystup.find("dobry.fits R: "), std::string::npos) << mediany.vystup;
    const auto mereni = SpustMalou({"metrics"}, vsechny);
    EXPECT_EQ(mereni.kod, 1) << mereni.vystup;
    for (const Mutant& m : mutanty)
        EXPECT_NE(mereni.vystup.find(m.jmeno + "\tnot measured: "), std::string::npos) << m.jmeno << "\n" << mereni.vystup;
    EXPECT_NE(mereni.vystup.find("dobry.fits\t"), std::string::npos) << mereni.vystup;
    const auto nahledy = SpustMalou({"thumbs", (slozka / "nahledy").string()}, vsechny);
    EXPECT_EQ(nahledy.kod, 1);
    EXPECT_NE(nahledy.vystup.find("dobry.fits.png 64x48"), std::string::npos) << nahledy.vystup;
    const auto prehrani = SpustMalou({"play", (slozka / "noc").string()});
    EXPECT_EQ(prehrani.kod, 0) << prehrani.vystup;
    EXPECT_NE(prehrani.vystup.find("failed: " + std::to_string(mutanty.size())), std::string::npos) << prehrani.vystup;
}

// Every damaged file of the shared samples (compressed images, headers,
// PhaseOne raws cut short) through info and render: status 1, or the part
// that is intact loaded, or what a file of tables alone gets, each within
// 2 s.
TEST(FitsPoskozene, SdilenePoskozeneSouboryKonciVcas)
{
    const auto slozka = test::SdilenaData("damaged");
    if (!std::filesystem::is_directory(slozka)) GTEST_SKIP() << "shared sample files are not available";
    const std::map<std::string, std::set<std::string>> jinak{
        {"end_card_with_value.fits", {"0", "1"}}, {"hdr_end_card_fuzz.fits", {"0", "1"}},
        {"xtension_zero_on_table.fits", {std::to_string(kRozsirenaData)}}};
    DocasnaSlozka vystup;
    int souboru = 0;
    for (const auto& polozka : std::filesystem::directory_iterator(slozka)) {
        const std::string jmeno = polozka.path().filename().string();
        if (jmeno == "README.md") continue;
        const auto ocekavany = jinak.count(jmeno) ? jinak.at(jmeno) : std::set<std::string>{"1"};
        auto start = std::chrono::steady_clock::now();
        const auto info = test::SpustCli({"info", polozka.path().string()});
        const double sInfo = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::size_t od = info.vystup.find("status: ");
        const std::string stav = od == std::string::npos ? "?" : info.vystup.substr(od + 8, info.vystup.find('\n', od) - od - 8);
        EXPECT_TRUE(ocekavany.count(stav)) << jmeno << ": status " << stav;
        start = std::chrono::steady_clock::now();
        const auto render = test::SpustCli({"render", polozka.path().string(), (vystup / "obraz.png").string()});
        const double sRender = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(render.kod, stav == "0" ? 0 : 1) << jmeno;
        EXPECT_LT(sInfo, 2.0) << jmeno;
        EXPECT_LT(sRender, 2.0) << jmeno;
        ++souboru;
    }
    EXPECT_GE(souboru, 20);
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
