/*
 * Tests that a metrics cache written for one folder reads back exactly, and that any cache not
 * matching what was written for that folder is refused with a reason. Zmereny builds one measured
 * result whose doubles are hard to print and reparse without loss. Obsah and Zapis read and
 * overwrite the raw bytes of a cache file, so the second test can damage a good cache in chosen
 * ways. ZapisCache reports failure by returning true, so each successful write is checked with
 * ASSERT_FALSE.
 */
#include "engine/CacheMetrik.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace kveldor;
namespace fs = std::filesystem;

namespace {

TVysledekMetrik Zmereny(double fwhm)
{
    TVysledekMetrik v;
    // Large values in both parts of the key check that no digits are lost.
    v.klic = {123456789, 1700000000123456789};
    v.zmereno = true;
    v.kanalu = 3;
    v.celaCisla = false;
    // 0.1 + 0.2 and a tiny negative value, like the other odd doubles here, need every digit
    // written to come back bit for bit. Eccentricity is NaN.
    v.median = {1000.5, 0.1 + 0.2, -3e-300};
    v.metriky.Hvezd = 40;
    v.metriky.HvezdTvaru = 38;
    v.metriky.Fwhm = fwhm;
    v.metriky.Hfr = 1.0 / 3;
    v.metriky.Excentricita = NAN;
    v.metriky.Pozadi = 999.6730000000001;
    v.metriky.Sum = 32.89521;
    v.metriky.Obraz = TMerenyObraz::Superpixely;
    v.meritko = 1.2000000000000002;
    return v;
}

std::string Obsah(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Zapis(const fs::path& p, const std::string& obsah) { std::ofstream(p, std::ios::binary) << obsah; }

// Every figure comes back bit for bit, names with any byte included, and a
// file that failed keeps its reason.
TEST(CacheMetrik, ZapisACteniBezZtraty)
{
    test::DocasnaSlozka slozka;
    // A tab in the folder name checks that the name is kept intact in a tab-separated file.
    const std::string adresar = "/noc/s\ttabulatorem/";
    const fs::path soubor = SouborCache(slozka / "kveldor", adresar);
    TVysledekMetrik nenacteny;
    nenacteny.klic = {7, -5};
    // A reason with quotes, a backslash and a newline must come back unchanged.
    nenacteny.duvod = "damaged: \"the file\\ ends\"\nearly";
    const TZaznamyCache zaznamy = {{"a.fits", Zmereny(3.0000000000000004)}, {"b\\c\nd.fits", nenacteny}};
    ASSERT_FALSE(ZapisCache(soubor, adresar, zaznamy));
    // Another folder's cache lies in the same directory under its own name.
    EXPECT_EQ(SouborCache(slozka / "kveldor", "/jina/"), soubor.parent_path() / SouborCache("", "/jina/"));
    EXPECT_NE(SouborCache(slozka / "kveldor", "/jina/"), soubor);

    std::string chyba;
    const auto precteno = CtiCache(soubor, adresar, chyba);
    ASSERT_TRUE(precteno) << chyba;
    ASSERT_EQ(precteno->size(), 2u);
    const auto& [nazev, v] = (*precteno)[0];
    EXPECT_EQ(nazev, "a.fits");
    EXPECT_EQ(v.klic, zaznamy[0].second.klic);
    EXPECT_EQ(v.metriky.Fwhm, 3.0000000000000004);
    EXPECT_EQ(v.metriky.Hfr, 1.0 / 3);
    EXPECT_TRUE(std::isnan(v.metriky.Excentricita));
    EXPECT_EQ(v.metriky.Pozadi, 999.6730000000001);
    EXPECT_EQ(v.median, zaznamy[0].second.median);
    EXPECT_EQ(v.metriky.Obraz, TMerenyObraz::Superpixely);
    EXPECT_EQ(v.meritko, 1.2000000000000002);
    // The unmeasured entry never sets meritko, and it reads back as NaN.
    EXPECT_TRUE(std::isnan((*precteno)[1].second.meritko)); // no world coordinate system
    EXPECT_EQ(PoleMetrik(v), PoleMetrik(zaznamy[0].second));
    EXPECT_EQ((*precteno)[1].first, "b\\c\nd.fits");
    EXPECT_FALSE((*precteno)[1].second.zmereno);
    EXPECT_EQ((*precteno)[1].second.duvod, nenacteny.duvod);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(soubor.parent_path()), fs::directory_iterator()), 1);
}

// A cache that is not exactly what this program wrote for this folder is
// not trusted at all.
TEST(CacheMetrik, PoskozenaNeboCiziCache)
{
    test::DocasnaSlozka slozka;
    const fs::path soubor = slozka / "cache.tsv";
    ASSERT_FALSE(ZapisCache(soubor, "/noc/", {{"a.fits", Zmereny(3)}, {"b.fits", Zmereny(6)}}));
    const std::string dobry = Obsah(soubor);
    const auto zmeneny = [&](std::size_t pozice, char c) {
        std::string s = dobry;
        s[pozice] = c;
        return s;
    };
    // This finds the tab-delimited 3 of a.fits's fwhm, so one digit can be changed to 4 below.
    const std::size_t fwhm = dobry.find("\t3\t");
    ASSERT_NE(fwhm, std::string::npos);
    const struct {
        const char* nazev;
        std::string obsah;
        const char* adresar;
    } pripady[] = {
        {"empty", "", "/noc/"},
        {"cut short", dobry.substr(0, dobry.size() / 2), "/noc/"},
        {"without its last line", dobry.substr(0, dobry.rfind("end\t")), "/noc/"},
        {"a figure changed", zmeneny(fwhm + 1, '4'), "/noc/"},
        {"another version", zmeneny(dobry.find('\n') - 1, '1'), "/noc/"},
        {"another folder's", dobry, "/den/"},
        {"binary noise", std::string(4096, '\xff'), "/noc/"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Zapis(soubor, p.obsah);
        std::string chyba;
        EXPECT_FALSE(CtiCache(soubor, p.adresar, chyba));
        EXPECT_FALSE(chyba.empty());
    }
    std::string chyba;
    EXPECT_FALSE(CtiCache(slozka / "missing.tsv", "/noc/", chyba));
    // Well formed, but a pixel scale no world coordinate system gives.
    for (const double meritko : {-1.2, 0.0, double(INFINITY)}) {
        TVysledekMetrik v = Zmereny(3);
        v.meritko = meritko;
        ASSERT_FALSE(ZapisCache(soubor, "/noc/", {{"a.fits", v}}));
        EXPECT_FALSE(CtiCache(soubor, "/noc/", chyba)) << meritko;
        EXPECT_EQ(chyba, "an entry is damaged");
    }
    // A folder the cache cannot be written in leaves a reason.
    Zapis(slozka / "soubor", "x");
    // The parent of the target is a regular file, so the write fails and returns true.
    EXPECT_TRUE(ZapisCache(slozka / "soubor" / "cache.tsv", "/noc/", {}));
}

} // namespace
