// The `stats` verb: its output, and its agreement with numpy over what
// astropy reads (the file's own values, and with --stored the samples as
// held), for real files and for a fixture of every pixel-format code a FITS
// file can produce.
#include "KomprimovaneFits.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>

namespace kveldor {
namespace {

using test::SpustCli;

// The verb prints "letter: minimum maximum median" per channel, then a count of non-finite
// samples. Even counts average the two middle samples: 7, 1, 5, 3 sorts to 1, 3, 5, 7, so the
// median is (3 + 5) / 2 = 4.
TEST(StatsTest, OneLinePerChannelWithDecimalsOnlyForFractions)
{
    test::DocasnaSlozka slozka;
    test::FitsFixture::Obraz(8, 2, 2).Data({7, 1, 5, 3}).Zapis(slozka / "sude.fits");
    // Stored -32767 … -32763 plus BZERO 32768 are the values 1 … 5, so the expected line is in
    // file values: 1 5 3.
    test::FitsFixture::Obraz(16, 5, 1).Karta("BZERO", "32768")
        .Data(test::BigEndian<std::int16_t>({-32767, -32766, -32765, -32764, -32763}))
        .Zapis(slozka / "liche.fits");
    // Three planes of two pixels each make one channel: R {1, 3}, G {10, 20}, B {200, 100}.
    test::FitsFixture::Obraz(8, 2, 1, 3).Data({1, 3, 10, 20, 200, 100}).Zapis(slozka / "barva.fits");

    EXPECT_EQ(SpustCli({"stats", (slozka / "sude.fits").string()}).vystup, "R: 1 7 4\nnonfinite: 0\n");
    EXPECT_EQ(SpustCli({"stats", (slozka / "liche.fits").string()}).vystup, "R: 1 5 3\nnonfinite: 0\n");
    const auto barva = SpustCli({"stats", (slozka / "barva.fits").string()});
    EXPECT_EQ(barva.kod, 0);
    EXPECT_EQ(barva.vystup, "R: 1 3 2\nG: 10 20 15\nB: 100 200 150\nnonfinite: 0\n");

    // Three thousand bytes of text are not a readable image: exit code 1 and nothing on stdout.
    // With no file argument at all, the verb returns 2.
    test::ZapisSoubor(slozka / "text.fits", std::vector<std::uint8_t>(3000, 'x'));
    const auto poskozeny = SpustCli({"stats", (slozka / "text.fits").string()});
    EXPECT_EQ(poskozeny.kod, 1);
    EXPECT_EQ(poskozeny.vystup, "");
    EXPECT_EQ(SpustCli({"stats"}).kod, 2);
}

struct Fixture {
    const char* jmeno;
    int bitpix;
    // A plane count of 0 writes a two-axis image; DataFixture still fills one plane for it.
    std::uint32_t sirka, vyska, rovin;
    std::vector<std::pair<const char*, const char*>> karty;
    // Lets each table be checked against what `info` reports for the written file.
    std::uint32_t kod; // the pixel-format code the row is there for
};

template <typename T> std::vector<std::uint8_t> NahodnaData(std::size_t pocet, std::mt19937_64& gen)
{
    std::vector<T> v(pocet);
    for (T& x : v) {
        // Floats take (b mod 20001 − 5000) / 7, so values lie in −5000 … 15000 and are mostly
        // fractional. Integers take b >> 8, cut to T, one draw in four; the rest take b mod 97.
        // That mixes the whole range with many repeated small values.
        const std::uint64_t b = gen();
        if constexpr (std::is_floating_point_v<T>)
            x = static_cast<T>((double(b % 20001) - 5000.0) / 7.0);
        else
            x = static_cast<T>(b % 4 == 0 ? T(b >> 8) : T(b % 97)); // duplicates and the whole range
    }
    // The NaN at the middle and −infinity at index 1 give the nonfinite count something to find
    // and test that min, max and median skip them.
    if constexpr (std::is_floating_point_v<T>) {
        v[pocet / 2] = std::numeric_limits<T>::quiet_NaN();
        v[1] = -std::numeric_limits<T>::infinity();
    }
    return test::BigEndian(v);
}

std::vector<std::uint8_t> DataFixture(const Fixture& f, std::mt19937_64& gen)
{
    // Elements are width × height × planes, with 0 planes counted as one.
    const std::size_t n = std::size_t(f.sirka) * f.vyska * std::max(1u, f.rovin);
    switch (f.bitpix) {
    case 8: return NahodnaData<std::uint8_t>(n, gen);
    case 16: return NahodnaData<std::int16_t>(n, gen);
    case 32: return NahodnaData<std::int32_t>(n, gen);
    case 64: return NahodnaData<std::int64_t>(n, gen);
    case -32: return NahodnaData<float>(n, gen);
    // BITPIX −64, and any other value, is filled with doubles.
    default: return NahodnaData<double>(n, gen);
    }
}

std::vector<std::string> ZapisFixtures(const test::DocasnaSlozka& slozka, const std::vector<Fixture>& fixtures)
{
    // One generator is shared by all fixtures in list order, so each file's samples depend on its
    // position: reordering or inserting rows changes every later file's data.
    std::mt19937_64 gen(42);
    std::vector<std::string> soubory;
    for (const Fixture& f : fixtures) {
        test::FitsFixture fits = test::FitsFixture::Obraz(f.bitpix, f.sirka, f.vyska, f.rovin);
        for (auto [klic, hodnota] : f.karty) fits.Karta(klic, hodnota);
        fits.Data(DataFixture(f, gen)).Zapis(slozka / f.jmeno);
        soubory.push_back((slozka / f.jmeno).string());
    }
    return soubory;
}

int KodSouboru(const std::string& soubor)
{
    // Uses EXPECT rather than ASSERT so one failing file does not stop the rest. A missing "code:
    // " line gives −1.
    const auto info = SpustCli({"info", soubor});
    EXPECT_EQ(info.kod, 0) << soubor;
    const std::size_t k = info.vystup.find("code: ");
    return k == std::string::npos ? -1 : std::stoi(info.vystup.substr(k + 6));
}

// The pixel-format codes read as three channels; in the fixture tables the rgb files carry 4, 6, 9
// and 11.
bool Barevny(int kod) { return kod == 1 || kod == 4 || kod == 6 || kod == 9 || kod == 11; }

// "X: a b c" lines keyed by channel letter.
std::map<char, std::vector<double>> Radky(std::istream& vstup, std::size_t pocet)
{
    std::map<char, std::vector<double>> radky;
    std::string kanal;
    // Reads exactly `pocet` lines and keys each by the first letter of its first token. The count
    // must match the channels, or the following "nonfinite:" line would be taken as a channel 'n'.
    for (std::size_t i = 0; i < pocet && vstup >> kanal; ++i) {
        double a, b, c;
        vstup >> a >> b >> c;
        radky[kanal[0]] = {a, b, c};
    }
    return radky;
}

// Runs stats_fits.py over `soubory` and `kveldor-cli stats` on each, with
// `--values` / no option or with no option / `--stored`, and compares every
// channel's minimum, maximum and median within `tolerance(kod, rozsah, hodnota)`.
template <typename Tolerance>
void PorovnejSAstropy(const std::vector<std::string>& soubory, bool hodnotySouboru, const Tolerance& tolerance)
{
    // The script gets each path followed by its code, taken from our own `info`. Its output is
    // read back as, per file, the path, one line per channel, and, with --values only, a nonfinite
    // line.
    std::string prikaz = test::Uvozovky(test::Python()) + " " + test::Uvozovky(test::SkriptTestu("stats_fits.py"));
    if (hodnotySouboru) prikaz += " --values";
    std::vector<int> kody;
    for (const std::string& s : soubory) {
        kody.push_back(KodSouboru(s));
        prikaz.append(" ").append(test::Uvozovky(s)).append(" ").append(std::to_string(kody.back()));
    }
    const auto python = test::Spust(prikaz);
    ASSERT_EQ(python.kod, 0) << python.vystup;

    std::istringstream ocekavane(python.vystup);
    for (std::size_t i = 0; i < soubory.size(); ++i) {
        std::string cesta;
        // In stored mode no nonfinite line is consumed here, so the script must print none then.
        // Otherwise this token would not be the next path.
        ocekavane >> cesta;
        ASSERT_EQ(cesta, soubory[i]);
        const std::size_t kanalu = Barevny(kody[i]) ? 3 : 1;
        const auto astropy = Radky(ocekavane, kanalu);
        const auto stats = hodnotySouboru ? SpustCli({"stats", soubory[i]}) : SpustCli({"stats", "--stored", soubory[i]});
        ASSERT_EQ(stats.kod, 0) << soubory[i];
        std::istringstream vystup(stats.vystup);
        const auto nase = Radky(vystup, kanalu);
        ASSERT_EQ(nase.size(), astropy.size()) << soubory[i] << "\n" << stats.vystup;
        // The tolerance gets the code, the range max − min from astropy, and the compared value.
        // Value index 0 is the minimum, 1 the maximum and 2 the median.
        for (const auto& [kanal, hodnoty] : astropy)
            for (int j = 0; j < 3; ++j)
                EXPECT_LE(std::abs(nase.at(kanal)[j] - hodnoty[j]), tolerance(kody[i], hodnoty[1] - hodnoty[0], hodnoty[j]))
                    << soubory[i] << " code " << kody[i] << " channel " << kanal << " value " << j << "\n"
                    << stats.vystup;
        std::string nekonecne, nase_nekonecne;
        if (hodnotySouboru) {
            // The whole line, "nonfinite: n", is compared as text; std::ws skips the newline the
            // last number left behind.
            std::getline(ocekavane >> std::ws, nekonecne);
            std::getline(vystup >> std::ws, nase_nekonecne);
            EXPECT_EQ(nase_nekonecne, nekonecne) << soubory[i];
        }
    }
}

TEST(StatsTest, StoredSamplesAgreeWithNumpyOverAstropySamples)
{
    KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"numpy", "astropy"}), "numpy and astropy are not installed");
    test::DocasnaSlozka slozka;
    // Odd and even pixel counts; NaN and infinity among the floats; scaled integers.
    std::vector<std::string> soubory = ZapisFixtures(slozka, {
        {"u8.fits", 8, 7, 5, 0, {}, 0},
        {"s8.fits", 8, 6, 4, 0, {{"BZERO", "-128"}}, 2},
        {"s16.fits", 16, 9, 3, 0, {}, 5},
        {"u16rgb.fits", 16, 4, 3, 3, {{"BZERO", "32768"}}, 4},
        {"s16rgb.fits", 16, 5, 2, 3, {}, 6},
        {"s32.fits", 32, 5, 5, 0, {}, 8},
        {"u32.fits", 32, 4, 4, 0, {{"BZERO", "2147483648"}}, 7},
        {"u32rgb.fits", 32, 3, 3, 3, {{"BZERO", "2147483648"}}, 9},
        {"f32.fits", -32, 6, 5, 0, {}, 10},
        {"f32rgb.fits", -32, 3, 2, 3, {}, 11},
        {"s16scaled.fits", 16, 7, 3, 0, {{"BSCALE", "0.5"}}, 10},
        {"s64.fits", 64, 5, 3, 0, {}, 12},
        {"u8offset.fits", 8, 4, 2, 0, {{"BZERO", "5"}}, 12},
        {"f64.fits", -64, 3, 3, 0, {}, 14},
    });
    // Real shared files are compared too, each under the code `info` gives it.
    for (const char* realny : {"fits/checksum.fits", "fits/checksum_false.fits", "fits/fixed-1890.fits",
                               "fits/blank.fits"})
        soubory.push_back(test::SdilenaData(realny).string());
    // The verb prints one decimal of a fractional stored sample.
    PorovnejSAstropy(soubory, false, [](int, double, double v) { return 0.05 + 1e-9 * std::abs(v); });
}

// Integers held as stored come back exactly; rescaled samples within the
// precision they are held in on the 32-bit scale: singles 24 bits, rescaled
// 64-bit integers 32 bits, doubles far better.
double ToleranceHodnot(int kod, double rozsah, double)
{
    // The tolerance scales with the channel's range. A single-precision image spanning 2000 may
    // differ by 2000 × 2⁻²² ≈ 4.8e-4. Any code not listed must match exactly; the third argument
    // is unused.
    switch (kod) {
    case 10:
    case 11: return rozsah * 0x1p-22;
    case 12: return rozsah * 0x1p-30;
    case 14: return rozsah * 1e-12;
    default: return 0.0;
    }
}

// The file's own values: every code a FITS image can be held in, against
// astropy's reading with BZERO and BSCALE applied.
TEST(StatsTest, FileValuesAgreeWithAstropyPerCode)
{
    // These run before the oracle check, so they hold even without python. File values 4, 342, 227
    // and stored samples 32772, 33110, 32995 differ by 32768 each.
    const auto checksum = SpustCli({"stats", test::SdilenaData("fits/checksum.fits").string()});
    EXPECT_EQ(checksum.vystup, "R: 4 342 227\nnonfinite: 0\n");
    const auto ulozene = SpustCli({"stats", "--stored", test::SdilenaData("fits/checksum.fits").string()});
    EXPECT_EQ(ulozene.vystup, "R: 32772 33110 32995\nnonfinite: 0\n");

    KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"numpy", "astropy"}), "numpy and astropy are not installed");
    test::DocasnaSlozka slozka;
    const std::vector<Fixture> tabulka{
        {"s8.fits", 8, 6, 4, 0, {{"BZERO", "-128"}}, 2},
        {"u16.fits", 16, 9, 3, 0, {{"BZERO", "32768"}}, 3},
        {"u16plus1000.fits", 16, 7, 3, 0, {{"BZERO", "1000"}}, 3},
        {"u16rgb.fits", 16, 4, 3, 3, {{"BZERO", "32768"}}, 4},
        {"u16rgbplus1000.fits", 16, 3, 3, 3, {{"BZERO", "1000"}}, 4},
        {"s16.fits", 16, 9, 3, 0, {}, 5},
        {"s16rgb.fits", 16, 5, 2, 3, {}, 6},
        {"s32.fits", 32, 5, 5, 0, {}, 8},
        {"f32.fits", -32, 6, 5, 0, {}, 10},
        {"f32rgb.fits", -32, 4, 3, 3, {}, 11},
        {"s64.fits", 64, 5, 3, 0, {}, 12},
        {"f64.fits", -64, 3, 3, 0, {}, 14},
        {"s16half.fits", 16, 7, 3, 0, {{"BSCALE", "0.5"}}, 10},
    };
    std::vector<std::string> soubory = ZapisFixtures(slozka, tabulka);
    // Every row's `kod` must be the code `info` assigns to the written file.
    for (std::size_t i = 0; i < tabulka.size(); ++i) EXPECT_EQ(KodSouboru(soubory[i]), int(tabulka[i].kod)) << soubory[i];
    // "value: a b" maps a stored sample s to a·s + b: checksum 32772 · 1 − 32768 = 4, as above.
    // For BZERO 1000 the offset is 1000 − 32768 = −31768, which fits stored samples sitting 32768
    // above the file's signed 16-bit integers.
    for (auto [soubor, mapa] : {std::pair{test::SdilenaData("fits/checksum.fits"), "value: 1 -32768\n"},
                                std::pair{slozka / "u16plus1000.fits", "value: 1 -31768\n"},
                                std::pair{slozka / "s8.fits", "value: 1 -128\n"}})
        EXPECT_NE(SpustCli({"info", soubor.string()}).vystup.find(mapa), std::string::npos) << soubor;
    // Appended only after the code loop, whose indices must line up with `tabulka`, which has no
    // row for this file.
    soubory.push_back(test::SdilenaData("fits/checksum.fits").string());
    PorovnejSAstropy(soubory, true, ToleranceHodnot);
}

std::string Radek(const std::string& vystup, const std::string& klic)
{
    const std::size_t od = vystup.find(klic + ": ");
    // Returns the line from "klic: " to its newline, or to the end of the output if none follows.
    // A key absent from both outputs yields two empty strings, which compare equal.
    return od == std::string::npos ? std::string() : vystup.substr(od, vystup.find('\n', od) - od);
}

// A tile-compressed and a gzip-compressed copy of a file give the value map
// and the statistics of the plain file, and astropy's values of the image.
TEST(StatsTest, CompressedCopiesGiveThePlainFilesValues)
{
    test::DocasnaSlozka slozka;
    const std::vector<Fixture> tabulka{
        {"u8.fits", 8, 7, 5, 0, {}, 0},
        {"s8.fits", 8, 6, 4, 0, {{"BZERO", "-128"}}, 2},
        {"u16.fits", 16, 9, 3, 0, {{"BZERO", "32768"}}, 3},
        {"u16plus1000.fits", 16, 7, 3, 0, {{"BZERO", "1000"}}, 3},
        {"u16rgb.fits", 16, 4, 3, 3, {{"BZERO", "32768"}}, 4},
        {"s16.fits", 16, 9, 3, 0, {}, 5},
        {"s32.fits", 32, 5, 5, 0, {}, 8},
        {"f32.fits", -32, 6, 5, 0, {}, 10},
        {"f32rgb.fits", -32, 4, 3, 3, {}, 11},
        {"s16half.fits", 16, 7, 3, 0, {{"BSCALE", "0.5"}}, 10},
        {"f64.fits", -64, 3, 3, 0, {}, 14},
    };
    std::vector<std::string> kopie;
    for (const std::string& plny : ZapisFixtures(slozka, tabulka)) {
        const std::string fz = plny + ".fz", gz = plny + ".gz";
        // Stats of the copies must match the plain file exactly. Integer images use RICE_1;
        // floating-point ones use GZIP_1, since Rice tile compression quantizes floats.
        const bool cely = plny.find("f32") == std::string::npos && plny.find("f64") == std::string::npos;
        const bool barva = plny.find("rgb") != std::string::npos;
        // Tiles of 3×2 on colour images and 4×2 otherwise do not divide most widths and heights
        // here, e.g. 9 by 4. This puts partial tiles at the edges.
        test::KomprimujDlazdice(plny, fz, cely ? "RICE_1" : "GZIP_1", barva ? std::vector<long>{3, 2, 1}
                                                                           : std::vector<long>{4, 2});
        test::Gzip(plny, gz);
        const auto info = SpustCli({"info", plny});
        const auto stats = SpustCli({"stats", plny});
        ASSERT_EQ(stats.kod, 0) << plny;
        for (const std::string& k : {fz, gz}) {
            const auto infoKopie = SpustCli({"info", k});
            EXPECT_EQ(Radek(infoKopie.vystup, "value"), Radek(info.vystup, "value")) << k;
            EXPECT_EQ(Radek(infoKopie.vystup, "code"), Radek(info.vystup, "code")) << k;
            // Asserts the copy was actually read as compressed, not merely as a plain file.
            EXPECT_NE(Radek(infoKopie.vystup, "compression"), "compression: none") << k;
            EXPECT_EQ(SpustCli({"stats", k}).vystup, stats.vystup) << k;
            kopie.push_back(k);
        }
    }
    // The copies' CLI checks above run before this, so they hold without python; only the astropy
    // comparison needs the oracle.
    KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"numpy", "astropy"}), "numpy and astropy are not installed");
    PorovnejSAstropy(kopie, true, ToleranceHodnot);
}

} // namespace
} // namespace kveldor
