// `kveldor-cli metrics` on FITS files written here: rows in the order given,
// the file's own values, the header's SATURATE and BAYERPAT, the star list,
// and files that cannot be measured.
#include "SnimekHvezd.h"
#include "engine/Vlakna.h"
#include "engine/ZaznamMetrik.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::SpustCli;

// Splits the CLI's output on newlines; getline yields no empty piece after a final newline, so
// "h\nr\n" gives two rows, which the row counts below rely on.
std::vector<std::string> Radky(const std::string& text)
{
    std::vector<std::string> radky;
    std::istringstream vstup(text);
    for (std::string r; std::getline(vstup, r);) radky.push_back(r);
    return radky;
}

// Splits one row on the separator; getline yields no field after a trailing separator, so a row
// ending in a tab would come out short of the nine fields checked below.
std::vector<std::string> Pole(const std::string& radek, char oddelovac = '\t')
{
    std::vector<std::string> pole;
    std::istringstream vstup(radek);
    for (std::string p; std::getline(vstup, p, oddelovac);) pole.push_back(p);
    return pole;
}

// A 16-bit signed FITS image of the frame (BZERO 32768), with extra cards.
void ZapisSnimek(const fs::path& cesta, const test::TSnimekHvezd& g, const std::vector<std::pair<std::string, std::string>>& karty)
{
    std::vector<std::int16_t> ulozene;
    // Subtracting 32768 stores each unsigned sample as the signed word that BZERO 32768 turns back
    // into it: 0 is stored as -32768, 65535 as 32767.
    for (const std::uint16_t v : g.Vzorky()) ulozene.push_back(static_cast<std::int16_t>(int(v) - 32768));
    test::FitsFixture f = test::FitsFixture::Obraz(16, g.sirka, g.vyska);
    f.Karta("BZERO", "32768");
    for (const auto& [klic, hodnota] : karty) f.Karta(klic, hodnota);
    f.Data(test::BigEndian(ulozene)).Zapis(cesta);
}

TEST(MetricsCli, RowsInOrderInTheFilesValuesWithTheStarList)
{
    test::DocasnaSlozka slozka;
    test::TSnimekHvezd g;
    g.Mrizka(50, 30000);
    // The star count before the extra star is added, so the rows can be checked against hvezd + 1.
    const std::size_t hvezd = g.hvezdy.size();
    // Its flux puts its peak above the SATURATE card below; the star list must flag exactly this
    // one star as saturated, at (325, 225).
    g.hvezdy.push_back({325, 225, 400000}); // brighter than SATURATE
    // The card's value carries a comment after the slash; only 20000 is the level.
    ZapisSnimek(slozka / "a.fits", g, {{"SATURATE", "20000 / counts"}});
    // A copy with the same stars and sky but a wider profile, marked with a Bayer pattern, so its
    // row can be told apart and its FWHM checked on its own.
    test::TSnimekHvezd bayer = g;
    bayer.fwhm = 5;
    ZapisSnimek(slozka / "b.fits", bayer, {{"BAYERPAT", "'RGGB    '"}});
    const fs::path seznam = slozka / "hvezdy.tsv";

    // chybi.fits is never written; it sits between the two files so that, with two threads, the
    // rows must still come out in the order given.
    const auto v = SpustCli({"metrics", (slozka / "a.fits").string(), (slozka / "chybi.fits").string(),
                             (slozka / "b.fits").string(), "--threads", "2", "--stars", seznam.string()});
    EXPECT_EQ(v.kod, 1) << v.vystup; // one file could not be measured
    const auto radky = Radky(v.vystup);
    // The header and one row per file, the missing one included.
    ASSERT_EQ(radky.size(), 4u) << v.vystup;
    EXPECT_EQ(radky[0], "name\tstars\tfwhm\thfr\teccentricity\tbackground\tnoise\tmedian\tmeasured");
    const auto a = Pole(radky[1]);
    ASSERT_EQ(a.size(), 9u) << radky[1];
    EXPECT_EQ(a[0], "a.fits");
    // The saturated star is counted along with the others.
    EXPECT_EQ(std::stoul(a[1]), hvezd + 1);
    EXPECT_NEAR(std::stod(a[2]), g.fwhm, 0.03 * g.fwhm);
    EXPECT_NEAR(std::stod(a[5]), g.obloha, 5);
    EXPECT_NEAR(std::stod(a[7]), g.obloha, 5);
    EXPECT_EQ(a[8], "grey");
    // rfind from position 0 is a starts-with test; the reason after the prefix is not checked.
    EXPECT_EQ(radky[2].rfind("chybi.fits\tnot measured: ", 0), 0u) << radky[2];
    const auto b = Pole(radky[3]);
    ASSERT_EQ(b.size(), 9u) << radky[3];
    EXPECT_EQ(b[8], "2x2 superpixels");
    EXPECT_NEAR(std::stod(b[2]), bayer.fwhm, 0.1 * bayer.fwhm); // in the frame's pixels
    // Each superpixel sums four frame pixels, so the sky comes out four times as high.
    EXPECT_NEAR(std::stod(b[5]), 4 * g.obloha, 20);             // of the 2 x 2 sums

    const std::vector<std::uint8_t> bajty = test::CtiSoubor(seznam);
    const auto stars = Radky(std::string(bajty.begin(), bajty.end()));
    ASSERT_FALSE(stars.empty());
    EXPECT_EQ(stars[0], "file\tx\ty\tflux\tpeak\tfwhm\thfr\teccentricity\tflags");
    std::size_t zA = 0, saturovanych = 0;
    for (std::size_t i = 1; i < stars.size(); ++i) {
        const auto p = Pole(stars[i]);
        ASSERT_EQ(p.size(), 9u) << stars[i];
        // Rows of b.fits share the list; only those of a.fits are counted.
        if (p[0] != "a.fits") continue;
        ++zA;
        if (p[8].find("saturated") != std::string::npos) {
            ++saturovanych;
            EXPECT_NEAR(std::stod(p[1]), 325, 0.5);
            EXPECT_NEAR(std::stod(p[2]), 225, 0.5);
        }
    }
    EXPECT_EQ(zA, hvezd + 1);
    EXPECT_EQ(saturovanych, 1u);
}

TEST(MetricsCli, CsvAndJsonCarryTheSameRows)
{
    test::DocasnaSlozka slozka;
    test::TSnimekHvezd g;
    g.Mrizka(60, 30000);
    // A comma in the name forces the CSV row to quote it.
    ZapisSnimek(slozka / "x,y.fits", g, {});
    const std::string soubor = (slozka / "x,y.fits").string();
    const auto csv = SpustCli({"metrics", "--format", "csv", soubor});
    ASSERT_EQ(csv.kod, 0) << csv.vystup;
    const auto radky = Radky(csv.vystup);
    ASSERT_EQ(radky.size(), 2u);
    EXPECT_EQ(radky[0], "name,stars,fwhm,hfr,eccentricity,background,noise,median,measured");
    // The row must start with the quoted name and the star count.
    EXPECT_EQ(radky[1].rfind("\"x,y.fits\"," + std::to_string(g.hvezdy.size()) + ",", 0), 0u) << radky[1];
    // The JSON must hold an object for each file, the missing one as "not measured" with its
    // reason.
    const auto json = SpustCli({"metrics", "--format", "json", soubor, (slozka / "chybi.fits").string()});
    EXPECT_NE(json.vystup.find("{\"name\": \"x,y.fits\", \"stars\": " + std::to_string(g.hvezdy.size()) + ", \"fwhm\": "),
              std::string::npos)
        << json.vystup;
    EXPECT_NE(json.vystup.find("{\"name\": \"chybi.fits\", \"not measured\": \""), std::string::npos) << json.vystup;
    // Bad options give exit code 2, set apart from 1 for files that could not be measured.
    EXPECT_EQ(SpustCli({"metrics", "--sigma", "0", soubor}).kod, 2);
    EXPECT_EQ(SpustCli({"metrics", "--format", "xml", soubor}).kod, 2);
}

// The record the viewer keeps holds the figures of the file it measured and
// stops being valid once the file is rewritten.
TEST(MetricsCli, RecordFollowsTheFilesSizeAndTime)
{
    test::DocasnaSlozka slozka;
    test::TSnimekHvezd g;
    g.Mrizka(60, 30000);
    const fs::path cesta = slozka / "a.fits";
    ZapisSnimek(cesta, g, {});
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(2);
    TMericMetrik meric(vlakna.VlaknaPrepoctu, TNastaveniMetrik{});
    // The key is taken before measuring, so the record is tied to the file as it was then; ASSERT
    // stops here if no key can be had.
    const auto klic = KlicSouboru(cesta.string());
    ASSERT_TRUE(klic);
    const TZaznamMetrik z = ZaznamMetrik(meric.Zmer(cesta.string(), true), *klic);
    EXPECT_EQ(z.stav, TStavZaznamu::Zmereno);
    EXPECT_EQ(z.hvezd, g.hvezdy.size());
    EXPECT_NEAR(z.fwhm, g.fwhm, 0.03 * g.fwhm);
    // A key taken afresh from the unchanged file still matches the record.
    EXPECT_TRUE(z.PlatiPro(*KlicSouboru(cesta.string())));

    g.hvezdy.pop_back();
    // The file is rewritten with one star fewer and an extra card, and the record's old key no
    // longer matches the new file's key.
    ZapisSnimek(cesta, g, {{"OBJECT", "'other'"}});
    EXPECT_FALSE(z.PlatiPro(*KlicSouboru(cesta.string())));
    // A file that cannot be read gives a record in the Nenacteno state, here with an empty key.
    const TZaznamMetrik chybi = ZaznamMetrik(meric.Zmer((slozka / "chybi.fits").string(), true), TKlicSouboru{});
    EXPECT_EQ(chybi.stav, TStavZaznamu::Nenacteno);
}

} // namespace
} // namespace kveldor
