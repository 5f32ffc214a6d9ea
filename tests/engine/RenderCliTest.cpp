// kveldor-cli render, levels and time: sizes of what they write, orientation,
// usage errors, and that a failed write leaves nothing behind.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kveldor::test {
namespace {

struct Rozmery {
    std::uint32_t sirka = 0, vyska = 0;
    // The defaulted comparison lets EXPECT_EQ check width and height together.
    bool operator==(const Rozmery&) const = default;
};

// Width and height from a PNG's IHDR chunk, or from a JPEG's SOF0 marker.
Rozmery RozmeryObrazku(const fs::path& cesta)
{
    const std::vector<std::uint8_t> b = CtiSoubor(cesta);
    // Reads n bytes at offset i as a big-endian number, the byte order both PNG and JPEG headers
    // use.
    auto be = [&](std::size_t i, int n) {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 8 | b[i + k];
        return v;
    };
    // Byte 1 being 'P' marks a PNG. Width and height sit at offsets 16 and 20, after the 8-byte
    // signature and the chunk's length and type.
    if (b.size() > 24 && b[1] == 'P') return {be(16, 4), be(20, 4)};
    // Walks the JPEG segments from offset 2, skipping 2 plus each segment's length. SOF0 holds the
    // height at offset 5 and the width at offset 7, and the bound keeps those reads inside the
    // file. Returns 0 × 0 when no marker is found.
    for (std::size_t i = 2; i + 9 < b.size(); i += 2 + be(i + 2, 2))
        if (b[i] == 0xFF && b[i + 1] == 0xC0) return {be(i + 7, 2), be(i + 5, 2)};
    return {};
}

class RenderCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 7 × 5 16-bit FITS image whose bytes are i × 37 mod 256, stored with BZERO 32768.
        std::vector<std::uint8_t> data(7 * 5 * 2);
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
    // A 90-degree turn swaps the size to 5 × 7. A superpixel halves each side with truncation, so
    // 7 × 5 becomes 3 × 2. Rotating 180 and flipping keep 7 × 5.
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
    // The histogram picture is 255 × 100 whatever the image's size.
    EXPECT_EQ(RozmeryObrazku(slozka / "h.png"), (Rozmery{255, 100}));
}

TEST_F(RenderCli, UsageErrorsAndFailedWrites)
{
    const std::string out = (slozka / "x.png").string();
    // Every usage error must exit with 2: an unknown Bayer pattern, a non-quarter angle, --levels
    // together with --auto, a gamma of 12, a missing output, and a lower percentile above the
    // upper.
    for (const std::vector<std::string>& spatne : std::vector<std::vector<std::string>>{
             {"render", fits.string(), out, "--bayer", "RGBG"},
             {"render", fits.string(), out, "--rotate", "45"},
             {"render", fits.string(), out, "--levels", "1", "2", "--auto"},
             {"render", fits.string(), out, "--gamma", "12"},
             {"render", fits.string()},
             {"levels", fits.string(), "--auto", "50", "10"},
         })
        EXPECT_EQ(SpustCli(spatne).kod, 2) << spatne.back();
    // No usage error may leave an output file behind.
    EXPECT_FALSE(fs::exists(out));
    // Exit code 1 marks failures at run time: an unsupported extension, a missing output folder,
    // and a missing input file.
    EXPECT_EQ(SpustCli({"render", fits.string(), (slozka / "x.bmp").string()}).kod, 1);
    EXPECT_EQ(SpustCli({"render", fits.string(), (slozka / "chybi" / "x.png").string()}).kod, 1);
    EXPECT_EQ(SpustCli({"render", (slozka / "chybi.fits").string(), out}).kod, 1);
    EXPECT_FALSE(fs::exists(slozka / "x.bmp"));
}

TEST_F(RenderCli, LevelsAndTimePrintTheirLines)
{
    const VysledekProcesu urovne = SpustCli({"levels", fits.string()});
    ASSERT_EQ(urovne.kod, 0);
    // rfind from position 0 returns 0 only when the output starts with "lower: ".
    EXPECT_EQ(urovne.vystup.rfind("lower: ", 0), 0u) << urovne.vystup;
    EXPECT_NE(urovne.vystup.find("\nupper: "), std::string::npos);
    const VysledekProcesu casy = SpustCli({"time", fits.string()});
    ASSERT_EQ(casy.kod, 0);
    for (const char* faze : {"load: ", "histogram: ", "stretch: ", "mapping: ", "total: "})
        EXPECT_NE(casy.vystup.find(faze), std::string::npos) << faze;
}

} // namespace
} // namespace kveldor::test
