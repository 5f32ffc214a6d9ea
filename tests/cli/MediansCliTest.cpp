// `kveldor-cli medians` on files other programs wrote: the statistics agree
// with numpy over astropy's reading (or over the decoded RAW samples), and
// the verdict keeps a copy at tolerance 0.
#include "KomprimovaneFits.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::SpustCli;
using test::Uvozovky;

// The "R: a b c [G: ...]" part of a line, numbers as written by Python's repr
// turned into the tool's whole numbers where they are whole.
std::string Kanaly(std::istream& vstup, int kanalu)
{
    std::string vysledek;
    for (int k = 0; k < kanalu; ++k) {
        std::string nazev;
        double a = 0, b = 0, c = 0;
        // Each channel is a name followed by three numbers. Reading them as double and printing
        // with the stream's default format turns a Python value such as 342.0 into 342, as the
        // tool writes it.
        vstup >> nazev >> a >> b >> c;
        std::ostringstream radek;
        radek << " " << nazev << " " << a << " " << b << " " << c;
        vysledek += radek.str();
    }
    return vysledek;
}

bool MaNumpyAAstropy()
{
    // The same check guards the RAW test below, which only uses numpy.
    return test::PythonMa({"numpy", "astropy"});
}

TEST(MediansCli, RealFitsFilesAgreeWithAstropyAndACopyStaysAtToleranceZero)
{
    KVELDOR_VYZADUJ_ORAKULUM(MaNumpyAAstropy(), "numpy and astropy are not installed");
    test::DocasnaSlozka slozka;
    const fs::path puvodni = test::SdilenaData("fits/fixed-1890.fits");
    const fs::path kopie = slozka / "kopie.fits";
    fs::copy_file(puvodni, kopie);
    const fs::path checksum = test::SdilenaData("fits/checksum.fits");

    // For each file, the script's output is read back as a path, one channel of statistics and the
    // rest of the line; that rest goes into nekonecne and is not compared.
    const auto python = test::Spust(Uvozovky(test::Python()) + " " + Uvozovky(test::SkriptTestu("stats_fits.py")) +
                                    " --values " + Uvozovky(checksum.string()) + " 5 " + Uvozovky(kopie.string()) + " 5");
    ASSERT_EQ(python.kod, 0) << python.vystup;
    std::istringstream astropy(python.vystup);
    std::string ocekavane, cesta, nekonecne;
    for (const fs::path& soubor : {checksum, kopie}) {
        astropy >> cesta;
        ocekavane += soubor.filename().string() + Kanaly(astropy, 1);
        std::getline(astropy >> std::ws, nekonecne);
        // With tolerance 0, only the exact copy of the reference is kept; checksum.fits, a
        // different file, is expected to move.
        ocekavane += soubor == kopie ? " keep\n" : " move\n";
    }
    const auto medians = SpustCli({"medians", "--reference", puvodni.string(), "--tolerance", "0", checksum.string(),
                                   kopie.string()});
    EXPECT_EQ(medians.kod, 0);
    EXPECT_EQ(medians.vystup, ocekavane);
}

// A tile-compressed and a gzip-compressed copy measure as the plain file and
// get its verdict.
TEST(MediansCli, CompressedCopiesMeasureAsThePlainFile)
{
    test::DocasnaSlozka slozka;
    const fs::path plny = slozka / "m.fits", fz = slozka / "m.fits.fz", gz = slozka / "m.fits.gz";
    const fs::path reference = test::SdilenaData("fits/fixed-1890.fits");
    fs::copy_file(test::SdilenaData("fits/checksum.fits"), plny);
    test::KomprimujDlazdice(plny, fz, "RICE_1", {7, 9});
    test::Gzip(plny, gz);
    const auto medians = SpustCli(
        {"medians", "--reference", reference.string(), "--tolerance", "0", plny.string(), fz.string(), gz.string()});
    ASSERT_EQ(medians.kod, 0) << medians.vystup;
    std::istringstream radky(medians.vystup);
    std::string prvni, radek;
    std::getline(radky, prvni);
    // The plain file's own line sets the expected values: everything after the six characters of
    // "m.fits" must reappear verbatim after each compressed file's name.
    ASSERT_TRUE(prvni.starts_with("m.fits R: 4 342 227 ")) << prvni;
    const std::string hodnoty = prvni.substr(6);
    for (const char* jmeno : {"m.fits.fz", "m.fits.gz"}) {
        ASSERT_TRUE(std::getline(radky, radek));
        EXPECT_EQ(radek, jmeno + hodnoty);
    }
}

TEST(MediansCli, DecodedRawAgreesWithNumpyOverItsSamples)
{
    KVELDOR_VYZADUJ_ORAKULUM(MaNumpyAAstropy(), "numpy is not installed");
    const fs::path dng = test::SdilenaData("raw/colorchart.dng");
    const auto medians = SpustCli({"medians", "--raw-decoded", dng.string()});
    // If the run fails with a message that mentions LibRaw, this guard stops the test here; any
    // other failure still reaches the assertion below.
    KVELDOR_VYZADUJ_ORAKULUM(medians.kod == 0 || medians.vystup.find("LibRaw") == std::string::npos, medians.vystup);
    ASSERT_EQ(medians.kod, 0) << medians.vystup;

    test::DocasnaSlozka slozka;
    const fs::path vzorky = slozka / "colorchart.bin";
    ASSERT_EQ(SpustCli({"dump", "--raw-decoded", dng.string(), vzorky.string()}).kod, 0);
    const auto python = test::Spust(Uvozovky(test::Python()) + " " + Uvozovky(test::SkriptTestu("stats_vzorku.py")) +
                                    " " + Uvozovky(vzorky.string()) + " 3 '<u2'");
    ASSERT_EQ(python.kod, 0) << python.vystup;
    std::istringstream numpy(python.vystup);
    // The tool prints all three channels on a single line after the file name, which is the layout
    // that Kanaly rebuilds from numpy's output.
    EXPECT_EQ(medians.vystup, "colorchart.dng" + Kanaly(numpy, 3) + "\n");
}

} // namespace
} // namespace kveldor
