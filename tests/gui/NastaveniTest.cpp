// The settings file: defaults, the exact written form, the round trip, the
// replacement rules for bad values, damaged files and section RAZENI.
#include "Nastaveni.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kveldor::ui {
namespace {

using test::DocasnaSlozka;

// Reads the file in binary mode, so bytes such as \r come back exactly as stored. A file that
// cannot be opened inserts nothing, which leaves an empty string.
std::string Obsah(const std::filesystem::path& cesta)
{
    std::ifstream vstup(cesta, std::ios::binary);
    std::stringstream text;
    text << vstup.rdbuf();
    return text.str();
}

// Writes the text byte for byte, so test-chosen line ends and a byte-order mark reach the file
// unchanged. The temporary stream closes at the end of the statement, so the file is complete
// before the next line reads it.
void Zapis(const std::filesystem::path& cesta, const std::string& text)
{
    std::ofstream(cesta, std::ios::binary) << text;
}

// Replaces only the first occurrence of `co`. `co` must occur in the text: a miss makes find
// return npos, and replace then throws std::out_of_range.
std::string SNahradou(std::string text, const std::string& co, const std::string& cim)
{
    text.replace(text.find(co), co.size(), cim);
    return text;
}

// The exact bytes that Vychozi(false).Zapis must produce: the two sections are separated by one
// blank line, booleans are written as 0 or 1, and jazyk is ENG. Later tests also compare against
// it after replacing a damaged file.
const char* const kVychoziSoubor = "[okno]\nmaximalizovano=0\nshora=100\nzleva=100\nsirka=1000\nvyska=650\n"
                                   "\n[nastaveni]\nsirkapanelu=275\nlimit1max=65535\nlimit1pozice=65535\n"
                                   "limit2pozice=0\ntridalimitu=1\nlimitA=0\nlimitB=0\nvlastnilimit=0\ngamma_korekce=0\ngamma=2.2\npamatovat=3\n"
                                   "proMinimum=1\nproMaximum=99\nskalovat=0\ninverzne=0\nukazinformace=0\n"
                                   "sirkainformaci=270\nzobrazeni=0\nrazeni=1\nrazenidatum=0\nvzestupne=1\nkvalita_kom=4\n"
                                   "interpolace=1\nmetoda_prekresleni=2\njazyk=ENG\nexif_rotace=0\n"
                                   "barevne_schema=0\nb1=30\nb2=90\nb3=90\nb4=41160\n";

TEST(Nastaveni, MissingFileGivesTheDefaultsWithTheSystemLanguage)
{
    DocasnaSlozka slozka;
    // With no file, the second argument chooses the language: true gives CZE and false gives ENG.
    const TNastaveni cesky = TNastaveni::Nacti(slozka / "nastaveni.ini", true);
    EXPECT_EQ(cesky.jazyk, "CZE");
    const TNastaveni anglicky = TNastaveni::Nacti(slozka / "nastaveni.ini", false);
    // The whole structure is compared, so every field must equal the defaults, not only the ones
    // checked below.
    EXPECT_EQ(anglicky, TNastaveni::Vychozi(false));
    EXPECT_EQ(anglicky.jazyk, "ENG");
    EXPECT_EQ(anglicky.sirka, 1000);
    EXPECT_EQ(anglicky.vyska, 650);
    EXPECT_EQ(anglicky.sirkapanelu, 275);
    EXPECT_EQ(anglicky.interpolace, 1);
    EXPECT_EQ(anglicky.kvalita_kom, 4);
}

TEST(Nastaveni, DefaultsAreWrittenInTheFixedOrderWithBooleansAsDigits)
{
    DocasnaSlozka slozka;
    const auto cesta = slozka / "nastaveni.ini";
    ASSERT_TRUE(TNastaveni::Vychozi(false).Zapis(cesta));
    EXPECT_EQ(Obsah(cesta), kVychoziSoubor);
    // After a successful write, no sibling file with a .tmp suffix may be left behind.
    EXPECT_FALSE(std::filesystem::exists(slozka / "nastaveni.ini.tmp"));
}

TEST(Nastaveni, EveryKeySurvivesARoundTrip)
{
    DocasnaSlozka slozka;
    const auto cesta = slozka / "nastaveni.ini";
    // The values sit at edges: a negative position, 64-bit limits above 32-bit signed range, a
    // folder with spaces and a dash, and colours at 0 and 0xFFFFFF. Equality after reloading
    // covers every field.
    TNastaveni n;
    n.shora = -20;
    n.zleva = 1930;
    n.sirka = 1400;
    n.vyska = 900;
    n.maximalizovano = true;
    n.jazyk = "CZE";
    n.sirkapanelu = 300;
    n.vlastnilimit = true;
    // 4294967295 is 2^32−1, the top of the range the limit dialog allows for data class 2.
    n.limit1max = 4294967295LL;
    n.limit1pozice = 4000000000LL;
    n.limit2pozice = 12345;
    n.tridalimitu = 2;
    n.limitA = 0.25;
    n.limitB = -32768;
    n.gamma = 0.7;
    n.gamma_korekce = true;
    n.pamatovat = 3;
    n.slozka = "/data/2026-12-16 M101/";
    n.proMinimum = 0.1;
    n.proMaximum = 99.9;
    n.skalovat = true;
    n.inverzne = true;
    n.ukazinformace = true;
    n.sirkainformaci = 333;
    n.razeni = false;
    n.razenidatum = true;
    n.vzestupne = false;
    n.kvalita_kom = 6;
    n.interpolace = 2;
    n.metoda_prekresleni = 0;
    n.zobrazeni = 2;
    n.exif_rotace = true;
    n.barevne_schema = 1;
    n.b1 = 0x102030;
    n.b2 = 0;
    n.b3 = 0xFFFFFF;
    n.b4 = 7;
    ASSERT_TRUE(n.Zapis(cesta));
    EXPECT_EQ(TNastaveni::Nacti(cesta, false), n);
}

// One bad line for the [nastaveni] section, plus the check on what loads. A plain function pointer
// works because none of the lambdas captures anything.
struct Nahrada {
    const char* radek;
    void (*over)(const TNastaveni&);
};

TEST(Nastaveni, BadValuesGetTheDefaultOrTheFormsChoice)
{
    // Rules these cases show: gamma of 0, 12 or nan falls back to 2.2, while 9.9 and a comma
    // decimal are accepted. Some out-of-range choices become a fixed form value rather than the
    // file default (pamatovat 5 gives 2, kvalita_kom 9 gives 0). limit1max is only read when
    // vlastnilimit=1, and even then 0 or too large gives 65535. Percentages are clamped to 0..100.
    // Keys ignore case and surrounding spaces.
    const Nahrada pripady[] = {
        {"gamma=0", [](const TNastaveni& n) { EXPECT_DOUBLE_EQ(n.gamma, 2.2); }},
        {"gamma=12", [](const TNastaveni& n) { EXPECT_DOUBLE_EQ(n.gamma, 2.2); }},
        {"gamma=nan", [](const TNastaveni& n) { EXPECT_DOUBLE_EQ(n.gamma, 2.2); }},
        {"gamma=9.9", [](const TNastaveni& n) { EXPECT_DOUBLE_EQ(n.gamma, 9.9); }},
        {"gamma=2,5", [](const TNastaveni& n) { EXPECT_DOUBLE_EQ(n.gamma, 2.5); }},
        {"pamatovat=5", [](const TNastaveni& n) { EXPECT_EQ(n.pamatovat, 2); }},
        {"kvalita_kom=9", [](const TNastaveni& n) { EXPECT_EQ(n.kvalita_kom, 0); }},
        {"interpolace=7", [](const TNastaveni& n) {
             // An unknown interpolation value is kept as read, but the menu check falls back to
             // item 1.
             EXPECT_EQ(n.interpolace, 7);
             EXPECT_EQ(n.ZaskrtnutaInterpolace(), 1);
         }},
        {"metoda_prekresleni=-1", [](const TNastaveni& n) { EXPECT_EQ(n.metoda_prekresleni, 2); }},
        {"zobrazeni=3", [](const TNastaveni& n) { EXPECT_EQ(n.zobrazeni, 0); }},
        {"jazyk=Czech", [](const TNastaveni& n) { EXPECT_EQ(n.jazyk, "ENG"); }},
        {"jazyk=CZE", [](const TNastaveni& n) { EXPECT_EQ(n.jazyk, "CZE"); }},
        {"limit1max=1000", [](const TNastaveni& n) { EXPECT_EQ(n.limit1max, 65535); }},
        {"vlastnilimit=1\nlimit1max=1000", [](const TNastaveni& n) { EXPECT_EQ(n.limit1max, 1000); }},
        {"vlastnilimit=1\nlimit1max=0", [](const TNastaveni& n) { EXPECT_EQ(n.limit1max, 65535); }},
        {"vlastnilimit=1\nlimit1max=99999999999", [](const TNastaveni& n) { EXPECT_EQ(n.limit1max, 65535); }},
        {"skalovat=2", [](const TNastaveni& n) { EXPECT_TRUE(n.skalovat); }},
        {"razeni=ano", [](const TNastaveni& n) { EXPECT_TRUE(n.razeni); }},
        {"sirkapanelu=wide", [](const TNastaveni& n) { EXPECT_EQ(n.sirkapanelu, 275); }},
        {"sirkapanelu=99999999999", [](const TNastaveni& n) { EXPECT_EQ(n.sirkapanelu, 275); }},
        {"proMaximum=150", [](const TNastaveni& n) { EXPECT_DOUBLE_EQ(n.proMaximum, 100); }},
        {"proMinimum=-3", [](const TNastaveni& n) { EXPECT_DOUBLE_EQ(n.proMinimum, 0); }},
        {"  B4 = 77 ", [](const TNastaveni& n) { EXPECT_EQ(n.b4, 77); }},
    };
    // Each case overwrites the same file with only the [nastaveni] section, so every other key
    // comes from the defaults.
    DocasnaSlozka slozka;
    const auto cesta = slozka / "nastaveni.ini";
    for (const Nahrada& p : pripady) {
        Zapis(cesta, std::string("[nastaveni]\n") + p.radek + "\n");
        // Marks any failure inside the check with the line that caused it.
        SCOPED_TRACE(p.radek);
        p.over(TNastaveni::Nacti(cesta, false));
    }
}

TEST(Nastaveni, DamagedFileGivesTheDefaultsAndIsReplacedCleanly)
{
    DocasnaSlozka slozka;
    const auto cesta = slozka / "nastaveni.ini";
    // Bytes that are not text, followed by a filler.
    std::string smeti = "\x7f" "ELF\x02\x01\x01";
    // 37 is odd, so (i*37)&0xff passes through all 256 byte values in every run of 256. The 4096
    // iterations cover each value 16 times.
    for (int i = 0; i < 4096; ++i) smeti += char((i * 37) & 0xff);
    Zapis(cesta, smeti);
    // A file that is not a settings file gives exactly the defaults for the requested language.
    EXPECT_EQ(TNastaveni::Nacti(cesta, true), TNastaveni::Vychozi(true));
    ASSERT_TRUE(TNastaveni::Vychozi(false).Zapis(cesta));
    // The rewrite keeps none of the old bytes.
    EXPECT_EQ(Obsah(cesta), kVychoziSoubor);

    // An unclosed header, a key without '=', an empty key and a doubled '=': the test expects the
    // full defaults, so none of these lines changes a field.
    Zapis(cesta, "[okno\nsirka=5\nshora\n=3\n[nastaveni]\ngamma==4\n");
    EXPECT_EQ(TNastaveni::Nacti(cesta, false), TNastaveni::Vychozi(false));

    // Saved by an editor: a byte-order mark and Windows line ends.
    Zapis(cesta, "\xEF\xBB\xBF[okno]\r\nsirka=1200\r\n");
    EXPECT_EQ(TNastaveni::Nacti(cesta, false).sirka, 1200);
}

TEST(Nastaveni, WritingKeepsTheKeywordOrderAndReplacesOldKeys)
{
    DocasnaSlozka slozka;
    const auto cesta = slozka / "nastaveni.ini";
    // An existing RAZENI list, with an empty item between two semicolons, and a key that the write
    // does not know.
    Zapis(cesta, "[RAZENI]\nseznam=EXPTIME;FILTER;;CCD-TEMP\n\n[nastaveni]\ngamma=3\nstary_klic=1\n");
    TNastaveni n = TNastaveni::Vychozi(false);
    n.gamma = 1.5;
    ASSERT_TRUE(n.Zapis(cesta));
    // The written file is the default text with the new gamma. The unknown key is dropped, and the
    // RAZENI section is moved after [nastaveni] with its list unchanged.
    EXPECT_EQ(Obsah(cesta),
              SNahradou(kVychoziSoubor, "gamma=2.2", "gamma=1.5") + "\n[RAZENI]\nseznam=EXPTIME;FILTER;;CCD-TEMP\n");
    // The list comes back raw, empty item included.
    EXPECT_EQ(NactiSeznamRazeni(cesta), "EXPTIME;FILTER;;CCD-TEMP");
}

TEST(Nastaveni, KeywordOrderIsStoredWithoutTouchingTheOtherKeys)
{
    DocasnaSlozka slozka;
    const auto cesta = slozka / "nastaveni.ini";
    // A missing file gives an empty keyword list.
    EXPECT_EQ(NactiSeznamRazeni(cesta), "");
    TNastaveni n = TNastaveni::Vychozi(true);
    n.sirka = 1234;
    ASSERT_TRUE(n.Zapis(cesta));
    ASSERT_TRUE(UlozSeznamRazeni(cesta, "FILTER;EXPTIME"));
    // A second save replaces the list rather than adding a second one.
    ASSERT_TRUE(UlozSeznamRazeni(cesta, "OBJECT;FILTER;EXPTIME"));
    EXPECT_EQ(NactiSeznamRazeni(cesta), "OBJECT;FILTER;EXPTIME");
    // Saving the list leaves every other setting as it was written.
    EXPECT_EQ(TNastaveni::Nacti(cesta, false), n);
    EXPECT_NE(Obsah(cesta).find("[RAZENI]\nseznam=OBJECT;FILTER;EXPTIME\n"), std::string::npos);
}

TEST(Nastaveni, WriteIntoAMissingFolderFailsQuietly)
{
    DocasnaSlozka slozka;
    // Both writers report failure by returning false when the parent folder does not exist.
    EXPECT_FALSE(TNastaveni::Vychozi(false).Zapis(slozka / "chybi" / "nastaveni.ini"));
    EXPECT_FALSE(UlozSeznamRazeni(slozka / "chybi" / "nastaveni.ini", "A"));
}

TEST(Nastaveni, LocationFollowsXdgConfigHomeAndIsCreated)
{
    DocasnaSlozka slozka;
    // The value is copied before setenv, because the pointer from getenv may no longer be valid
    // after the environment changes.
    const char* puvodni = std::getenv("XDG_CONFIG_HOME");
    const std::string zaloha = puvodni ? puvodni : "";
    const auto konfigurace = slozka / "konfigurace";
    setenv("XDG_CONFIG_HOME", konfigurace.c_str(), 1);
    const auto cesta = CestaNastaveni();
    // The old value is restored at once, before any check, so later tests see the environment they
    // started with.
    if (puvodni) setenv("XDG_CONFIG_HOME", zaloha.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(cesta, konfigurace / "kveldor" / "nastaveni.ini");
    // CestaNastaveni creates the kveldor folder as well as returning the path.
    EXPECT_TRUE(std::filesystem::is_directory(konfigurace / "kveldor"));
}

} // namespace
} // namespace kveldor::ui
