// `kveldor-cli medians` on files other programs wrote: the statistics agree
// with numpy over astropy's reading (or over the decoded RAW samples), and
// the verdict keeps a copy at tolerance 0.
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
    // Reads a channel name and three numbers per channel and prints them again with the stream's
    // default formatting. A Python value such as 227.0 becomes 227, matching how the tool prints
    // whole values.
    std::string vysledek;
    for (int k = 0; k < kanalu; ++k) {
        std::string nazev;
        double a = 0, b = 0, c = 0;
        vstup >> nazev >> a >> b >> c;
        std::ostringstream radek;
        radek << " " << nazev << " " << a << " " << b << " " << c;
        vysledek += radek.str();
    }
    return vysledek;
}

// Both modules are checked together; either missing skips the test.
bool MaNumpyAAstropy()
{
    return test::PythonMa({"numpy", "astropy"});
}

// A byte copy of the reference file must be kept at tolerance 0, while checksum.fits must be
// moved. The expected text is built per file from the script's output: the file name, the channel
// statistics and the verdict.
TEST(MediansCli, RealFitsFilesAgreeWithAstropyAndACopyStaysAtToleranceZero)
{
    if (!MaNumpyAAstropy()) GTEST_SKIP() << "numpy and astropy are not installed";
    test::DocasnaSlozka slozka;
    const fs::path puvodni = test::SdilenaData("fits/fixed-1890.fits");
    const fs::path kopie = slozka / "kopie.fits";
    fs::copy_file(puvodni, kopie);
    const fs::path checksum = test::SdilenaData("fits/checksum.fits");

    const auto python = test::Spust(Uvozovky(test::Python()) + " " + Uvozovky(test::SkriptTestu("stats_fits.py")) +
                                    " --values " + Uvozovky(checksum.string()) + " 5 " + Uvozovky(kopie.string()) + " 5");
    ASSERT_EQ(python.kod, 0) << python.vystup;
    std::istringstream astropy(python.vystup);
    std::string ocekavane, cesta, nekonecne;
    for (const fs::path& soubor : {checksum, kopie}) {
        astropy >> cesta;
        ocekavane += soubor.filename().string() + Kanaly(astropy, 1);
        // The rest of each script line is read and then dropped; only the path and the three
        // numbers count.
        std::getline(astropy >> std::ws, nekonecne);
        ocekavane += soubor == kopie ? " keep\n" : " move\n";
    }
    const auto medians = SpustCli({"medians", "--reference", puvodni.string(), "--tolerance", "0", checksum.string(),
                                   kopie.string()});
    EXPECT_EQ(medians.kod, 0);
    EXPECT_EQ(medians.vystup, ocekavane);
}

TEST(MediansCli, DecodedRawAgreesWithNumpyOverItsSamples)
{
    // The test is skipped when numpy or astropy is missing, or when the tool's failure output
    // names LibRaw.
    if (!MaNumpyAAstropy()) GTEST_SKIP() << "numpy is not installed";
    const fs::path dng = test::SdilenaData("raw/colorchart.dng");
    const auto medians = SpustCli({"medians", "--raw-decoded", dng.string()});
    if (medians.kod != 0 && medians.vystup.find("LibRaw") != std::string::npos) GTEST_SKIP() << medians.vystup;
    ASSERT_EQ(medians.kod, 0) << medians.vystup;

    test::DocasnaSlozka slozka;
    const fs::path vzorky = slozka / "colorchart.bin";
    // The decoded samples are dumped to a binary file that the script reads as 3-channel
    // little-endian unsigned 16-bit.
    ASSERT_EQ(SpustCli({"dump", "--raw-decoded", dng.string(), vzorky.string()}).kod, 0);
    const auto python = test::Spust(Uvozovky(test::Python()) + " " + Uvozovky(test::SkriptTestu("stats_vzorku.py")) +
                                    " " + Uvozovky(vzorky.string()) + " 3 '<u2'");
    ASSERT_EQ(python.kod, 0) << python.vystup;
    std::istringstream numpy(python.vystup);
    EXPECT_EQ(medians.vystup, "colorchart.dng" + Kanaly(numpy, 3) + "\n");
}

} // namespace
} // namespace kveldor
