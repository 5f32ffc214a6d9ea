// The preferred keyword order: its stored text both ways and the table it
// gives, also through kveldor-cli info --order.
#include "formats/PoradiKlicu.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kveldor {
namespace {

using Klice = std::vector<std::string>;

TEST(PoradiKlicu, CteniUlozenehoTextu)
{
    const struct {
        const char* ulozeny;
        Klice klice;
    } pripady[] = {
        {"", {}},
        {"EXPTIME", {"EXPTIME"}},
        {"EXPTIME;FILTER", {"EXPTIME", "FILTER"}},
        {"EXPTIME;;FILTER", {"EXPTIME", "FILTER"}}, // no empty keyword
        {"EXPTIME;FILTER;", {"EXPTIME", "FILTER"}},
        {";", {}},
        {";;A", {"A"}},
        {" X ;DATE-OBS", {" X ", "DATE-OBS"}}, // kept as stored: the dialog trims what it adds
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(NactiPoradiKlicu(p.ulozeny), p.klice) << '"' << p.ulozeny << '"';
        // Read back, the stored text of what was read gives the same list.
        EXPECT_EQ(NactiPoradiKlicu(UlozenyTextPoradi(p.klice)), p.klice) << '"' << p.ulozeny << '"';
    }
    EXPECT_EQ(UlozenyTextPoradi({"FILTER", "EXPTIME"}), "FILTER;EXPTIME");
    EXPECT_EQ(UlozenyTextPoradi({}), "");
    // A custom entry holding ";" comes back as two.
    EXPECT_EQ(NactiPoradiKlicu(UlozenyTextPoradi({"A;B"})), (Klice{"A", "B"}));
    EXPECT_EQ(NactiPoradiKlicu(std::string(300, 'K')).front().size(), 255u);
}

std::vector<std::string> KliceTabulky(const TabulkaHlavicky& tabulka)
{
    std::vector<std::string> klice;
    for (const RadekTabulky& r : tabulka) klice.push_back(r.Klic + "=" + r.Hodnota);
    return klice;
}

TEST(PoradiKlicu, PreferovaneKartyNapredOstatniVPoradiSouboru)
{
    const TabulkaHlavicky soubor{
        {"SIMPLE", "T"}, {"HISTORY", "a"}, {"BITPIX", "16"}, {"", ""}, {"HISTORY", "b"}, {"OBJECT", "M31"}, {"", ""}};
    const struct {
        Klice poradi;
        Klice ocekavano;
    } pripady[] = {
        {{}, {"SIMPLE=T", "HISTORY=a", "BITPIX=16", "=", "HISTORY=b", "OBJECT=M31", "="}},
        // Only the first card of a repeated keyword moves; a keyword listed
        // twice or missing from the file changes nothing more.
        {{"HISTORY", "OBJECT", "CHYBI", "OBJECT"}, {"HISTORY=a", "OBJECT=M31", "SIMPLE=T", "BITPIX=16", "=", "HISTORY=b", "="}},
        {{"object"}, {"SIMPLE=T", "HISTORY=a", "BITPIX=16", "=", "HISTORY=b", "OBJECT=M31", "="}},
    };
    for (const auto& p : pripady) EXPECT_EQ(KliceTabulky(SeradPodlePoradiKlicu(soubor, p.poradi)), p.ocekavano);
    EXPECT_TRUE(SeradPodlePoradiKlicu({}, {"A"}).empty());
}

std::vector<std::string> KartyCli(const std::string& vystup)
{
    std::vector<std::string> karty;
    std::size_t zacatek = 0;
    while ((zacatek = vystup.find("card: ", zacatek)) != std::string::npos) {
        const std::size_t konec = vystup.find('\n', zacatek);
        karty.push_back(vystup.substr(zacatek + 6, konec - zacatek - 6));
        zacatek = konec;
    }
    return karty;
}

TEST(PoradiKlicu, CliInfoOrderNaSkutecnemSouboru)
{
    const std::string soubor = std::string(KVELDOR_DATA_DIR) + "/fits/fixed-1890.fits";
    const auto vSouboru = KartyCli(test::SpustCli({"info", soubor}).vystup);
    const auto serazene = test::SpustCli({"info", soubor, "--order", "EXPTIME;ORIGIN"});
    ASSERT_EQ(serazene.kod, 0);
    const auto karty = KartyCli(serazene.vystup);
    ASSERT_EQ(karty.size(), vSouboru.size());
    ASSERT_GE(karty.size(), 3u);
    EXPECT_EQ(karty[0].rfind("EXPTIME = ", 0), 0u) << karty[0];
    EXPECT_EQ(karty[1].rfind("ORIGIN = ", 0), 0u) << karty[1];
    // The rest is the file order without the two cards that moved.
    std::vector<std::string> ostatni;
    for (const std::string& k : vSouboru)
        if (k != karty[0] && k != karty[1]) ostatni.push_back(k);
    EXPECT_EQ(std::vector<std::string>(karty.begin() + 2, karty.end()), ostatni);
    EXPECT_EQ(KartyCli(test::SpustCli({"info", soubor, "--order", ""}).vystup), vSouboru);
    EXPECT_EQ(test::SpustCli({"info", soubor, "--order"}).kod, 2);
}

} // namespace
} // namespace kveldor
