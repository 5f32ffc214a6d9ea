/*
 * Checks the SER reader TSERsoubor and its use through NactiSoubor and the CLI, on files built by
 * SerFixture. Otevri returns the number of frames present, counting a partly stored last one, or 0
 * for a refused header; CtiSnimek then reads a frame by zero-based index into the caller's buffer.
 * NactiSoubor and the CLI pick frames by one-based number and turn refusals and thrown errors into
 * the damaged status. Parameterized suites map ColorID and depth to data codes and frame sizes and
 * list headers that must be refused; the last test compares every frame with ffmpeg.
 */
#include "SerFixture.h"
#include "TestSupport.h"

#include "formats/NacteniSouboru.h"
#include "formats/SER_format.h"

#include <gtest/gtest.h>

#include <system_error>

namespace kveldor {
namespace {

using test::Rada;
using test::SerFixture;

// One ColorID and depth pair, with the data code and frame size in bytes it must yield.
struct PripadFormatu {
    std::int32_t colorId;
    std::int32_t hloubka;
    std::uint32_t kod;
    std::int64_t velikostSnimku; // of a 3 × 2 frame
};

class SerFormat : public testing::TestWithParam<PripadFormatu> {};

TEST_P(SerFormat, KodAVelikostSnimku)
{
    const PripadFormatu p = GetParam();
    test::DocasnaSlozka slozka;
    // The data is exactly one 3 × 2 frame long, so Otevri finds one frame.
    SerFixture f{.colorId = p.colorId, .hloubka = p.hloubka, .sirka = 3, .vyska = 2, .data = {}};
    f.data = Rada(static_cast<std::size_t>(p.velikostSnimku));
    test::ZapisSoubor(slozka / "a.ser", f.Bajty());

    TSERsoubor ser;
    ASSERT_EQ(ser.Otevri((slozka / "a.ser").string()), 1);
    EXPECT_EQ(ser.TypDat, p.kod);
    EXPECT_EQ(ser.VelikostSnimku, p.velikostSnimku);
    EXPECT_EQ(ser.PixeluNaSnimek, 6);
    // The buffer that the code implies holds the frame exactly.
    EXPECT_EQ(BajtuNaPixel(ser.TypDat) * 6u, static_cast<std::uint64_t>(ser.VelikostSnimku));
}

// Depths above 8 take two bytes per sample, so 12-bit mono is 12 bytes like 16-bit; ColorIDs 100
// and 101 triple the size: 6 × 3 × 2 = 36 and 6 × 3 = 18.
INSTANTIATE_TEST_SUITE_P(
    ColorId, SerFormat,
    testing::Values(PripadFormatu{0, 8, kU8Sedy, 6}, PripadFormatu{0, 16, kU16Sedy, 12},
                    PripadFormatu{0, 12, kU16Sedy, 12}, PripadFormatu{8, 8, kU8Sedy, 6},
                    PripadFormatu{19, 16, kU16Sedy, 12}, PripadFormatu{100, 16, kU16Barva, 36},
                    PripadFormatu{101, 8, kU8Barva, 18}, PripadFormatu{50, 8, kU8Sedy, 6},
                    // An unnamed ColorID with two-byte samples is mono 16-bit, not a
                    // one-byte code whose buffer the frame would overrun.
                    PripadFormatu{50, 16, kU16Sedy, 12}));

struct PripadOdmitnuti {
    const char* popis;
    SerFixture fixture;
};

class SerOdmitnuti : public testing::TestWithParam<PripadOdmitnuti> {};

TEST_P(SerOdmitnuti, NulaSnimkuAStav1)
{
    test::DocasnaSlozka slozka;
    const auto cesta = slozka / "a.ser";
    test::ZapisSoubor(cesta, GetParam().fixture.Bajty());
    TSERsoubor ser;
    EXPECT_EQ(ser.Otevri(cesta.string()), 0);
    // 0x5a is a sentinel: CtiSnimek must fail without writing to the buffer.
    std::uint8_t bajt = 0x5a;
    EXPECT_FALSE(ser.CtiSnimek(0, &bajt));
    EXPECT_EQ(bajt, 0x5a);

    NactenySoubor soubor;
    NactiSoubor(cesta.string(), {}, soubor);
    // Through NactiSoubor the same file is damaged, with no header rows and no elements.
    EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);
    EXPECT_TRUE(soubor.tabulka.empty());
    EXPECT_EQ(soubor.obraz.PocetPrvku, 0u);
}

// The dimension cases exceed 65535; for the overflow case (2^31 − 1)² × 6 bytes is about 2.8 ×
// 10^19, above 2^64 ≈ 1.8 × 10^19.
INSTANTIATE_TEST_SUITE_P(
    Hlavicka, SerOdmitnuti,
    testing::Values(PripadOdmitnuti{"FrameCount0", {.snimku = 0, .data = Rada(4)}},
                    PripadOdmitnuti{"FrameCountZaporny", {.snimku = -3, .data = Rada(4)}},
                    PripadOdmitnuti{"ColorId102", {.colorId = 102, .data = Rada(4)}},
                    PripadOdmitnuti{"ColorIdZaporny", {.colorId = -1, .data = Rada(4)}},
                    PripadOdmitnuti{"SirkaZaporna", {.sirka = -2, .data = Rada(4)}},
                    PripadOdmitnuti{"SirkaNad65535", {.sirka = 65536, .vyska = 1, .data = Rada(4)}},
                    PripadOdmitnuti{"VyskaNad65535", {.sirka = 1, .vyska = 70000, .data = Rada(4)}},
                    // 65535 × 65535 RGB 16-bit frames announced by a few bytes:
                    // nothing may be allocated for them.
                    PripadOdmitnuti{"ObriSnimekVMalemSouboru",
                                    {.colorId = 100, .hloubka = 16, .sirka = 65535, .vyska = 65535,
                                     .snimku = 2147483647, .data = Rada(64)}},
                    // The frame size of the largest signed dimensions does not
                    // fit 64 bits: refused before it is computed.
                    PripadOdmitnuti{"RozmeryPreteceVelikostSnimku",
                                    {.colorId = 101, .hloubka = 16, .sirka = 2147483647, .vyska = 2147483647,
                                     .data = Rada(64)}},
                    PripadOdmitnuti{"JenHlavicka", {.data = {}}}),
    [](const auto& info) { return std::string(info.param.popis); });

TEST(Ser, Hranice178A179Bajtu)
{
    test::DocasnaSlozka slozka;
    // One 1 × 1 8-bit frame: 178 header bytes plus 1 make 179.
    SerFixture f{.sirka = 1, .vyska = 1, .data = {0x2a}};
    ASSERT_EQ(f.Bajty().size(), 179u);
    test::ZapisSoubor(slozka / "a.ser", f.Bajty());
    TSERsoubor ser;
    ASSERT_EQ(ser.Otevri((slozka / "a.ser").string()), 1);
    std::uint8_t bajt = 0;
    EXPECT_TRUE(ser.CtiSnimek(0, &bajt));
    EXPECT_EQ(bajt, 0x2a);
    // 178 bytes are only a header, whatever it says.
    f.data.clear();
    test::ZapisSoubor(slozka / "b.ser", f.Bajty());
    EXPECT_EQ(ser.Otevri((slozka / "b.ser").string()), 0);
}

TEST(Ser, SnimkyOdPoziceAZkracenyPosledni)
{
    test::DocasnaSlozka slozka;
    // Five frames announced, two whole ones and 3 bytes of the third present.
    SerFixture f{.hloubka = 16, .sirka = 2, .vyska = 2, .snimku = 5, .data = Rada(8 + 8 + 3)};
    test::ZapisSoubor(slozka / "a.ser", f.Bajty());
    TSERsoubor ser;
    // A 2 × 2 16-bit frame is 8 bytes, so 19 bytes give two whole frames and a partial third,
    // which is counted: 3.
    ASSERT_EQ(ser.Otevri((slozka / "a.ser").string()), 3);
    // PoziceSnimku is zero-based: frame 2 starts after two frames, at 178 + 2 × 8.
    EXPECT_EQ(ser.PoziceSnimku(2), 178u + 16);

    std::vector<std::uint8_t> snimek(8, 0xee);
    ASSERT_TRUE(ser.CtiSnimek(1, snimek.data()));
    // Index 1 is the second frame, data bytes 9 to 16.
    EXPECT_EQ(snimek, Rada(8, 9));
    ASSERT_TRUE(ser.CtiSnimek(2, snimek.data()));
    // The partial frame keeps its 3 stored bytes, and the rest of the buffer is zeroed.
    EXPECT_EQ(snimek, (std::vector<std::uint8_t>{17, 18, 19, 0, 0, 0, 0, 0}));
    // Past the last frame: false and the buffer untouched.
    snimek.assign(8, 0xee);
    EXPECT_FALSE(ser.CtiSnimek(3, snimek.data()));
    EXPECT_EQ(snimek, std::vector<std::uint8_t>(8, 0xee));
    ser.Zavri();
    // After Zavri no frame can be read.
    EXPECT_FALSE(ser.CtiSnimek(0, snimek.data()));
}

TEST(Ser, SlozkaSPriponouSerVyhodiChybu)
{
    test::DocasnaSlozka slozka;
    std::filesystem::create_directory(slozka / "video.ser");
    TSERsoubor ser;
    // Opening a directory throws std::system_error; NactiSoubor must not let it escape and reports
    // the file as damaged.
    EXPECT_THROW(ser.Otevri((slozka / "video.ser").string()), std::system_error);
    NactenySoubor soubor;
    NactiSoubor((slozka / "video.ser").string(), {}, soubor);
    EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);
}

TEST(Ser, NacteniSouboruVybranySnimekAHlavicka)
{
    test::DocasnaSlozka slozka;
    // BGR 8-bit at 2 × 1 is 6 bytes per frame, so Rada(12) holds two frames.
    SerFixture f{.colorId = 101, .hloubka = 8, .sirka = 2, .vyska = 1, .snimku = 2, .littleEndian = 1,
                 .data = Rada(12)};
    test::ZapisSoubor(slozka / "bgr.SER", f.Bajty());

    NactenySoubor soubor;
    // snimek is one-based: 2 picks the second frame, data bytes 7 to 12.
    NactiSoubor((slozka / "bgr.SER").string(), {.jazyk = Jazyk::Cestina, .snimek = 2}, soubor);
    ASSERT_EQ(soubor.obraz.Stav, kNacteno);
    EXPECT_EQ(soubor.druh, kDruhSer);
    EXPECT_EQ(soubor.pocetSnimku, 2u);
    EXPECT_EQ(soubor.obraz.TypDat, kU8Barva);
    EXPECT_EQ(soubor.obraz.TridaDat, 0);
    // PocetPrvku counts the 2 pixels, not the 6 samples.
    EXPECT_EQ(soubor.obraz.PocetPrvku, 2u);
    // BGR samples stay in stored order.
    EXPECT_EQ(std::vector<std::uint8_t>(soubor.obraz.Data.data(), soubor.obraz.Data.data() + 6), Rada(6, 7));

    // The rows follow header order with Czech labels for Jazyk::Cestina; both times appear as
    // their raw integers.
    const TabulkaHlavicky ocekavana{
        {"Záznamový program", "LUCAM-RECORDER"}, {"SER ID", "7"},
        {"Formát dat", "101"},                   {"Endian", "1"},
        {"Šířka", "2"},                          {"Výška", "1"},
        {"Barevná hloubka", "8"},                {"Počet snímků", "2"},
        {"Pozorovatel", "Observer Name"},        {"Záznamové zařízení", "ZWO ASI462MC"},
        {"Dalekohled / objektiv", "C8 / 2000 mm"}, {"Počáteční čas snímání", "638000000000000000"},
        {"Počáteční čas snímání (UTC)", "-5"}};
    ASSERT_EQ(soubor.tabulka.size(), ocekavana.size());
    for (std::size_t i = 0; i < ocekavana.size(); ++i) {
        EXPECT_EQ(soubor.tabulka[i].Klic, ocekavana[i].Klic);
        EXPECT_EQ(soubor.tabulka[i].Hodnota, ocekavana[i].Hodnota);
    }

    // Frame 3 of a two-frame file is refused as damaged.
    NactiSoubor((slozka / "bgr.SER").string(), {.snimek = 3}, soubor);
    EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);
}

TEST(Ser, CliInfoAnglickyASnimky)
{
    test::DocasnaSlozka slozka;
    // ColorID 8 at 12 bits: 2 × 2 × 2 = 8 bytes per frame, and 24 bytes make three frames.
    SerFixture f{.colorId = 8, .hloubka = 12, .sirka = 2, .vyska = 2, .snimku = 3, .data = Rada(24)};
    test::ZapisSoubor(slozka / "bayer.ser", f.Bajty());
    const auto v = test::SpustCli({"info", (slozka / "bayer.ser").string(), "--frame", "3"});
    EXPECT_EQ(v.kod, 0);
    // Without a language option the labels are English, and these lines must appear in exactly
    // this order.
    EXPECT_NE(v.vystup.find("status: 0\nmessage: \nkind: SER\ncode: 3\nclass: 1\nwidth: 2\nheight: 2\nvalue: 1 0\nframes: 3\n"
                            "bayer: RGGB (ColorID 8)\ncard: Capture program = LUCAM-RECORDER\ncard: SER ID = 7\n"),
              std::string::npos)
        << v.vystup;
    EXPECT_NE(v.vystup.find("card: Time (UTC) = -5\n"), std::string::npos);
    ASSERT_EQ(test::SpustCli({"dump", (slozka / "bayer.ser").string(), (slozka / "f3.bin").string(), "--frame", "3"}).kod,
              0);
    // Frame 3 is the last 8 bytes, values 17 to 24.
    EXPECT_EQ(test::CtiSoubor(slozka / "f3.bin"), Rada(8, 17));
}

// Every frame that ffmpeg's SER demuxer decodes equals our frame. ffmpeg
// follows the LittleEndian field, which this fixture sets to the order its
// samples are in; we take every file as little-endian.
TEST(Ser, SnimkyShodneSFfmpeg)
{
    KVELDOR_VYZADUJ_ORAKULUM(test::MaProgram("ffmpeg"), "ffmpeg not installed");
    test::DocasnaSlozka slozka;
    constexpr int kSirka = 5, kVyska = 3, kSnimku = 4;
    SerFixture f{.hloubka = 16, .sirka = kSirka, .vyska = kVyska, .snimku = kSnimku, .littleEndian = 1, .data = {}};
    for (int i = 0; i < kSirka * kVyska * kSnimku; ++i) {
        // i × 2741 + 13, truncated to 16 bits, varies both bytes; each value is stored low byte
        // first to match .littleEndian = 1.
        const std::uint16_t v = static_cast<std::uint16_t>(i * 2741 + 13);
        f.data.push_back(static_cast<std::uint8_t>(v));
        f.data.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    const auto ser = slozka / "video.ser";
    test::ZapisSoubor(ser, f.Bajty());
    const auto surova = slozka / "ffmpeg.raw";
    // ffmpeg writes all frames one after another as little-endian 16-bit grey.
    ASSERT_EQ(test::Spust("ffmpeg -v error -i " + test::Uvozovky(ser.string()) +
                          " -f rawvideo -pix_fmt gray16le " + test::Uvozovky(surova.string()))
                  .kod,
              0);
    const std::vector<std::uint8_t> ffmpeg = test::CtiSoubor(surova);
    constexpr std::size_t kBajtuSnimku = kSirka * kVyska * 2;
    ASSERT_EQ(ffmpeg.size(), kBajtuSnimku * kSnimku);
    for (int n = 1; n <= kSnimku; ++n) {
        const auto nas = slozka / ("f" + std::to_string(n) + ".bin");
        ASSERT_EQ(test::SpustCli({"dump", ser.string(), nas.string(), "--frame", std::to_string(n)}).kod, 0);
        // Our frames are numbered from 1, so frame n begins (n − 1) × 30 bytes into ffmpeg's
        // output.
        const auto od = ffmpeg.begin() + static_cast<std::ptrdiff_t>(kBajtuSnimku * (n - 1));
        EXPECT_EQ(test::CtiSoubor(nas), std::vector<std::uint8_t>(od, od + kBajtuSnimku)) << "frame " << n;
    }
}

} // namespace
} // namespace kveldor
