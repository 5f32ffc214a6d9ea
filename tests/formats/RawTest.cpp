/*
 * Checks the LibRaw-backed RAW loader. NactiRaw is called directly in preview and decoded modes,
 * with a ZaznamPrubehu recording progress and with a header table and orientation byte filled from
 * EXIF. NactiSoubor and the CLI, run through test::SpustCli or test::Spust, cover whole-file
 * loading, truncated and non-image inputs and a missing library. Each Raw fixture test depends on
 * KnihovnaRaw() through SetUp. The last suite is a plain TEST, so it runs without LibRaw and
 * points KVELDOR_LIBRAW at libraries that cannot serve.
 */
#include "SerFixture.h"
#include "TestSupport.h"

#include "formats/NacteniSouboru.h"
#include "formats/NactiRaw.h"
#include "formats/knihovna_raw.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::SdilenaData;

std::string Hodnota(const TabulkaHlavicky& tabulka, const std::string& klic)
{
    for (const RadekTabulky& r : tabulka)
        if (r.Klic == klic) return r.Hodnota;
    return "<none>";
}

// Keeps every percentage NactiRaw reports, in call order, so a test can compare the whole
// sequence.
struct ZaznamPrubehu : UkazatelPrubehu {
    std::vector<int> pozice;
    void NastavPozici(int procent) override { pozice.push_back(procent); }
};

class Raw : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each Raw test; the message names the shared library the check looks for.
        KVELDOR_VYZADUJ_ORAKULUM(KnihovnaRaw(), "LibRaw (libraw_r.so.20) not installed");
    }
};

TEST_F(Raw, KnihovnaHlasiVerzi)
{
    // rfind with start 0 can only match at position 0, which makes this a prefix test: the version
    // text must begin with 0.20.
    EXPECT_EQ(VerzeLibRaw().rfind("0.20", 0), 0u) << VerzeLibRaw();
    // The number is taken as major<<16 | minor<<8 | patch, so 0.20.2 is 0x001402 and the shift
    // leaves 20.
    EXPECT_EQ(CisloVerzeLibRaw() >> 8, 20);
}

TEST_F(Raw, NahledPanasonicuSExif)
{
    TVysledekNacteni vysledek;
    TabulkaHlavicky tabulka;
    std::uint8_t orientace = 0;
    ZaznamPrubehu prubeh;
    // true asks for the embedded preview; the progress sink, table and orientation pointers are
    // all given, so EXIF is read.
    NactiRaw(vysledek, SdilenaData("raw/Panasonic.rw2").string(), true, &prubeh, &tabulka, &orientace);
    ASSERT_EQ(vysledek.Stav, kNacteno) << vysledek.Chyba;
    EXPECT_EQ(vysledek.TypDat, kRawNahled);
    EXPECT_EQ(vysledek.TridaDat, 0);
    // The preview is 8 × 8 with three one-byte samples per pixel: 8 × 8 × 3 = 192 elements and as
    // many bytes.
    EXPECT_EQ(vysledek.Sirka, 8u);
    EXPECT_EQ(vysledek.Vyska, 8u);
    EXPECT_EQ(vysledek.PocetPrvku, 192u);
    EXPECT_EQ(vysledek.Data.size(), 192u);
    // The preview path reports exactly these four steps and stops at 60; the decoded path in the
    // next test ends at 80.
    EXPECT_EQ(prubeh.pozice, (std::vector<int>{10, 20, 40, 60}));
    EXPECT_EQ(Hodnota(tabulka, "ExposureTime"), "1/250 s");
    EXPECT_EQ(Hodnota(tabulka, "Model"), "DMC-LX3");
    EXPECT_EQ(orientace, 1);

    // Without a header table no EXIF is read.
    TVysledekNacteni bezTabulky;
    std::uint8_t nedotcena = 0;
    // The orientation pointer is still passed, and its untouched 0 shows orientation arrives only
    // with the EXIF table; a null progress sink must be accepted too.
    NactiRaw(bezTabulky, SdilenaData("raw/Panasonic.rw2").string(), true, nullptr, nullptr, &nedotcena);
    EXPECT_EQ(bezTabulky.Stav, kNacteno);
    EXPECT_EQ(nedotcena, 0);
}

// A DNG without an embedded preview is valid: the preview mode decodes it
// (and says so), sample for sample as the decoded mode does. The header
// table holds this file's rows only: none, whatever it held before.
TEST_F(Raw, ColorchartBezNahleduAleDekodovany)
{
    const std::string dng = SdilenaData("raw/colorchart.dng").string();
    NactenySoubor dekodovany;
    // The decoded mode, loaded through NactiSoubor, is the reference for both passes of the loop.
    NactiSoubor(dng, {.nahledRaw = false}, dekodovany);
    ASSERT_EQ(dekodovany.obraz.Stav, kNacteno) << dekodovany.obraz.Chyba;
    for (const bool nahledRaw : {false, true}) {
        TVysledekNacteni obraz;
        // Rows left from another file prove that NactiRaw clears the table before adding this
        // file's rows.
        TabulkaHlavicky tabulka{{"NAXIS1", "4"}, {"BAYERPAT", "RGGB"}}; // a FITS file's, shown before
        std::uint8_t orientace = 0;
        ZaznamPrubehu prubeh;
        NactiRaw(obraz, dng, nahledRaw, &prubeh, &tabulka, &orientace);
        ASSERT_EQ(obraz.Stav, kNacteno) << obraz.Chyba;
        // BezNahledu is set only when a preview was asked for, so here it equals the mode flag.
        EXPECT_EQ(obraz.BezNahledu, nahledRaw);
        EXPECT_EQ(obraz.TypDat, kRawDekodovany);
        EXPECT_EQ(obraz.TridaDat, 1);
        EXPECT_EQ(obraz.PocetPrvku, 3ull * obraz.Sirka * obraz.Vyska);
        ASSERT_EQ(obraz.Data.size(), dekodovany.obraz.Data.size());
        // A byte-for-byte match shows the preview fallback yields exactly the decoded samples.
        EXPECT_EQ(std::memcmp(obraz.Data.data(), dekodovany.obraz.Data.data(), obraz.Data.size()), 0);
        EXPECT_EQ(prubeh.pozice.back(), 80);
        EXPECT_TRUE(tabulka.empty());
        EXPECT_EQ(orientace, 0);
    }
}

// The decoded samples equal what LibRaw's own dcraw_emu writes with 16 bits,
// no auto-brightness and the camera's raw colour.
TEST_F(Raw, DekodovanyShodnySDcrawEmu)
{
    KVELDOR_VYZADUJ_ORAKULUM(test::MaProgram("dcraw_emu"), "dcraw_emu not installed");
    // A temporary copy makes dcraw_emu write colorchart.dng.ppm beside it, away from the shared
    // data.
    test::DocasnaSlozka slozka;
    const auto dng = slozka / "colorchart.dng";
    test::ZapisSoubor(dng, test::CtiSoubor(SdilenaData("raw/colorchart.dng")));
    ASSERT_EQ(test::Spust("dcraw_emu -6 -W -o 0 " + test::Uvozovky(dng.string()) + " 2>&1").kod, 0);
    const std::vector<std::uint8_t> ppm = test::CtiSoubor(slozka / "colorchart.dng.ppm");

    NactenySoubor soubor;
    NactiSoubor(dng.string(), {.nahledRaw = false}, soubor);
    ASSERT_EQ(soubor.obraz.Stav, kNacteno);
    // The expected binary PPM header uses our width and height and maxval 65535 for two-byte
    // samples; a 4 × 3 image would give "P6\n4 3\n65535\n".
    const std::string hlavicka = "P6\n" + std::to_string(soubor.obraz.Sirka) + " " +
                                 std::to_string(soubor.obraz.Vyska) + "\n65535\n";
    ASSERT_GE(ppm.size(), hlavicka.size());
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<std::ptrdiff_t>(hlavicka.size())), hlavicka);
    // After the header the PPM must hold exactly as many bytes as our image, two per sample.
    ASSERT_EQ(ppm.size() - hlavicka.size(), soubor.obraz.Data.size());
    const std::uint8_t* nase = soubor.obraz.Data.data();
    std::size_t rozdilnych = 0;
    for (std::size_t i = 0; i < soubor.obraz.PocetPrvku; ++i) {
        // PPM holds big-endian samples, the image native ones.
        const std::uint16_t jejich = std::uint16_t(ppm[hlavicka.size() + 2 * i] << 8 | ppm[hlavicka.size() + 2 * i + 1]);
        // Our buffer is little-endian: bytes 0x34 0x12 give 0x1234, the value the PPM stores as
        // 0x12 0x34.
        const std::uint16_t nas = std::uint16_t(nase[2 * i] | nase[2 * i + 1] << 8);
        // Mismatches are counted rather than asserted one by one, so a failure reports how many
        // samples differ.
        rozdilnych += jejich != nas;
    }
    EXPECT_EQ(rozdilnych, 0u);
}

// Camera files cut down to their headers: status 1 or the preview LibRaw
// finds, never a crash; a decoded image LibRaw reports damaged is refused.
TEST_F(Raw, ZkraceneSoubory)
{
    for (const char* jmeno : {"CanonRaw.cr2", "CanonRaw.crw", "DNG.dng", "KyoceraRaw.raw", "Minolta.mrw", "Nikon.nef",
                              "Panasonic.rw2", "Sigma.x3f"}) {
        for (bool nahled : {true, false}) {
            SCOPED_TRACE(std::string(jmeno) + (nahled ? " preview" : " decoded"));
            NactenySoubor soubor;
            NactiSoubor(SdilenaData(std::string("raw/") + jmeno).string(), {.nahledRaw = nahled}, soubor);
            // No status other than loaded or damaged is allowed.
            ASSERT_TRUE(soubor.obraz.Stav == kNacteno || soubor.obraz.Stav == kPoskozeny);
            if (soubor.obraz.Stav == kPoskozeny) {
                EXPECT_TRUE(soubor.obraz.Data.empty());
                EXPECT_TRUE(soubor.tabulka.empty());
                continue;
            }
            // A loaded image's buffer must be its element count times the sample width of its data
            // type.
            EXPECT_EQ(soubor.obraz.Data.size(), soubor.obraz.PocetPrvku * BajtuNaVzorek(soubor.obraz.TypDat));
            if (nahled) {
                // Only Panasonic.rw2 may load in preview mode; any other truncated file that loads
                // there fails this check.
                EXPECT_STREQ(jmeno, "Panasonic.rw2");
            }
        }
    }
    NactenySoubor nikon;
    NactiSoubor(SdilenaData("raw/Nikon.nef").string(), {.nahledRaw = false}, nikon);
    EXPECT_EQ(nikon.obraz.Stav, kPoskozeny);
    // Decoded on its own, the truncated NEF must be refused with "corrupted" in its reason.
    EXPECT_NE(nikon.obraz.Chyba.find("corrupted"), std::string::npos) << nikon.obraz.Chyba;
}

// PhaseOne files cut short, on which LibRaw's parser loops for minutes: the
// two found by mutation and more cut points of the first, each through
// `info` (preview and decoded) and `render`. Each ends in status 1 with our
// reason, which shows LibRaw never parsed it; the time is bounded loosely.
TEST_F(Raw, UriznutyPhaseOneKonciHnedStavem1)
{
    struct Pripad {
        const char* soubor;
        std::size_t delka; // 0: the whole file
    };
    // The first file is also cut at 20, 1000, 1640 and 2200 bytes.
    const Pripad pripady[] = {{"hang_phaseone_0.iiq", 0}, {"hang_phaseone_1.iiq", 0}, {"hang_phaseone_0.iiq", 20},
                              {"hang_phaseone_0.iiq", 1000}, {"hang_phaseone_0.iiq", 1640}, {"hang_phaseone_0.iiq", 2200}};
    test::DocasnaSlozka slozka;
    for (const Pripad& p : pripady) {
        auto bajty = test::CtiSoubor(SdilenaData(std::string("damaged/") + p.soubor));
        if (p.delka) bajty.resize(p.delka);
        // The name carries the byte count, so each cut length gets its own copy.
        const fs::path soubor = slozka / ("cut" + std::to_string(bajty.size()) + ".iiq");
        test::ZapisSoubor(soubor, bajty);
        const std::vector<std::vector<std::string>> prikazy{{"info", soubor.string()},
                                                            {"info", soubor.string(), "--raw-decoded"},
                                                            {"render", soubor.string(), (slozka / "r.png").string()}};
        for (const auto& prikaz : prikazy) {
            SCOPED_TRACE(std::string(p.soubor) + " cut at " + std::to_string(bajty.size()) + ", " + prikaz[0] +
                         (prikaz.size() > 2 ? " " + prikaz[2] : ""));
            const auto zacatek = std::chrono::steady_clock::now();
            const auto v = test::SpustCli(prikaz);
            // The bound covers the whole CLI run: two seconds, against the minutes the parser can
            // loop.
            EXPECT_LT(std::chrono::steady_clock::now() - zacatek, std::chrono::seconds(2));
            EXPECT_EQ(v.kod, 1) << v.vystup;
            // render is checked by its exit code only; info must also print status 1 and the
            // PhaseOne reason.
            if (prikaz[0] == "info") {
                EXPECT_NE(v.vystup.find("status: 1\n"), std::string::npos) << v.vystup;
                EXPECT_NE(v.vystup.find("the file is cut short: its PhaseOne directory reaches past its end"),
                          std::string::npos) << v.vystup;
            }
        }
    }
}

TEST_F(Raw, NeobrazovySouborSPriponouRaw)
{
    test::DocasnaSlozka slozka;
    // 5000 bytes of 'x' and an empty file, both given RAW extensions.
    test::ZapisSoubor(slozka / "text.NEF", std::vector<std::uint8_t>(5000, 'x'));
    test::ZapisSoubor(slozka / "prazdny.cr2", {});
    for (const char* jmeno : {"text.NEF", "prazdny.cr2"}) {
        for (bool nahled : {true, false}) {
            NactenySoubor soubor;
            NactiSoubor((slozka / jmeno).string(), {.nahledRaw = nahled}, soubor);
            EXPECT_EQ(soubor.obraz.Stav, kPoskozeny) << jmeno;
        }
    }
}

// Without LibRaw every RAW file ends with status 2, while SER files load.
TEST(RawBezKnihovny, Stav2ASerFunguje)
{
    test::DocasnaSlozka slozka;
    test::SerFixture ser{.sirka = 1, .vyska = 1, .data = {9}};
    test::ZapisSoubor(slozka / "a.ser", ser.Bajty());
    const std::string cli = test::Uvozovky(KVELDOR_CLI);
    // A missing file, and a library that is no LibRaw.
    for (const char* knihovna : {"/nonexistent", "libexif.so.12"}) {
        // The variable precedes the command in the shell line, so only that CLI process sees it.
        const std::string prostredi = std::string("KVELDOR_LIBRAW=") + knihovna + " ";
        const auto raw = test::Spust(prostredi + cli + " info " +
                                     test::Uvozovky(SdilenaData("raw/Panasonic.rw2").string()) + " 2>/dev/null");
        EXPECT_EQ(raw.kod, 1);
        // Exit code 1, and stdout must start with status 2 and the missing-library message.
        EXPECT_EQ(raw.vystup.rfind("status: 2\nmessage: Library LibRAW not found\n", 0), 0u) << raw.vystup;
        // Under the same environment the SER file still loads with exit code 0 and status 0.
        const auto serInfo = test::Spust(prostredi + cli + " info " + test::Uvozovky((slozka / "a.ser").string()));
        EXPECT_EQ(serInfo.kod, 0);
        EXPECT_EQ(serInfo.vystup.rfind("status: 0\n", 0), 0u);
    }
}

} // namespace
} // namespace kveldor
