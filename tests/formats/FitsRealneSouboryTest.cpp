// FITS files written by other software, and our own fixtures of every
// BITPIX, BZERO/BSCALE and NAXIS3 case, checked against astropy.
#include "TestSupport.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
using test::FitsFixture;
namespace fs = std::filesystem;

// The folder of shared sample FITS files that the tests below walk.
fs::path SlozkaFits() { return test::SdilenaData("fits"); }

// The expected load of one sample file. Only stav matters for files that do not load; the code and
// size default to 0.
struct Ocekavani {
    std::uint8_t stav;
    std::uint32_t kod = 0;
    std::uint32_t sirka = 0, vyska = 0;
};

// Files whose primary HDU is an image load, and so do those whose image is
// the first IMAGE extension or a tile-compressed image; the others (tables
// only) are refused with the extended-data status when they declare EXTEND,
// else as corrupted.
const std::map<std::string, Ocekavani> kOcekavane{
    {"fixed-1890.fits", {kNacteno, 3, 100, 100}},
    {"checksum.fits", {kNacteno, 5, 30, 40}},
    {"checksum_false.fits", {kNacteno, 5, 30, 40}},
    {"blank.fits", {kNacteno, 12, 1, 1}},
    {"test0.fits", {kNacteno, 5, 40, 40}},
    {"test1.fits", {kNacteno, 5, 40, 40}},
    {"comp.fits", {kNacteno, 5, 440, 300}},
    {"compressed_image.fits", {kNacteno, 5, 10, 10}},
    {"double_ext.fits", {kNacteno, 3, 5, 5}},
    {"compressed_float_bzero.fits", {kPoskozeny}}, // one axis, as a primary image of one axis
    {"group.fits", {kRozsirenaData}},
    {"random_groups.fits", {kPoskozeny}},
    {"history_header.fits", {kPoskozeny}},
    {"verify.fits", {kPoskozeny}},
};

TEST(FitsRealneSoubory, StavyKodyARozmery)
{
    // Skips when the shared samples are absent, as the other walks over them do.
    if (!fs::is_directory(SlozkaFits())) GTEST_SKIP() << "shared sample files are not available";
    int souboru = 0;
    for (const auto& polozka : fs::directory_iterator(SlozkaFits())) {
        const std::string jmeno = polozka.path().filename().string();
        NactenySoubor soubor;
        NactiSoubor(polozka.path().string(), VolbyNacteni{}, soubor);
        ++souboru;
        // Any file missing from kOcekavane must hold tables only.
        const auto it = kOcekavane.find(jmeno);
        if (it == kOcekavane.end()) {
            // Tables only.
            EXPECT_EQ(soubor.obraz.Stav, kRozsirenaData) << jmeno;
            continue;
        }
        const Ocekavani& o = it->second;
        // ASSERT stops at the first wrong status, since checking the code or the size would then
        // mean nothing.
        ASSERT_EQ(soubor.obraz.Stav, o.stav) << jmeno;
        if (o.stav != kNacteno) continue;
        EXPECT_EQ(soubor.druh, kDruhFits) << jmeno;
        EXPECT_EQ(soubor.obraz.TypDat, o.kod) << jmeno;
        EXPECT_EQ(soubor.obraz.Sirka, o.sirka) << jmeno;
        EXPECT_EQ(soubor.obraz.Vyska, o.vyska) << jmeno;
        EXPECT_FALSE(soubor.tabulka.empty()) << jmeno;
    }
    // The folder must hold exactly 25 files, so adding or removing one fails here until the map is
    // updated.
    EXPECT_EQ(souboru, 25);
}

// Fixtures of every conversion path with pseudo-random samples; float data
// comes from random bits, so it holds NaN, infinities and subnormals too.
struct Fixture {
    std::string jmeno;
    int bitpix;
    // The text of the BZERO and BSCALE cards; an empty string leaves the card out.
    std::string bzero, bscale;
    // 0 gives a two-dimensional image; otherwise the value is NAXIS3, and the data gets max(rovin,
    // 1) planes.
    int rovin;
    // The data code that info must print for this fixture.
    std::uint32_t kod;
};

std::vector<std::uint8_t> NahodnaData(const Fixture& f, std::uint64_t vzorku, std::mt19937_64& nahoda)
{
    // Bytes per sample is |BITPIX| / 8, so -64 and 64 both give 8.
    const std::size_t bajtu = std::abs(f.bitpix) / 8;
    std::vector<std::uint8_t> data(vzorku * bajtu);
    for (auto& b : data) b = static_cast<std::uint8_t>(nahoda());
    // The three high bytes copy the sign of byte 3, so each value is a sign-extended 40-bit
    // integer, far below the 2^53 that doubles hold exactly.
    if (f.bitpix == 64) // keep 64-bit integers where doubles hold them exactly
        for (std::size_t i = 0; i < data.size(); i += 8) data[i] = data[i + 1] = data[i + 2] = (data[i + 3] & 0x80) ? 0xff : 0;
    if (f.bitpix == -64) // finite doubles of a moderate range, one NaN
        for (std::size_t i = 0; i < data.size(); i += 8) data[i] = (data[i] & 0x80) | 0x40, data[i + 1] &= 0x3f;
    // 0x7ff8 in the first two bytes makes sample 0 a quiet NaN.
    if (f.bitpix == -64) data[0] = 0x7f, data[1] = 0xf8;
    return data;
}

TEST(FitsRealneSoubory, VypisPametiOdpovidaAstropy)
{
    KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"numpy", "astropy"}), "python3 with numpy and astropy is not available");
    const std::vector<Fixture> fixtures{
        {"u8", 8, "", "", 0, 0},           {"s8", 8, "-128", "", 0, 2},        {"u8bzero", 8, "5", "", 0, 12},
        {"u8scaled", 8, "0", "0.5", 0, 10}, {"s16", 16, "", "", 0, 5},          {"u16", 16, "32768", "", 0, 3},
        {"s16half", 16, "3", "0.5", 0, 10}, {"s16twice", 16, "0", "2", 0, 12},   {"s32", 32, "", "", 0, 8},
        {"u32", 32, "2147483648", "", 0, 7}, {"s32bz7", 32, "7", "", 0, 12},    {"s32frac", 32, "0.25", "", 0, 10},
        {"s64", 64, "", "", 0, 12},         {"s64half", 64, "0", "0.5", 0, 14}, {"f32", -32, "", "", 0, 10},
        {"f32scaled", -32, "-5", "3", 0, 10}, {"f64", -64, "", "", 0, 14},      {"rgb8", 8, "", "", 3, 1},
        {"rgb16", 16, "32768", "", 3, 4},   {"rgbs16", 16, "", "", 3, 6},      {"rgb32", 32, "2147483648", "", 3, 9},
        {"rgbf32", -32, "", "", 3, 11},     {"cube16", 16, "32768", "", 4, 3},  {"planes3s32", 32, "", "", 3, 8},
    };
    DocasnaSlozka slozka;
    // A fixed seed gives the same fixtures on every run.
    std::mt19937_64 nahoda(20261215);
    std::vector<std::string> argumenty;
    // Checks the code line printed by info, dumps the pixels to "<name>.bin" in the temporary
    // folder, and queues the triple for the script.
    auto porovnej = [&](const fs::path& fits, std::uint32_t kod) {
        const auto vypis = slozka / (fits.filename().string() + ".bin");
        const auto info = test::SpustCli({"info", fits.string()});
        ASSERT_EQ(info.kod, 0) << fits;
        // The trailing "\n" keeps an expected code 1 from matching "code: 12".
        EXPECT_NE(info.vystup.find("code: " + std::to_string(kod) + "\n"), std::string::npos) << fits << info.vystup;
        ASSERT_EQ(test::SpustCli({"dump", fits.string(), vypis.string()}).kod, 0) << fits;
        argumenty.insert(argumenty.end(), {fits.string(), vypis.string(), std::to_string(kod)});
    };
    for (const Fixture& f : fixtures) {
        const std::uint64_t sirka = 37, vyska = 23;
        FitsFixture fixture = FitsFixture::Obraz(f.bitpix, sirka, vyska, f.rovin);
        if (!f.bzero.empty()) fixture.Karta("BZERO", f.bzero);
        if (!f.bscale.empty()) fixture.Karta("BSCALE", f.bscale);
        // A fixture with rovin 0 gets one plane: 37 x 23 = 851 samples.
        fixture.Data(NahodnaData(f, sirka * vyska * std::max(f.rovin, 1), nahoda));
        const auto cesta = slozka / (f.jmeno + ".fits");
        fixture.Zapis(cesta);
        porovnej(cesta, f.kod);
    }
    // Shared files that load are checked too, with the codes from kOcekavane.
    if (fs::is_directory(SlozkaFits()))
        for (const auto& [jmeno, o] : kOcekavane)
            if (o.stav == kNacteno) porovnej(SlozkaFits() / jmeno, o.kod);

    std::string prikaz = test::Uvozovky(test::Python());
    prikaz.append(" ").append(test::Uvozovky(test::SkriptTestu("fits_layout.py")));
    for (const std::string& a : argumenty) prikaz.append(" ").append(test::Uvozovky(a));
    // A single run of the script checks every queued triple, and its exit code gives the verdict.
    const auto vysledek = test::Spust(prikaz.append(" 2>&1"));
    EXPECT_EQ(vysledek.kod, 0) << vysledek.vystup;
}

} // namespace
} // namespace kveldor
