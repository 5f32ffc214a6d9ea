// Failures that must name the file and the true reason, and command lines
// that must work though they look odd: one row each.
#include "TestSupport.h"

#include "engine/PresunSouboru.h"

#include <gtest/gtest.h>

#include <functional>

namespace kveldor {
namespace {

namespace fs = std::filesystem;

// One row of the table: `proved` runs in a fresh temporary folder and returns the text to search,
// and `ocekavane` builds, from that same folder, the substring that must appear in it.
struct PripadHlaseni {
    std::string popis;
    std::function<std::string(const fs::path&)> proved; // returns the text to look in
    std::function<std::string(const fs::path&)> ocekavane; // a part of that text
};

// Makes googletest print only the description of a failing row, not the raw bytes of the struct
// with its two functions.
void PrintTo(const PripadHlaseni& p, std::ostream* os) { *os << p.popis; }

// Writes a 2×2 FITS image with BITPIX 8 and the four samples 1..4 at `cesta`, and returns the path
// so a row can use it inline inside a call.
fs::path Snimek(const fs::path& cesta)
{
    test::FitsFixture::Obraz(8, 2, 2).Data({1, 2, 3, 4}).Zapis(cesta);
    return cesta;
}

std::string Presun(const fs::path& slozka)
{
    Snimek(slozka / "a.fit");
    // Success gives "moved"; failure gives "stayed: " followed by the English error text, so a
    // row's expected string can match either outcome.
    const TPresun presun = PresunDoSmazanych(slozka, "a.fit", Jazyk::Anglictina);
    return (presun.presunut ? "moved" : "stayed: ") + presun.chyba;
}

// Exit status and output of kveldor-cli run in `slozka` (or here).
std::string VystupCli(const std::vector<std::string>& argumenty, const fs::path& slozka = {})
{
    // Each piece is quoted separately, and the command first changes into `slozka` only when one
    // is given. Redirecting stderr into stdout puts error messages into the captured text, after
    // the "exit N" line.
    std::string prikaz = (slozka.empty() ? "" : "cd " + test::Uvozovky(slozka.string()) + " && ") + test::Uvozovky(KVELDOR_CLI);
    for (const std::string& a : argumenty) prikaz += " " + test::Uvozovky(a);
    const auto v = test::Spust(prikaz + " 2>&1");
    return "exit " + std::to_string(v.kod) + "\n" + v.vystup;
}

class HlaseniChyb : public ::testing::TestWithParam<PripadHlaseni> {};

TEST_P(HlaseniChyb, RikaCestuADuvod)
{
    test::DocasnaSlozka slozka;
    const std::string text = GetParam().proved(slozka.cesta());
    // On a miss, the whole captured text is printed so the actual message can be seen.
    EXPECT_NE(text.find(GetParam().ocekavane(slozka.cesta())), std::string::npos) << text;
}

// With ".fit" the snapshot's name is 255 bytes and can still be written. The exported name with
// "_1.jpg" is 257 bytes, and the row expects "File name too long" for it.
const std::string kDlouhyKmen(251, 'm');

INSTANTIATE_TEST_SUITE_P(
    HlaseniChyb, HlaseniChyb,
    ::testing::Values(
        PripadHlaseni{"export jmena s kmenem o 251 bajtech",
                      [](const fs::path& d) { return VystupCli({"export", Snimek(d / (kDlouhyKmen + ".fit")).string()}); },
                      [](const fs::path& d) {
                          // The message must give exit status 1 and name the full path of the JPEG
                          // it tried to write, not the source file.
                          return "exit 1\nkveldor-cli export: Can not write to file (" + (d / (kDlouhyKmen + "_1.jpg")).string() +
                                 "): File name too long";
                      }},
        PripadHlaseni{"_smazano_ je soubor",
                      [](const fs::path& d) {
                          // A plain one-byte file takes the name the move needs as a folder, so
                          // the move must refuse and say why.
                          test::ZapisSoubor(d / kSlozkaSmazanych, {'x'});
                          return Presun(d);
                      },
                      [](const fs::path&) { return std::string("stayed: _smazano_ is a file, not a folder"); }},
        PripadHlaseni{"_smazano_ je visici odkaz",
                      [](const fs::path& d) {
                          // The link points at "nikde", which is never created, so the link
                          // dangles.
                          fs::create_symlink(d / "nikde", d / kSlozkaSmazanych);
                          return Presun(d);
                      },
                      [](const fs::path&) { return std::string("stayed: _smazano_ is a link that leads nowhere"); }},
        PripadHlaseni{"info se souborem zacinajicim pomlckou za --",
                      [](const fs::path& d) {
                          // "--" ends the options, so "-dash.fits" (and "--frame.fits" below) must
                          // be read as a file name and give exit 0.
                          Snimek(d / "-dash.fits");
                          return VystupCli({"info", "--", "-dash.fits"}, d);
                      },
                      [](const fs::path&) { return std::string("exit 0\nstatus: 0\n"); }},
        PripadHlaseni{"info se souborem jmenem jako volba za --",
                      [](const fs::path& d) {
                          Snimek(d / "--frame.fits");
                          return VystupCli({"info", "--", "--frame.fits"}, d);
                      },
                      [](const fs::path&) { return std::string("exit 0\nstatus: 0\n"); }}),
    test::PodlePopisu());

} // namespace
} // namespace kveldor
