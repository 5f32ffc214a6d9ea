// `kveldor-cli metrics` on FITS files written here: rows in the order given,
// the file's own values, the header's SATURATE and BAYERPAT, the star list,
// files that cannot be measured, and culling by rules (with `medians`' twin).
#include "../engine/SnimekHvezd.h"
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

// getline drops the final newline without adding an empty line, so "a\nb\n" gives two lines. That
// lets the tests compare the count of rows exactly.
std::vector<std::string> Radky(const std::string& text)
{
    std::vector<std::string> radky;
    std::istringstream vstup(text);
    for (std::string r; std::getline(vstup, r);) radky.push_back(r);
    return radky;
}

// A separator at the very end adds no empty field, but two separators in a row do, so "a\t\tb"
// gives three fields.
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
    // The shift by 32768 fits each unsigned sample into int16, and the BZERO card below lets a
    // reader add it back. For example, 0 is stored as -32768 and 65535 as 32767.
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
    const std::size_t hvezd = g.hvezdy.size();
    // This extra star lies far above the SATURATE of 20000. It is expected once in the stars
    // column, hence hvezd + 1, and once in the star list flagged as saturated.
    g.hvezdy.push_back({325, 225, 400000}); // brighter than SATURATE
    ZapisSnimek(slozka / "a.fits", g, {{"SATURATE", "20000 / counts"}});
    // b is the same grid with a wider fwhm and a BAYERPAT card, so it is measured as 2x2
    // superpixels. Its expected fwhm is in the frame's pixels, and its background is about four
    // sky values.
    test::TSnimekHvezd bayer = g;
    bayer.fwhm = 5;
    ZapisSnimek(slozka / "b.fits", bayer, {{"BAYERPAT", "'RGGB    '"}});
    const fs::path seznam = slozka / "hvezdy.tsv";

    // The missing file sits between the two good ones. Its row must keep its place even with two
    // threads, and it alone turns the exit code to 1.
    const auto v = SpustCli({"metrics", (slozka / "a.fits").string(), (slozka / "chybi.fits").string(),
                             (slozka / "b.fits").string(), "--threads", "2", "--stars", seznam.string()});
    EXPECT_EQ(v.kod, 1) << v.vystup; // one file could not be measured
    const auto radky = Radky(v.vystup);
    // One header row and one row for each of the three files, the missing one included.
    ASSERT_EQ(radky.size(), 4u) << v.vystup;
    EXPECT_EQ(radky[0], "name\tstars\tfwhm\thfr\teccentricity\tbackground\tnoise\tmedian\tmeasured");
    const auto a = Pole(radky[1]);
    ASSERT_EQ(a.size(), 9u) << radky[1];
    EXPECT_EQ(a[0], "a.fits");
    EXPECT_EQ(std::stoul(a[1]), hvezd + 1);
    EXPECT_NEAR(std::stod(a[2]), g.fwhm, 0.03 * g.fwhm);
    EXPECT_NEAR(std::stod(a[5]), g.obloha, 5);
    EXPECT_NEAR(std::stod(a[7]), g.obloha, 5);
    // A file without BAYERPAT is measured as "grey".
    EXPECT_EQ(a[8], "grey");
    // rfind with position 0 checks that the row starts with the name and the "not measured"
    // reason.
    EXPECT_EQ(radky[2].rfind("chybi.fits\tnot measured: ", 0), 0u) << radky[2];
    const auto b = Pole(radky[3]);
    ASSERT_EQ(b.size(), 9u) << radky[3];
    EXPECT_EQ(b[8], "2x2 superpixels");
    EXPECT_NEAR(std::stod(b[2]), bayer.fwhm, 0.1 * bayer.fwhm); // in the frame's pixels
    EXPECT_NEAR(std::stod(b[5]), 4 * g.obloha, 20);             // of the 2 x 2 sums

    // The star list written by --stars has a header and then one row per star, tagged with its
    // file's name.
    const std::vector<std::uint8_t> bajty = test::CtiSoubor(seznam);
    const auto stars = Radky(std::string(bajty.begin(), bajty.end()));
    ASSERT_FALSE(stars.empty());
    EXPECT_EQ(stars[0], "file\tx\ty\tflux\tpeak\tfwhm\thfr\teccentricity\tflags");
    std::size_t zA = 0, saturovanych = 0;
    // Only a.fits rows are counted. Every row, b's included, must still have all nine fields.
    for (std::size_t i = 1; i < stars.size(); ++i) {
        const auto p = Pole(stars[i]);
        ASSERT_EQ(p.size(), 9u) << stars[i];
        if (p[0] != "a.fits") continue;
        ++zA;
        // Only the added bright star may carry the saturated flag, found within half a pixel of
        // (325, 225).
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
    ZapisSnimek(slozka / "x,y.fits", g, {});
    const std::string soubor = (slozka / "x,y.fits").string();
    const auto csv = SpustCli({"metrics", "--format", "csv", soubor});
    ASSERT_EQ(csv.kod, 0) << csv.vystup;
    const auto radky = Radky(csv.vystup);
    ASSERT_EQ(radky.size(), 2u);
    EXPECT_EQ(radky[0], "name,stars,fwhm,hfr,eccentricity,background,noise,median,measured");
    // The name holds a comma, so CSV quotes it. The row must start with the quoted name and the
    // star count.
    EXPECT_EQ(radky[1].rfind("\"x,y.fits\"," + std::to_string(g.hvezdy.size()) + ",", 0), 0u) << radky[1];
    const auto json = SpustCli({"metrics", "--format", "json", soubor, (slozka / "chybi.fits").string()});
    EXPECT_NE(json.vystup.find("{\"name\": \"x,y.fits\", \"stars\": " + std::to_string(g.hvezdy.size()) + ", \"fwhm\": "),
              std::string::npos)
        << json.vystup;
    // JSON keeps a failed file as an object with its "not measured" reason in place of figures.
    EXPECT_NE(json.vystup.find("{\"name\": \"chybi.fits\", \"not measured\": \""), std::string::npos) << json.vystup;
    // A zero sigma and an unknown format are both refused with the usage code 2.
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
    // The meter runs in-process on the pool's VlaknaPrepoctu with default settings, so the record
    // is built without the command line.
    TMericMetrik meric(vlakna.VlaknaPrepoctu, TNastaveniMetrik{});
    const auto klic = KlicSouboru(cesta.string());
    ASSERT_TRUE(klic);
    // ZaznamMetrik pairs the measured result with the file's key taken before measuring.
    const TZaznamMetrik z = ZaznamMetrik(meric.Zmer(cesta.string(), true), *klic);
    EXPECT_EQ(z.stav, TStavZaznamu::Zmereno);
    EXPECT_EQ(z.hvezd, g.hvezdy.size());
    EXPECT_NEAR(z.fwhm, g.fwhm, 0.03 * g.fwhm);
    // A key read again from the unchanged file still matches the record.
    EXPECT_TRUE(z.PlatiPro(*KlicSouboru(cesta.string())));

    g.hvezdy.pop_back();
    // The file is rewritten with one star fewer and an extra card, and the old record no longer
    // holds for the new key.
    ZapisSnimek(cesta, g, {{"OBJECT", "'other'"}});
    EXPECT_FALSE(z.PlatiPro(*KlicSouboru(cesta.string())));
    // A file that cannot be read gives a record in state Nenacteno, even with an empty key.
    const TZaznamMetrik chybi = ZaznamMetrik(meric.Zmer((slozka / "chybi.fits").string(), true), TKlicSouboru{});
    EXPECT_EQ(chybi.stav, TStavZaznamu::Nenacteno);
}

// The exit code, standard output and standard error kept apart, so messages about moves can be
// checked on their own.
struct TBehSChybami {
    int kod;
    std::string vystup, chyby;
};

// kveldor-cli with its standard error kept, for the lines of what moved.
TBehSChybami SpustSChybami(const std::vector<std::string>& argumenty, const fs::path& slozka)
{
    const fs::path chyby = slozka / "stderr.txt";
    std::string prikaz = test::Uvozovky(KVELDOR_CLI);
    for (const std::string& a : argumenty) prikaz += " " + test::Uvozovky(a);
    // Every argument is quoted for the shell, and "2>" sends standard error to stderr.txt in the
    // given folder. The file is read back after the process ends.
    const auto v = test::Spust(prikaz + " 2>" + test::Uvozovky(chyby.string()));
    const std::vector<std::uint8_t> bajty = test::CtiSoubor(chyby);
    return {v.kod, v.vystup, std::string(bajty.begin(), bajty.end())};
}

// A night of three frames, one of them bloated, each with an .xml companion.
struct TNoc {
    test::DocasnaSlozka slozka;
    std::vector<std::string> cesty;

    TNoc()
    {
        for (const char* nazev : {"a", "b", "c"}) {
            test::TSnimekHvezd g;
            // Each frame gets its own seed from its first letter, so the three are not identical.
            g.semeno = static_cast<std::uint32_t>(nazev[0]);
            g.Mrizka(60, 30000);
            // Only b is widened to fwhm 6, above the 4.5 limit of the reject rules. It is the one
            // frame expected to be rejected.
            if (nazev[0] == 'b') g.fwhm = 6;
            ZapisSnimek(slozka / (std::string(nazev) + ".fits"), g, {});
            // Each frame gets a small .xml companion. The move test checks that the companion goes
            // with its frame.
            test::ZapisSoubor(slozka / (std::string(nazev) + ".xml"), {'<', '/', '>'});
            cesty.push_back((slozka / (std::string(nazev) + ".fits")).string());
        }
    }
};

TEST(MetricsCli, RejectGivesAVerdictAndMoveTakesTheRejectedWithTheirCompanions)
{
    TNoc noc;
    // Rules are separated by a comma, and a space after it is allowed.
    std::vector<std::string> argumenty{"metrics", "--reject", "fwhm>4.5, stars<50%"};
    argumenty.insert(argumenty.end(), noc.cesty.begin(), noc.cesty.end());
    const auto jenVerdikt = SpustCli(argumenty);
    ASSERT_EQ(jenVerdikt.kod, 0) << jenVerdikt.vystup;
    const auto radky = Radky(jenVerdikt.vystup);
    ASSERT_EQ(radky.size(), 4u) << jenVerdikt.vystup;
    // The verdict is the last column: "keep", or the first rule that rejected the file.
    EXPECT_EQ(Pole(radky[0]).back(), "verdict");
    EXPECT_EQ(Pole(radky[1]).back(), "keep");
    EXPECT_EQ(Pole(radky[2]).back(), "fwhm>4.5");
    EXPECT_EQ(Pole(radky[3]).back(), "keep");
    EXPECT_TRUE(fs::exists(noc.cesty[1])) << "without --move nothing moves";

    // A file of b's name already set aside stays there untouched, and b with it.
    argumenty.push_back("--move");
    // A file of b's name with content 'x' already in _smazano_ blocks the move. The verdict output
    // is unchanged, the exit code is 1, and neither file is touched.
    fs::create_directory(noc.slozka / "_smazano_");
    test::ZapisSoubor(noc.slozka / "_smazano_" / "b.fits", {'x'});
    const auto obsazeno = SpustSChybami(argumenty, noc.slozka.cesta());
    EXPECT_EQ(obsazeno.kod, 1);
    EXPECT_EQ(obsazeno.vystup, jenVerdikt.vystup);
    EXPECT_NE(obsazeno.chyby.find("stayed: " + noc.cesty[1] + ": a file of that name is already in _smazano_"),
              std::string::npos)
        << obsazeno.chyby;
    EXPECT_TRUE(fs::exists(noc.cesty[1]));
    EXPECT_EQ(test::CtiSoubor(noc.slozka / "_smazano_" / "b.fits"), std::vector<std::uint8_t>{'x'});

    fs::remove(noc.slozka / "_smazano_" / "b.fits");
    // Once the blocker is gone, b.fits and b.xml both move and the count line is written to
    // standard error. The kept frames and their companions stay.
    const auto presun = SpustSChybami(argumenty, noc.slozka.cesta());
    EXPECT_EQ(presun.kod, 0) << presun.chyby;
    EXPECT_NE(presun.chyby.find("moved 1 of 1 rejected files"), std::string::npos) << presun.chyby;
    for (const char* nazev : {"b.fits", "b.xml"}) {
        EXPECT_FALSE(fs::exists(noc.slozka / nazev)) << nazev;
        EXPECT_TRUE(fs::exists(noc.slozka / "_smazano_" / nazev)) << nazev;
    }
    for (const char* nazev : {"a.fits", "a.xml", "c.fits", "c.xml"}) EXPECT_TRUE(fs::exists(noc.slozka / nazev)) << nazev;
}

TEST(MetricsCli, RulesThatCannotBeReadAreRefusedBeforeAnyMeasuring)
{
    TNoc noc;
    // Each set is followed by --move, so the first set gives --move twice. All of them must end
    // with code 2, a message, and b.fits still in place, which shows nothing was measured or
    // moved.
    for (const std::vector<std::string>& volby : std::vector<std::vector<std::string>>{
             {"--move"},
             {"--reject", "fwhm<4.5"},
             {"--reject", "stars<60"},
             {"--reject", "fwhm>4.5%"},
             {"--reject", "ecc>1.5"},
             {"--reject", "roundness>0.5"},
             {"--reject", "fwhm>4,fwhm>5"},
             {"--reject", ","},
         }) {
        std::vector<std::string> argumenty{"metrics", noc.cesty[1]};
        argumenty.insert(argumenty.end(), volby.begin(), volby.end());
        argumenty.push_back("--move");
        const auto v = SpustSChybami(argumenty, noc.slozka.cesta());
        EXPECT_EQ(v.kod, 2) << volby.back();
        EXPECT_FALSE(v.chyby.empty()) << volby.back();
        EXPECT_TRUE(fs::exists(noc.cesty[1])) << volby.back();
    }
}

TEST(MediansCli, MoveTakesTheFilesBeyondTheToleranceAndNeverTheReference)
{
    TNoc noc;
    test::TSnimekHvezd svetla;
    // The brighter sky puts d's median far from a's, so d lies beyond the tolerance.
    svetla.obloha = 3000; // a brighter sky: its median lies far beyond 5 %
    svetla.Mrizka(60, 30000);
    ZapisSnimek(noc.slozka / "d.fits", svetla, {});
    const std::string d = (noc.slozka / "d.fits").string();
    // A single file with --move and no --reference ends with the usage code 2.
    EXPECT_EQ(SpustSChybami({"medians", d, "--move"}, noc.slozka.cesta()).kod, 2);
    // a is both the reference and one of the files. It is marked "reference" and stays; only d is
    // marked "move" and ends up in _smazano_.
    const auto v = SpustSChybami({"medians", "--reference", noc.cesty[0], "--move", noc.cesty[0], noc.cesty[2], d},
                                 noc.slozka.cesta());
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_NE(v.vystup.find(" reference\n"), std::string::npos) << v.vystup;
    EXPECT_NE(v.vystup.find(" move\n"), std::string::npos) << v.vystup;
    EXPECT_TRUE(fs::exists(noc.slozka / "_smazano_" / "d.fits"));
    EXPECT_FALSE(fs::exists(d));
    EXPECT_TRUE(fs::exists(noc.cesty[0]));
    EXPECT_TRUE(fs::exists(noc.cesty[2]));
}

} // namespace
} // namespace kveldor
