// The `stats` verb: its output, and its agreement with numpy over the
// samples that astropy reads, for real files and for a fixture of every
// pixel-format code a FITS file can produce.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>

namespace kveldor {
namespace {

using test::SpustCli;

TEST(StatsTest, OneLinePerChannelWithDecimalsOnlyForFractions)
{
    test::DocasnaSlozka slozka;
    test::FitsFixture::Obraz(8, 2, 2).Data({7, 1, 5, 3}).Zapis(slozka / "sude.fits");
    test::FitsFixture::Obraz(16, 5, 1).Karta("BZERO", "32768")
        .Data(test::BigEndian<std::int16_t>({-32767, -32766, -32765, -32764, -32763}))
        .Zapis(slozka / "liche.fits");
    test::FitsFixture::Obraz(8, 2, 1, 3).Data({1, 3, 10, 20, 200, 100}).Zapis(slozka / "barva.fits");

    EXPECT_EQ(SpustCli({"stats", (slozka / "sude.fits").string()}).vystup, "R: 1 7 4\n");
    EXPECT_EQ(SpustCli({"stats", (slozka / "liche.fits").string()}).vystup, "R: 1 5 3\n");
    const auto barva = SpustCli({"stats", (slozka / "barva.fits").string()});
    EXPECT_EQ(barva.kod, 0);
    EXPECT_EQ(barva.vystup, "R: 1 3 2\nG: 10 20 15\nB: 100 200 150\n");

    test::ZapisSoubor(slozka / "text.fits", std::vector<std::uint8_t>(3000, 'x'));
    const auto poskozeny = SpustCli({"stats", (slozka / "text.fits").string()});
    EXPECT_EQ(poskozeny.kod, 1);
    EXPECT_EQ(poskozeny.vystup, "");
    EXPECT_EQ(SpustCli({"stats"}).kod, 2);
}

struct Fixture {
    const char* jmeno;
    int bitpix;
    std::uint32_t sirka, vyska, rovin;
    std::vector<std::pair<const char*, const char*>> karty;
};

template <typename T> std::vector<std::uint8_t> NahodnaData(std::size_t pocet, std::mt19937_64& gen)
{
    std::vector<T> v(pocet);
    for (T& x : v) {
        const std::uint64_t b = gen();
        if constexpr (std::is_floating_point_v<T>)
            x = static_cast<T>((double(b % 20001) - 5000.0) / 7.0);
        else
            x = static_cast<T>(b % 4 == 0 ? T(b >> 8) : T(b % 97)); // duplicates and the whole range
    }
    if constexpr (std::is_floating_point_v<T>) v[pocet / 2] = std::numeric_limits<T>::quiet_NaN();
    return test::BigEndian(v);
}

std::vector<std::uint8_t> DataFixture(const Fixture& f, std::mt19937_64& gen)
{
    const std::size_t n = std::size_t(f.sirka) * f.vyska * std::max(1u, f.rovin);
    switch (f.bitpix) {
    case 8: return NahodnaData<std::uint8_t>(n, gen);
    case 16: return NahodnaData<std::int16_t>(n, gen);
    case 32: return NahodnaData<std::int32_t>(n, gen);
    case 64: return NahodnaData<std::int64_t>(n, gen);
    case -32: return NahodnaData<float>(n, gen);
    default: return NahodnaData<double>(n, gen);
    }
}

// "X: a b c" lines keyed by channel letter.
std::map<char, std::vector<double>> Radky(std::istream& vstup, std::size_t pocet)
{
    std::map<char, std::vector<double>> radky;
    std::string kanal;
    for (std::size_t i = 0; i < pocet && vstup >> kanal; ++i) {
        double a, b, c;
        vstup >> a >> b >> c;
        radky[kanal[0]] = {a, b, c};
    }
    return radky;
}

TEST(StatsTest, AgreesWithNumpyOverAstropySamples)
{
    if (!test::PythonMa({"numpy", "astropy"})) GTEST_SKIP() << "numpy and astropy are not installed";
    test::DocasnaSlozka slozka;
    std::vector<std::string> soubory;
    for (const char* realny : {"fits/checksum.fits", "fits/checksum_false.fits", "fits/fixed-1890.fits",
                               "fits/blank.fits"})
        soubory.push_back(test::SdilenaData(realny).string());

    // Odd and even pixel counts; NaN among the floats; scaled integers.
    const std::vector<Fixture> fixtures{
        {"u8.fits", 8, 7, 5, 0, {}},
        {"s8.fits", 8, 6, 4, 0, {{"BZERO", "-128"}}},
        {"s16.fits", 16, 9, 3, 0, {}},
        {"u16rgb.fits", 16, 4, 3, 3, {{"BZERO", "32768"}}},
        {"s16rgb.fits", 16, 5, 2, 3, {}},
        {"s32.fits", 32, 5, 5, 0, {}},
        {"u32.fits", 32, 4, 4, 0, {{"BZERO", "2147483648"}}},
        {"u32rgb.fits", 32, 3, 3, 3, {{"BZERO", "2147483648"}}},
        {"f32.fits", -32, 6, 5, 0, {}},
        {"f32rgb.fits", -32, 3, 2, 3, {}},
        {"s16scaled.fits", 16, 7, 3, 0, {{"BSCALE", "0.5"}}},
        {"s64.fits", 64, 5, 3, 0, {}},
        {"u8offset.fits", 8, 4, 2, 0, {{"BZERO", "5"}}},
        {"f64.fits", -64, 3, 3, 0, {}},
    };
    std::mt19937_64 gen(42);
    for (const Fixture& f : fixtures) {
        test::FitsFixture fits = test::FitsFixture::Obraz(f.bitpix, f.sirka, f.vyska, f.rovin);
        for (auto [klic, hodnota] : f.karty) fits.Karta(klic, hodnota);
        fits.Data(DataFixture(f, gen)).Zapis(slozka / f.jmeno);
        soubory.push_back((slozka / f.jmeno).string());
    }

    std::string prikaz = test::Uvozovky(test::Python()) + " " + test::Uvozovky(test::SkriptTestu("stats_fits.py"));
    std::vector<std::size_t> kanalu;
    for (const std::string& s : soubory) {
        const auto info = SpustCli({"info", s});
        ASSERT_EQ(info.kod, 0) << s;
        const std::size_t k = info.vystup.find("code: ");
        const int kod = std::stoi(info.vystup.substr(k + 6));
        kanalu.push_back(kod == 1 || kod == 4 || kod == 6 || kod == 9 || kod == 11 ? 3 : 1);
        prikaz.append(" ").append(test::Uvozovky(s)).append(" ").append(std::to_string(kod));
    }
    const auto python = test::Spust(prikaz);
    ASSERT_EQ(python.kod, 0) << python.vystup;

    std::istringstream ocekavane(python.vystup);
    for (std::size_t i = 0; i < soubory.size(); ++i) {
        std::string cesta;
        ocekavane >> cesta;
        ASSERT_EQ(cesta, soubory[i]);
        const auto numpy = Radky(ocekavane, kanalu[i]);
        const auto stats = SpustCli({"stats", soubory[i]});
        ASSERT_EQ(stats.kod, 0) << soubory[i];
        std::istringstream vystup(stats.vystup);
        const auto nase = Radky(vystup, 3);
        ASSERT_EQ(nase.size(), numpy.size()) << soubory[i] << "\n" << stats.vystup;
        for (const auto& [kanal, hodnoty] : numpy)
            for (int j = 0; j < 3; ++j) {
                const double rozdil = std::abs(nase.at(kanal)[j] - hodnoty[j]);
                // The verb prints one decimal of a fractional value.
                EXPECT_LE(rozdil, 0.05 + 1e-9 * std::abs(hodnoty[j]))
                    << soubory[i] << " channel " << kanal << " value " << j << "\n" << stats.vystup;
            }
    }
}

} // namespace
} // namespace kveldor
