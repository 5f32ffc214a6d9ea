// kveldor-cli render, levels and time: sizes of what they write, orientation,
// usage errors, and that a failed write leaves nothing behind.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kveldor::test {
namespace {

struct Rozmery {
    std::uint32_t sirka = 0, vyska = 0;
    // A defaulted == lets EXPECT_EQ compare width and height together.
    bool operator==(const Rozmery&) const = default;
};

// Width and height from a PNG's IHDR chunk, or from a JPEG's SOF0 marker.
Rozmery RozmeryObrazku(const fs::path& cesta)
{
    const std::vector<std::uint8_t> b = CtiSoubor(cesta);
    // be reads n bytes from offset i as a big-endian number.
    auto be = [&](std::size_t i, int n) {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 8 | b[i + k];
        return v;
    };
    // The 'P' of the PNG signature's second byte picks PNG. IHDR stores the width at offset 16 and
    // the height at 20.
    if (b.size() > 24 && b[1] == 'P') return {be(16, 4), be(20, 4)};
    // This walks the JPEG segments from offset 2. Each step skips the 2-byte marker plus the
    // length at i+2, so a segment at 2 with length 16 leads to 20. SOF0 stores the height at i+5
    // and the width at i+7.
    for (std::size_t i = 2; i + 9 < b.size(); i += 2 + be(i + 2, 2))
        if (b[i] == 0xFF && b[i + 1] == 0xC0) return {be(i + 7, 2), be(i + 5, 2)};
    // Neither format found gives 0 x 0, which matches no expected size.
    return {};
}

class RenderCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> data(7 * 5 * 2);
        // The byte pattern i*37 mod 256 fills the 70 bytes of the 7 x 5 frame with varied values.
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37);
        FitsFixture::Obraz(16, 7, 5).Karta("BZERO", "32768").Data(data).Zapis(fits);
    }
    DocasnaSlozka slozka;
    fs::path fits = slozka / "a.fits";
};

TEST_F(RenderCli, OutputsHaveTheShapeTheOptionsAskFor)
{
    struct Pripad {
        std::vector<std::string> volby;
        const char* vystup;
        Rozmery rozmery;
    };
    // Rotating by 90 swaps 7 x 5 to 5 x 7. Superpixels halve each side rounding down, giving 3 x
    // 2. A .jpg or .jpeg name gives a JPEG, checked through its SOF0.
    const std::vector<Pripad> pripady{
        {{}, "a.png", {7, 5}},
        {{"--rotate", "90"}, "b.png", {5, 7}},
        {{"--rotate", "180", "--flip", "h", "--levels", "0", "65535"}, "c.jpg", {7, 5}},
        {{"--superpixel", "--bayer", "GRBG", "--auto", "0.5", "99.5"}, "d.png", {3, 2}},
        {{"--gamma", "2.2", "--invert", "--quality", "50"}, "e.jpeg", {7, 5}},
    };
    for (const Pripad& p : pripady) {
        std::vector<std::string> argumenty{"render", fits.string(), (slozka / p.vystup).string()};
        argumenty.insert(argumenty.end(), p.volby.begin(), p.volby.end());
        ASSERT_EQ(SpustCli(argumenty).kod, 0) << p.vystup;
        EXPECT_EQ(RozmeryObrazku(slozka / p.vystup), p.rozmery) << p.vystup;
    }
    ASSERT_EQ(SpustCli({"render", fits.string(), (slozka / "f.png").string(), "--histogram",
                        (slozka / "h.png").string()}).kod, 0);
    // The histogram picture is 255 x 100 whatever the frame's size.
    EXPECT_EQ(RozmeryObrazku(slozka / "h.png"), (Rozmery{255, 100}));
}

TEST_F(RenderCli, UsageErrorsAndFailedWrites)
{
    const std::string out = (slozka / "x.png").string();
    for (const std::vector<std::string>& spatne : std::vector<std::vector<std::string>>{
             {"render", fits.string(), out, "--bayer", "RGBG"},
             {"render", fits.string(), out, "--rotate", "45"},
             {"render", fits.string(), out, "--levels", "1", "2", "--auto"},
             {"render", fits.string(), out, "--gamma", "12"},
             {"render", fits.string()},
             {"levels", fits.string(), "--auto", "50", "10"},
         })
        EXPECT_EQ(SpustCli(spatne).kod, 2) << spatne.back();
    EXPECT_FALSE(fs::exists(out));
    // An unknown extension, a missing output folder and a missing input all end with code 1, and
    // the .bmp is not left behind.
    EXPECT_EQ(SpustCli({"render", fits.string(), (slozka / "x.bmp").string()}).kod, 1);
    EXPECT_EQ(SpustCli({"render", fits.string(), (slozka / "chybi" / "x.png").string()}).kod, 1);
    EXPECT_EQ(SpustCli({"render", (slozka / "chybi.fits").string(), out}).kod, 1);
    EXPECT_FALSE(fs::exists(slozka / "x.bmp"));
}

TEST_F(RenderCli, LevelsAndTimePrintTheirLines)
{
    const VysledekProcesu urovne = SpustCli({"levels", fits.string()});
    ASSERT_EQ(urovne.kod, 0);
    // The output starts with "lower: ", and the upper level follows on its own line.
    EXPECT_EQ(urovne.vystup.rfind("lower: ", 0), 0u) << urovne.vystup;
    EXPECT_NE(urovne.vystup.find("\nupper: "), std::string::npos);
    const VysledekProcesu casy = SpustCli({"time", fits.string()});
    ASSERT_EQ(casy.kod, 0);
    for (const char* faze : {"load: ", "histogram: ", "stretch: ", "mapping: ", "total: "})
        EXPECT_NE(casy.vystup.find(faze), std::string::npos) << faze;
}

// The same sky stored four ways (signed 16-bit as plate scans hold it,
// unsigned with BZERO, scaled integers, floats): `levels` speaks the file's
// own values, so all four put the upper level where the unsigned frame does
// (16-bit exactly, the 32-bit scale's classes within a few of its coarser
// bins). The lower one is found on the stored samples' scale below the
// darkest sample, so only that bound holds for every storage. Those values
// given back to `render --levels` draw what `render --auto` draws.
TEST_F(RenderCli, LevelsInTheFilesOwnValues)
{
    constexpr std::uint32_t w = 40, h = 30;
    std::vector<std::int32_t> hodnoty(w * h);
    // Values run from 2989 at i = 0 up to at most 2989 + 2 * 8573 = 20135, and all of them are
    // odd. That fits signed 16 bits as it is, and it is exact through BSCALE 2 with BZERO 1.
    for (std::size_t i = 0; i < hodnoty.size(); ++i) hodnoty[i] = 2989 + 2 * std::int32_t(i * 7919 % 8574);
    struct Pripad {
        const char* jmeno;
        int bitpix;
        std::vector<std::pair<const char*, const char*>> karty;
        double tolerance;
    };
    // The unsigned and signed 16-bit files must match the reference exactly. The scaled and float
    // files may differ by 4.
    const std::vector<Pripad> pripady{{"u16.fits", 16, {{"BZERO", "32768"}}, 0},
                                      {"s16.fits", 16, {}, 0},
                                      {"scaled.fits", 16, {{"BSCALE", "2"}, {"BZERO", "1"}}, 4},
                                      {"f32.fits", -32, {}, 4}};
    std::pair<double, double> vzor{};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jmeno);
        std::vector<std::uint8_t> data;
        if (p.bitpix == -32) {
            data = BigEndian(std::vector<float>(hodnoty.begin(), hodnoty.end()));
        } else {
            // bzero comes from the last card and bscale from the first when there are two. For the
            // scaled file, 2989 is stored as (2989 - 1) / 2 = 1494; for the unsigned file, as 2989
            // - 32768.
            const double bzero = p.karty.empty() ? 0 : std::stod(p.karty.back().second);
            const double bscale = p.karty.size() == 2 ? std::stod(p.karty.front().second) : 1;
            std::vector<std::int16_t> ulozene;
            for (std::int32_t v : hodnoty) ulozene.push_back(std::int16_t((v - bzero) / bscale));
            data = BigEndian(ulozene);
        }
        FitsFixture fixture = FitsFixture::Obraz(p.bitpix, w, h);
        for (auto [klic, hodnota] : p.karty) fixture.Karta(klic, hodnota);
        const fs::path cesta = slozka / p.jmeno;
        fixture.Data(data).Zapis(cesta);

        const VysledekProcesu vystup = SpustCli({"levels", cesta.string(), "--auto", "1", "99"});
        ASSERT_EQ(vystup.kod, 0);
        std::pair<double, double> urovne;
        ASSERT_EQ(std::sscanf(vystup.vystup.c_str(), "lower: %lf\nupper: %lf", &urovne.first, &urovne.second), 2)
            << vystup.vystup;
        // vzor stays the zero pair until the first exact case, u16.fits, sets it, so the later
        // cases are compared against that file's levels.
        if (p.tolerance == 0 && vzor == std::pair<double, double>{}) vzor = urovne;
        EXPECT_NEAR(urovne.second, vzor.second, p.tolerance);
        // The lower level must lie at or below the darkest sample, 2989, for every storage.
        EXPECT_LE(urovne.first, 2989) << "the darkest sample";
        EXPECT_LT(urovne.first, urovne.second);

        // The numbers are cut from the text, after the 7 characters of "lower: " and "upper: ".
        // This passes them to render exactly as printed.
        const std::string l = vystup.vystup.substr(7, vystup.vystup.find('\n') - 7);
        const std::string u = vystup.vystup.substr(vystup.vystup.find("upper: ") + 7);
        ASSERT_EQ(SpustCli({"render", cesta.string(), (slozka / "auto.png").string(), "--auto", "1", "99"}).kod, 0);
        ASSERT_EQ(SpustCli({"render", cesta.string(), (slozka / "dane.png").string(), "--levels", l,
                            u.substr(0, u.find('\n'))})
                      .kod,
                  0);
        // Rendering with the printed levels must give the same PNG bytes as --auto with the same
        // percentiles.
        EXPECT_EQ(CtiSoubor(slozka / "auto.png"), CtiSoubor(slozka / "dane.png"));
    }
}

} // namespace
} // namespace kveldor::test
