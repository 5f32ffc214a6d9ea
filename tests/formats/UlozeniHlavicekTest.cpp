// Header writing on real files: every edit × every target, checked by
// fitsverify and astropy; and the refusals, which leave every file as it was.
#include "KomprimovaneFits.h"
#include "TestSupport.h"

#include "formats/BezpecnyZapis.h"
#include "formats/KartyFits.h"
#include "formats/UlozeniHlavicek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::CtiSoubor;
using test::DocasnaSlozka;

// fitsverify's findings, without the file name and the keyword numbers
// (a card added or removed renumbers those after it).
std::multiset<std::string> Nalezy(const fs::path& soubor)
{
    // Runs fitsverify with stderr merged into the output and keeps only the lines that begin with
    // "*** ". A multiset keeps duplicates, so two identical findings must still be two after an
    // edit.
    const auto v = test::Spust("fitsverify " + test::Uvozovky(soubor.string()) + " 2>&1");
    std::multiset<std::string> nalezy;
    std::istringstream radky(v.vystup);
    // Static, so the pattern is compiled once for all calls. Example: "*** Error: keyword #12 ..."
    // becomes "*** Error: keyword # ...".
    static const std::regex kCislo("#[0-9]+");
    for (std::string radek; std::getline(radky, radek);)
        if (radek.rfind("*** ", 0) == 0) nalezy.insert(std::regex_replace(radek, kCislo, "#"));
    return nalezy;
}

// Walks the folder and all its subfolders, including the a/b target of a two-level copy. It
// collects every entry whose name begins with kPredponaDocasneho, so an empty result means the
// save left no temporary file behind.
std::vector<fs::path> DocasneSoubory(const fs::path& slozka)
{
    std::vector<fs::path> nalezene;
    for (const auto& polozka : fs::recursive_directory_iterator(slozka))
        if (polozka.path().filename().string().rfind(kPredponaDocasneho, 0) == 0) nalezene.push_back(polozka.path());
    return nalezene;
}

// The first card the editor may change: not structural, not repeated.
std::size_t PrvniVolnaKarta(const TSouborEditoru& s)
{
    // Counts each key first, so a key that appears twice is never chosen even if its first
    // occurrence would qualify.
    std::map<std::string, int> pocet;
    for (const auto& r : s.Radky) ++pocet[r.Klic];
    for (std::size_t i = 0; i < s.Radky.size(); ++i)
        if (!JeChranenyKlic(s.Radky[i].Klic) && !SmiSeOpakovat(s.Radky[i].Klic) && pocet[s.Radky[i].Klic] == 1) return i;
    // Returned when no card qualifies. The .at(i) calls in Uprav then throw rather than edit a
    // structural or repeated card.
    return s.Radky.size();
}

// Copies a shared sample into the case folder, under the name cil when one is given. It adds owner
// write so the editor can write the copy in place even if the shared file lacks that permission.
fs::path Kopie(const fs::path& slozka, const std::string& jmeno, const std::string& cil = {})
{
    const fs::path kam = slozka / (cil.empty() ? jmeno : cil);
    fs::copy_file(test::SdilenaData("fits/" + jmeno), kam);
    fs::permissions(kam, fs::perms::owner_write, fs::perm_options::add);
    return kam;
}

// The enumerator values (0 to 3) appear in each case's trace, e.g. "edit 3, target 1" is OBlok
// saved with a prefix.
enum class Uprava { Zmena, Pridani, Smazani, OBlok };
enum class Cil { NaMiste, Predpona, Pripona, DveUrovne };

// Applies the edit; returns what astropy must find.
std::string Uprav(TSouborEditoru& s, Uprava uprava)
{
    // Every edit except Pridani works on this card, so all four edits stay clear of structural and
    // repeated keys.
    const std::size_t i = PrvniVolnaKarta(s);
    switch (uprava) {
    case Uprava::Zmena: {
        TZaznamHodnot& r = s.Radky.at(i);
        // A value that begins with a quote is a string. The replacement keeps that type so the
        // JSON check compares a string with a string or a number with a number.
        const bool retezec = r.Hodnota.rfind("'", 0) == 0;
        r.Hodnota = retezec ? "'zmeneno' / by the test" : "12345 / by the test";
        // JSON for the checking script: "ma" maps a keyword to the value the output must hold,
        // "nema" lists keywords that must be gone.
        return "{\"ma\": {\"" + r.Klic + "\": " + (retezec ? "\"zmeneno\"" : "12345") + "}}";
    }
    case Uprava::Pridani:
        PridejRadek(s, "KV_TEST", "'pridano'   / a comment");
        return "{\"ma\": {\"KV_TEST\": \"pridano\"}}";
    case Uprava::Smazani:
        s.Radky.at(i).Smazat = true;
        return "{\"nema\": [\"" + s.Radky[i].Klic + "\"]}";
    case Uprava::OBlok: {
        // karet counts the cards plus END; vPoslednim is how many of them sit in the last 36-card
        // block, 1 to 36. Example: 10 cards give karet 11 and vPoslednim 11, so 26 HISTORY cards
        // are added. That makes 36 cards plus END, spilling into a second block.
        const std::size_t karet = s.Radky.size() + 1, vPoslednim = (karet - 1) % 36 + 1;
        if (s.Radky.size() < 36) {
            for (std::size_t n = 0; n < 36 - vPoslednim + 1; ++n) PridejRadek(s, "HISTORY", "line " + std::to_string(n));
            return "{}";
        }
        // Shrink: mark cards from the end until the last block is gone.
        std::size_t oznaceno = 0;
        // With 40 cards, karet is 41 and vPoslednim is 5. Five repeatable cards are marked from
        // the end, leaving 35 cards plus END, which is exactly one block. Only repeatable cards
        // are marked, so keyed cards survive.
        for (std::size_t j = s.Radky.size(); j-- > 0 && oznaceno < vPoslednim;)
            if (SmiSeOpakovat(s.Radky[j].Klic)) s.Radky[j].Smazat = true, ++oznaceno;
        // No keyword to check; the header-size change is checked through PosunDat instead.
        return "{}";
    }
    }
    return "{}";
}

// Each instance receives one shared sample file name as its parameter.
class ZapisNaSkutecnychSouborech : public ::testing::TestWithParam<std::string> {};

// Every edit × every target on one file; astropy runs once for all outputs.
TEST_P(ZapisNaSkutecnychSouborech, FitsverifyAAstropyJakoZdroj)
{
    const std::string& jmeno = GetParam();
    KVELDOR_VYZADUJ_ORAKULUM(test::MaProgram("fitsverify") && test::PythonMa({"astropy"}), "fitsverify or astropy missing");
    const fs::path original = test::SdilenaData("fits/" + jmeno);
    // Baseline for every output: an output must show the same fitsverify findings as its source. A
    // source that already has findings is not required to come out clean.
    const auto nalezyZdroje = Nalezy(original);
    const auto bajtyZdroje = CtiSoubor(original);
    const std::string stem = fs::path(jmeno).stem().string();

    DocasnaSlozka slozka;
    // One command line grows by an original, an output and a JSON triple per case, and runs once
    // after the 16 cases. Every output must therefore survive in its own numbered folder.
    std::string astropy = test::Uvozovky(test::Python()) + " " + test::Uvozovky(test::SkriptTestu("over_hlavicku.py"));
    std::vector<std::string> popisy;
    int pripad = 0;
    for (Uprava uprava : {Uprava::Zmena, Uprava::Pridani, Uprava::Smazani, Uprava::OBlok}) {
        for (Cil cil : {Cil::NaMiste, Cil::Predpona, Cil::Pripona, Cil::DveUrovne}) {
            const std::string popis = "edit " + std::to_string(static_cast<int>(uprava)) + ", target " +
                                      std::to_string(static_cast<int>(cil));
            SCOPED_TRACE(popis);
            const fs::path d = slozka / std::to_string(pripad++);
            fs::create_directory(d);
            const fs::path zdroj = Kopie(d, jmeno);
            // Loads the copy, never the shared file, so the in-place target changes nothing
            // shared.
            std::vector<TSouborEditoru> soubory{NactiHlavickuEditoru(zdroj.string())};
            ASSERT_TRUE(soubory[0].Zapisovatelny()) << TextDuvodu(soubory[0], Jazyk::Anglictina);
            // A snapshot taken before the edit. Its PosunDat is where the source's data starts,
            // compared after the save.
            const TSouborEditoru puvodni = soubory[0];
            const std::string json = Uprav(soubory[0], uprava);

            VolbyUlozeni volby;
            volby.Kopie = cil != Cil::NaMiste;
            // The a/b folders are not created beforehand, so the save must create both levels
            // itself.
            volby.Adresar = (cil == Cil::DveUrovne ? d / "a" / "b" : d).string();
            if (cil == Cil::Predpona) volby.Predpona = "pre";
            // The expected name below is stem + "_suf.fits", so the spaces must be dropped and "_"
            // added before the suffix.
            if (cil == Cil::Pripona) volby.Pripona = " su f ";
            const VysledekUlozeni v = UlozHlavicky(soubory, volby, Jazyk::Anglictina);
            ASSERT_TRUE(v.VseZapsano()) << v.Zprava(Jazyk::Anglictina);
            const fs::path vystup = v.Soubory[0].Cil;
            // Prefix "pre" gives "pre_" + name. The two-level target keeps the source's own name.
            const fs::path ocekavany = cil == Cil::NaMiste    ? zdroj
                                       : cil == Cil::Predpona ? d / ("pre_" + jmeno)
                                       : cil == Cil::Pripona  ? d / (stem + "_suf.fits")
                                                              : d / "a" / "b" / jmeno;
            // equivalent compares the files themselves, so two spellings of the same path still
            // match.
            EXPECT_TRUE(fs::equivalent(vystup, ocekavany));
            if (cil != Cil::NaMiste) {
                // Only checked for copies, because in place the source is the output.
                EXPECT_EQ(CtiSoubor(zdroj), bajtyZdroje) << "the source of a copy is untouched";
            }
            EXPECT_TRUE(DocasneSoubory(d).empty());
            EXPECT_EQ(Nalezy(vystup), nalezyZdroje);
            // Triples are appended in the same order as popisy, so the k-th line the script prints
            // answers the k-th case.
            astropy += " " + test::Uvozovky(original.string()) + " " + test::Uvozovky(vystup.string()) + " " +
                       test::Uvozovky(json);
            popisy.push_back(popis);

            // Bytes after the header are the source's; unchanged cards are
            // the source's bytes, edited ones read back as edited.
            const TSouborEditoru znovu = NactiHlavickuEditoru(vystup.string());
            ASSERT_TRUE(znovu.Zapisovatelny());
            const auto bajty = CtiSoubor(vystup);
            // PosunDat is where the header ends. The data that follows must keep its length and
            // bytes even when OBlok moves it by a block.
            EXPECT_EQ(bajty.size() - znovu.PosunDat, bajtyZdroje.size() - puvodni.PosunDat);
            EXPECT_TRUE(std::equal(bajty.begin() + znovu.PosunDat, bajty.end(), bajtyZdroje.begin() + puvodni.PosunDat));
            // The cards that survive, in their edited order. A reload must list exactly these, so
            // a deletion drops the card and an added card ends up where PridejRadek put it.
            std::vector<const TZaznamHodnot*> zbyle;
            for (const TZaznamHodnot& r : soubory[0].Radky)
                if (!r.Smazat) zbyle.push_back(&r);
            ASSERT_EQ(znovu.Radky.size(), zbyle.size());
            for (std::size_t i = 0; i < zbyle.size(); ++i) {
                EXPECT_EQ(znovu.Radky[i].Klic, zbyle[i]->Klic);
                if (zbyle[i]->Klic == "CHECKSUM") continue; // recomputed when it agreed
                // An untouched card keeps its exact 80 source bytes; an edited card only has to
                // read back its new value.
                if (!zbyle[i]->Zmenena()) {
                    EXPECT_EQ(znovu.Radky[i].Puvodni80, zbyle[i]->Puvodni80);
                }
                EXPECT_EQ(znovu.Radky[i].Hodnota, zbyle[i]->Hodnota);
            }
            if (uprava == Uprava::OBlok) {
                // Growing or shrinking by a block must move the data offset; an unchanged offset
                // means the last block was not added or removed.
                EXPECT_NE(znovu.PosunDat, puvodni.PosunDat);
            }
        }
    }
    // The script prints one line per triple. A missing line reads as empty and fails that case.
    const auto overeni = test::Spust(astropy);
    std::istringstream radky(overeni.vystup);
    std::string radek;
    for (const std::string& popis : popisy) {
        std::getline(radky, radek);
        EXPECT_EQ(radek, "ok") << popis;
    }
}

// The lambda names each instance after its file, so a failure shows which sample broke.
INSTANTIATE_TEST_SUITE_P(UlozeniHlavicek, ZapisNaSkutecnychSouborech,
                         ::testing::Values("blank.fits", "checksum.fits", "checksum_false.fits", "fixed-1890.fits"),
                         [](const auto& info) { return test::NazevPripadu(info.param); });

// ---- Refusals: nothing written, no temporary file left.

struct Priprava {
    // What a refusal case loaded and edited, and the options it saves with; default options mean
    // saving in place.
    std::vector<TSouborEditoru> soubory;
    VolbyUlozeni volby;
};

struct PripadOdmitnuti {
    std::string popis;
    // Only a fragment; the test checks that the message contains it.
    std::string duvod; // part of the message
    std::function<Priprava(const fs::path&)> priprav;
};


// Loads the file and adds one card. Adding a key the header already holds is how a duplicate is
// made.
Priprava SKartou(const fs::path& soubor, const std::string& klic, const std::string& hodnota)
{
    Priprava p;
    p.soubory.push_back(NactiHlavickuEditoru(soubor.string()));
    PridejRadek(p.soubory[0], klic, hodnota);
    return p;
}

// Sets the value on every card with that key, so a key present twice has both copies edited.
Priprava SeZmenou(const fs::path& soubor, const std::string& klic, const std::string& hodnota)
{
    Priprava p;
    p.soubory.push_back(NactiHlavickuEditoru(soubor.string()));
    for (auto& r : p.soubory[0].Radky)
        if (r.Klic == klic) r.Hodnota = hodnota;
    return p;
}

// Loads every listed file but edits only the first. The options ask for a copy into adresar with
// the given prefix.
Priprava Kopirovani(std::vector<fs::path> soubory, const fs::path& adresar, const std::string& predpona = {})
{
    Priprava p;
    for (const fs::path& s : soubory) p.soubory.push_back(NactiHlavickuEditoru(s.string()));
    PridejRadek(p.soubory[0], "OBSERVER", "'ja'");
    p.volby = {true, adresar.string(), predpona, {}};
    return p;
}

// Lets gtest print a case by its description instead of the raw bytes of the struct.
void PrintTo(const PripadOdmitnuti& p, std::ostream* os) { *os << p.popis; }

class OdmitnuteUlozeni : public ::testing::TestWithParam<PripadOdmitnuti> {};

TEST_P(OdmitnuteUlozeni, NicNezapiseASouboryZustanouStejne)
{
    DocasnaSlozka slozka;
    // Setup runs before the snapshot, so files it creates, such as a foreign target or a dangling
    // link, are part of what must stay unchanged.
    Priprava p = GetParam().priprav(slozka.cesta());
    // A map of every regular file to its bytes. Equality with the map taken after the save means
    // no file changed, none appeared and none vanished.
    std::map<fs::path, std::vector<std::uint8_t>> pred;
    for (const auto& polozka : fs::recursive_directory_iterator(slozka.cesta()))
        if (polozka.is_regular_file()) pred[polozka.path()] = CtiSoubor(polozka.path());

    const VysledekUlozeni v = UlozHlavicky(p.soubory, p.volby, Jazyk::Anglictina);
    EXPECT_FALSE(v.VseZapsano());
    // Neither all nor part: a refusal must stop the whole save, not write some files and fail on
    // others.
    EXPECT_FALSE(v.NecoZapsano());
    EXPECT_NE(v.Zprava(Jazyk::Anglictina).find(GetParam().duvod), std::string::npos) << v.Zprava(Jazyk::Anglictina);
    EXPECT_TRUE(DocasneSoubory(slozka.cesta()).empty());
    std::map<fs::path, std::vector<std::uint8_t>> po;
    for (const auto& polozka : fs::recursive_directory_iterator(slozka.cesta()))
        if (polozka.is_regular_file()) po[polozka.path()] = CtiSoubor(polozka.path());
    EXPECT_TRUE(pred == po);
    // Gives the owner back all rights on the folder, which one case makes read-only, so the
    // temporary folder can be removed.
    fs::permissions(slozka.cesta(), fs::perms::owner_all, fs::perm_options::add);
}

std::vector<PripadOdmitnuti> PripadyOdmitnuti()
{
    using P = PripadOdmitnuti;
    // Each case gives a description, a message fragment and a setup. Example for the over-long
    // card: "OBJECT  = " takes 10 columns and the quoted 69 x's take 71, so the card needs 81
    // columns.
    return {
        P{"test0 bez obrazu", "holds no image", [](const fs::path& d) { return SKartou(Kopie(d, "test0.fits"), "OBJECT", "'x'"); }},
        P{"comp s obrazem v rozsireni", "holds no image",
          [](const fs::path& d) { return SKartou(Kopie(d, "comp.fits"), "OBJECT", "'x'"); }},
        P{"gzip s obrazem v primarnim HDU", "is gzip-compressed",
          [](const fs::path& d) {
              test::Gzip(Kopie(d, "blank.fits"), d / "blank.fits.gz");
              Priprava p = SKartou(d / "blank.fits.gz", "OBJECT", "'x'");
              EXPECT_EQ(p.soubory[0].Radky.front().Klic, "SIMPLE") << "the inflated copy's cards";
              return p;
          }},
        P{"fpack s obrazem v rozsireni", "holds no image",
          [](const fs::path& d) {
              // Tile compression moves the image into an extension, so the primary header being
              // edited holds no image.
              test::KomprimujDlazdice(Kopie(d, "checksum.fits"), d / "checksum.fits.fz", "RICE_1", {10, 10});
              return SKartou(d / "checksum.fits.fz", "OBJECT", "'x'");
          }},
        P{"ztraceny END", "no END card",
          [](const fs::path& d) {
              // A fixture whose header has no END card, with 2×2 data behind it.
              test::FitsFixture::Obraz(8, 2, 2).BezEnd().Data({1, 2, 3, 4}).Zapis(d / "bezend.fits");
              return SKartou(d / "bezend.fits", "OBJECT", "'x'");
          }},
        P{"klic o 9 znacich", "1 to 8 characters",
          [](const fs::path& d) { return SKartou(Kopie(d, "blank.fits"), "ABCDEFGHI", "1"); }},
        P{"klic malymi pismeny", "1 to 8 characters",
          [](const fs::path& d) { return SKartou(Kopie(d, "blank.fits"), "object", "'x'"); }},
        P{"Mesic v UTF-8", "printable ASCII",
          [](const fs::path& d) { return SKartou(Kopie(d, "blank.fits"), "OBJECT", "'M\xc4\x9bs\xc3\xad\x63'"); }},
        P{"holes slovo", "text must be quoted: 'Mesic Luna'",
          [](const fs::path& d) { return SKartou(Kopie(d, "blank.fits"), "OBJECT", "Mesic Luna / comment"); }},
        P{"81 sloupcu", "longer than 80 columns",
          [](const fs::path& d) { return SKartou(Kopie(d, "blank.fits"), "OBJECT", "'" + std::string(69, 'x') + "'"); }},
        P{"zmena NAXIS1", "structural cards",
          [](const fs::path& d) { return SeZmenou(Kopie(d, "blank.fits"), "NAXIS1", "2"); }},
        P{"dvakrat stejny klic", "more than once",
          [](const fs::path& d) {
              // Both cards exist on disk, so changing OBJECT cannot tell which one is meant.
              test::FitsFixture::Obraz(8, 2, 2).Karta("OBJECT", "'a'").Karta("OBJECT", "'b'").Data({1, 2, 3, 4}).Zapis(
                  d / "dvakrat.fits");
              return SeZmenou(d / "dvakrat.fits", "OBJECT", "'c'");
          }},
        P{"pridani existujiciho klice", "more than once",
          [](const fs::path& d) { return SKartou(Kopie(d, "checksum.fits"), "OBJECT", "'c'"); }},
        P{"kopie na zdroj", "replace its source",
          [](const fs::path& d) { return Kopirovani({Kopie(d, "blank.fits")}, d); }},
        P{"kopie na zdroj pres odkaz na slozku", "replace its source",
          [](const fs::path& d) {
              // A link to the folder itself: the copy's folder is spelt differently but resolves
              // to the source's folder.
              fs::create_directory_symlink(d, d / "odkaz");
              return Kopirovani({Kopie(d, "blank.fits")}, d / "odkaz");
          }},
        P{"kopie na jiny soubor seznamu", "a file of the list, a_m42.fits",
          [](const fs::path& d) { return Kopirovani({Kopie(d, "blank.fits", "m42.fits"), Kopie(d, "blank.fits", "a_m42.fits")}, d, "a"); }},
        P{"kopie na cizi existujici soubor", "the copy's target already exists: ",
          [](const fs::path& d) {
              fs::create_directory(d / "kopie");
              // Prefix "P" and suffix "S" joined by "_" around "m42" give exactly this name, so
              // the copy would overwrite a file that is not in the list.
              test::ZapisSoubor(d / "kopie" / "P_m42_S.fits", {'c', 'i', 'z', 'i'});
              Priprava p = Kopirovani({Kopie(d, "blank.fits", "m42.fits")}, d / "kopie", "P");
              p.volby.Pripona = "S";
              return p;
          }},
        P{"kopie na visici odkaz", "the copy's target already exists: ",
          [](const fs::path& d) {
              // A dangling link at the name the "a" prefix produces. It counts as existing even
              // though its target does not.
              fs::create_symlink(d / "nikde.fits", d / "a_blank.fits");
              return Kopirovani({Kopie(d, "blank.fits")}, d, "a");
          }},
        P{"END s hodnotou", "the END card is not blank",
          [](const fs::path& d) {
              fs::copy_file(test::SdilenaData("damaged/end_card_with_value.fits"), d / "end.fits");
              fs::permissions(d / "end.fits", fs::perms::owner_write, fs::perm_options::add);
              return SKartou(d / "end.fits", "OBJECT", "'x'");
          }},
        P{"END s hodnotou z fuzzeru", "the END card is not blank",
          [](const fs::path& d) {
              fs::copy_file(test::SdilenaData("damaged/hdr_end_card_fuzz.fits"), d / "end.fits");
              fs::permissions(d / "end.fits", fs::perms::owner_write, fs::perm_options::add);
              return SKartou(d / "end.fits", "OBJECT", "'x'");
          }},
        P{"lomitko v predpone", "must not contain \"/\"",
          [](const fs::path& d) { return Kopirovani({Kopie(d, "blank.fits")}, d, "x/y"); }},
        P{"soubor jen pro cteni", "read-only",
          [](const fs::path& d) {
              const fs::path f = Kopie(d, "blank.fits");
              // Replaces the mode outright: read for owner and group, no write for anyone.
              fs::permissions(f, fs::perms::owner_read | fs::perms::group_read);
              return SKartou(f, "OBJECT", "'x'");
          }},
        P{"pevny odkaz", "hard links",
          [](const fs::path& d) {
              const fs::path f = Kopie(d, "blank.fits");
              // A second name for the same file.
              fs::create_hard_link(f, d / "druhy.fits");
              return SKartou(f, "OBJECT", "'x'");
          }},
        P{"slozka bez zapisu", "cannot write to the file's folder",
          [](const fs::path& d) {
              Priprava p = SKartou(Kopie(d, "blank.fits"), "OBJECT", "'x'");
              // The folder loses write only after loading, so the refusal comes from saving, not
              // from loading.
              fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
              return p;
          }},
        P{"soubor zmeneny po nacteni", "changed on disk",
          [](const fs::path& d) {
              const fs::path f = Kopie(d, "blank.fits");
              Priprava p = SKartou(f, "OBJECT", "'x'");
              auto bajty = CtiSoubor(f);
              // Byte 100 lies in the second 80-column card, so the header on disk no longer
              // matches what was loaded.
              bajty[100] = 'X';
              test::ZapisSoubor(f, bajty);
              return p;
          }},
    };
}

INSTANTIATE_TEST_SUITE_P(UlozeniHlavicek, OdmitnuteUlozeni, ::testing::ValuesIn(PripadyOdmitnuti()),
                         test::PodlePopisu());

// Saving through a symbolic link must write the file it points to and leave the link itself a
// link.
TEST(UlozeniHlavicek, OdkazNaSouborZustaneOdkazemACilSeZmeni)
{
    DocasnaSlozka slozka;
    fs::create_directory(slozka / "data");
    const fs::path cil = Kopie(slozka.cesta() / "data", "blank.fits");
    fs::create_symlink(cil, slozka / "odkaz.fits");
    std::vector<TSouborEditoru> soubory{NactiHlavickuEditoru((slozka / "odkaz.fits").string())};
    PridejRadek(soubory[0], "OBJECT", "'M 42'");
    // Empty options mean saving in place.
    ASSERT_TRUE(UlozHlavicky(soubory, {}, Jazyk::Anglictina).VseZapsano());
    EXPECT_TRUE(fs::is_symlink(slozka / "odkaz.fits"));
    // The added card is read back as the last card of the target.
    EXPECT_EQ(NactiHlavickuEditoru(cil.string()).Radky.back().Hodnota, "'M 42'");
    EXPECT_TRUE(DocasneSoubory(slozka.cesta()).empty());
}

// Numbers and logicals end at column 30, e.g. "EXPTIME " and "= " take 10 columns, then 16 spaces
// and "12.5" reach 30. Strings follow "= " directly, and COMMENT, HISTORY and CONTINUE carry no "=
// ".
TEST(UlozeniHlavicek, KartySeZapisouVeTvaruFits)
{
    struct Pripad {
        std::string klic, hodnota, karta;
    };
    const Pripad pripady[] = {
        {"EXPTIME", "12.5 / seconds", "EXPTIME =                 12.5 / seconds"},
        {"OBS", "T", "OBS     =                    T"},
        {"OBJECT", "'M 42'", "OBJECT  = 'M 42'"},
        {"Z", "(1.5, -2)", "Z       = (1.5, -2)"},
        {"COMMENT", "a remark", "COMMENT a remark"},
        {"HISTORY", "", "HISTORY"},
        {"HIERARCH", "ESO DET CHIP = 3 / chip", "HIERARCH ESO DET CHIP = 3 / chip"},
        {"CONTINUE", "'rest'", "CONTINUE  'rest'"},
        {"EMPTY", "", "EMPTY   ="},
        {"NOTE", "'It''s' /c", "NOTE    = 'It''s' /c"},
    };
    for (const Pripad& p : pripady) {
        const FormatovanaKarta k = FormatujKartu(p.klic, p.hodnota);
        ASSERT_FALSE(k.chyba) << p.klic;
        std::string ocekavana = p.karta;
        // Every card is padded with spaces to 80 columns.
        ocekavana.resize(80, ' ');
        EXPECT_EQ(k.karta, ocekavana);
        const TFitHeaderLine znovu = RozdelKartu(k.karta);
        // A reload gives back the value as written, except for HIERARCH and CONTINUE, whose split
        // into key and value differs from the input.
        if (p.klic != "HIERARCH" && p.klic != "CONTINUE") { EXPECT_EQ(znovu.Hodnota, p.hodnota) << p.klic; }
    }
    // Each must be refused: an unclosed quote, a malformed number, a complex with a non-number,
    // text after a string without "/", and a bare word after a number.
    for (const char* spatna : {"'unclosed", "1.2.3", "(1, x)", "'a' b", "12 comment"})
        EXPECT_TRUE(FormatujKartu("KEY", spatna).chyba) << spatna;
}

// kveldor-cli header when the disk fills up or the file size limit is hit:
// exit 1, the original as it was, no temporary file.
TEST(UlozeniHlavicek, CliPriPlnemDiskuAOmezeniVelikosti)
{
    DocasnaSlozka slozka;
    // A pristine copy that both runs compare against byte for byte.
    const fs::path zaloha = Kopie(slozka.cesta(), "fixed-1890.fits", "zaloha.fits");
    const std::string cli = test::Uvozovky(KVELDOR_CLI);

    const fs::path limit = Kopie(slozka.cesta(), "fixed-1890.fits");
    // trap '' XFSZ ignores the signal, so a write past the limit fails with an error instead of
    // killing the CLI. ulimit -f then caps the size of any file it writes.
    const auto omezeni = test::Spust("sh -c " + test::Uvozovky("trap '' XFSZ; ulimit -f 40; exec " + cli + " header " +
                                                              test::Uvozovky(limit.string()) + " --set " + test::Uvozovky("OBJECT='x'")));
    EXPECT_EQ(omezeni.kod, 1) << omezeni.vystup;
    EXPECT_NE(omezeni.vystup.find("failed: "), std::string::npos) << omezeni.vystup;
    // The failed save must leave the file exactly as it was.
    EXPECT_EQ(CtiSoubor(limit), CtiSoubor(zaloha));

    // A tiny tmpfs of our own, filled up before the edit.
    const fs::path disk = slozka / "disk";
    fs::create_directory(disk);
    // Mounts a 64k tmpfs, copies the file in and fills the rest with dd ("; true" ignores dd's
    // failure when the disk is full). It then runs the CLI, echoes its status, prints "stejny" if
    // cmp finds the file unchanged, and lists the tmpfs so a leftover temporary file shows in the
    // output.
    const std::string skript = "mount -t tmpfs -o size=64k tmpfs " + test::Uvozovky(disk.string()) + " && cp " +
                               test::Uvozovky(zaloha.string()) + " " + test::Uvozovky((disk / "f.fits").string()) +
                               " && (dd if=/dev/zero of=" + test::Uvozovky((disk / "plno").string()) +
                               " bs=1k 2>/dev/null; true) && " + cli + " header " +
                               test::Uvozovky((disk / "f.fits").string()) +
                               " --set " + test::Uvozovky("OBJECT='x'") + "; echo kod=$?; cmp " + test::Uvozovky((disk / "f.fits").string()) +
                               " " + test::Uvozovky(zaloha.string()) + " && echo stejny; ls -a " +
                               test::Uvozovky(disk.string());
    // unshare -rm makes a user namespace mapped to root plus a private mount namespace, so the
    // mount works without privileges.
    const auto plny = test::Spust("unshare -rm sh -c " + test::Uvozovky(skript) + " 2>&1");
    // Without "kod=" the script stopped before the CLI ran, e.g. because the mount was refused, so
    // the test is skipped rather than failed.
    if (plny.vystup.find("kod=") == std::string::npos)
        GTEST_SKIP() << "no private tmpfs (unshare -rm): " << plny.vystup;
    EXPECT_NE(plny.vystup.find("kod=1"), std::string::npos) << plny.vystup;
    EXPECT_NE(plny.vystup.find("stejny"), std::string::npos) << plny.vystup;
    EXPECT_EQ(plny.vystup.find(kPredponaDocasneho), std::string::npos) << plny.vystup;
}

} // namespace
} // namespace kveldor
