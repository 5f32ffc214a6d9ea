// kveldor-cli play: a SER video frame by frame, a folder as the slide show
// steps through it (SER skipped, unreadable files counted apart), and its
// usage errors.
#include "../formats/SerFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kveldor::test {
namespace {

// Each frame is 6 x 4 samples of 16 bits, so the data is 48 bytes per frame times the frame count.
void ZapisSer(const fs::path& cesta, std::int32_t snimku)
{
    SerFixture f;
    f.sirka = 6;
    f.vyska = 4;
    f.hloubka = 16;
    f.snimku = snimku;
    f.data = Rada(std::size_t(6) * 4 * 2 * snimku);
    ZapisSoubor(cesta, f.Bajty());
}

void ZapisFits(const fs::path& cesta)
{
    // A 5 x 3 frame of 16-bit samples with BZERO 32768: 30 bytes of data.
    FitsFixture::Obraz(16, 5, 3).Karta("BZERO", "32768").Data(Rada(5 * 3 * 2)).Zapis(cesta);
}

TEST(PlayCli, VideoAndFolder)
{
    const DocasnaSlozka slozka;
    ZapisSer(slozka / "v.ser", 7);
    const std::string video = (slozka / "v.ser").string();
    for (const std::vector<std::string>& argumenty :
         {std::vector<std::string>{"play", video},
          {"play", "--bayer", "RGGB", "--rotate", "90", "--levels", "100", "60000", video}}) {
        const VysledekProcesu v = SpustCli(argumenty);
        EXPECT_EQ(v.kod, 0) << argumenty.size();
        EXPECT_NE(v.vystup.find("frames: 7\n"), std::string::npos) << v.vystup;
        EXPECT_NE(v.vystup.find("frames per second: "), std::string::npos) << v.vystup;
    }

    // The slide show's order: a.fits, b.ser (skipped), c.fits, d.fits
    // (unreadable), e.fits.
    const fs::path folder = slozka / "folder";
    fs::create_directory(folder);
    ZapisFits(folder / "a.fits");
    ZapisSer(folder / "b.ser", 2);
    ZapisFits(folder / "c.fits");
    // Only 100 bytes, so d.fits cannot be read and is counted under failed.
    ZapisSoubor(folder / "d.fits", Rada(100));
    ZapisFits(folder / "e.fits");
    const VysledekProcesu v = SpustCli({"play", folder.string()});
    EXPECT_EQ(v.kod, 0);
    // a, c and e are played. b.ser is skipped without counting as played or failed.
    EXPECT_NE(v.vystup.find("files: 3\n"), std::string::npos) << v.vystup;
    EXPECT_NE(v.vystup.find("failed: 1\n"), std::string::npos) << v.vystup;
}

TEST(PlayCli, FailuresAndUsageErrors)
{
    const DocasnaSlozka slozka;
    ZapisFits(slozka / "a.fits");
    // 178 bytes is too short for a SER file, so playing it fails with code 1.
    ZapisSoubor(slozka / "kratky.ser", Rada(178));
    fs::create_directory(slozka / "jen_ser");
    ZapisSer(slozka / "jen_ser" / "v.ser", 2);
    fs::create_directory(slozka / "prazdna");
    struct Pripad {
        std::vector<std::string> argumenty;
        int kod;
    };
    const std::vector<Pripad> pripady{
        {{"play", (slozka / "kratky.ser").string()}, 1},
        {{"play", (slozka / "chybi.ser").string()}, 1},
        {{"play", (slozka / "prazdna").string()}, 1},
        {{"play", (slozka / "jen_ser").string()}, 1}, // the slide show would end on the SER; play skips it
        {{"play", (slozka / "a.fits").string()}, 2},
        {{"play", "--rotate", "90", slozka.cesta().string()}, 2},
        {{"play", "--rotate", "45", (slozka / "kratky.ser").string()}, 2},
        {{"play"}, 2},
    };
    for (const Pripad& p : pripady) EXPECT_EQ(SpustCli(p.argumenty).kod, p.kod) << p.argumenty.back();
}

} // namespace
} // namespace kveldor::test
