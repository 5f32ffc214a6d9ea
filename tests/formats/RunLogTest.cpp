/*
 * Checks the run log. Lines written by ZapisDoLoguF from four threads arrive whole and once each,
 * a new CLI run restarts the log beside the CLI binary, and a FITS load writes its start and
 * timing lines first.
 */
#include "TestSupport.h"
#include "formats/runlog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

namespace kveldor {
namespace {

// Reads the file line by line; a file that cannot be opened yields an empty vector.
std::vector<std::string> Radky(const std::string& cesta)
{
    std::ifstream f(cesta);
    std::vector<std::string> radky;
    for (std::string radek; std::getline(f, radek);) radky.push_back(radek);
    return radky;
}

TEST(RunLog, RadkyZViceVlakenSeNeprolinaji)
{
    ZapisDoLogu("Začátek testu");
    const std::string cesta = CestaLogu();
    ASSERT_FALSE(cesta.empty());
    std::vector<std::thread> vlakna;
    for (int v = 0; v < 4; ++v)
        vlakna.emplace_back([v] {
            for (int i = 0; i < 200; ++i) ZapisDoLoguF("Vlákno #%d: %.3f ms", v, i * 0.5);
        });
    for (auto& vlakno : vlakna) vlakno.join();

    const auto radky = Radky(cesta);
    std::set<std::string> videne;
    int nasich = 0;
    for (const std::string& radek : radky) {
        if (radek.rfind("Vlákno #", 0) != 0) continue;
        ++nasich;
        // Each thread and index pair is distinct, so a repeated line means a duplicate, and a
        // missing " ms" ending means a cut line.
        EXPECT_TRUE(videne.insert(radek).second) << radek;
        EXPECT_EQ(radek.substr(radek.size() - 3), " ms") << radek;
    }
    // 4 threads × 200 lines each.
    EXPECT_EQ(nasich, 800);
}

TEST(RunLog, NovyBehPrepiseStaryLog)
{
    const auto spust = [] { return test::SpustCli({"info", "/nonexistent/a.fits"}); };
    spust();
    const std::string log = std::string(KVELDOR_CLI) + ".log";
    ASSERT_TRUE(std::filesystem::exists(log));
    // A foreign line appended to the log must be gone after the next run.
    std::ofstream(log, std::ios::app) << "cizi radek\n";
    spust();
    for (const std::string& radek : Radky(log)) EXPECT_NE(radek, "cizi radek");
}

TEST(RunLog, NacteniFitsZapiseSvePrubehoveRadky)
{
    test::DocasnaSlozka slozka;
    test::FitsFixture::Obraz(8, 2, 2).Data({1, 2, 3, 4}).Zapis(slozka / "a.fits");
    ASSERT_EQ(test::SpustCli({"info", (slozka / "a.fits").string()}).kod, 0);
    const auto radky = Radky(std::string(KVELDOR_CLI) + ".log");
    ASSERT_GE(radky.size(), 2u);
    EXPECT_EQ(radky[0], "Načítám surová data FITu");
    EXPECT_EQ(radky[1].rfind("Načtení surových dat FITu trvalo ", 0), 0u) << radky[1];
    EXPECT_EQ(radky[1].substr(radky[1].size() - 3), " ms");
}

} // namespace
} // namespace kveldor
