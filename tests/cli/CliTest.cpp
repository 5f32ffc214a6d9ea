/*
 * Runs the command-line tool through SpustCli on files that the fixtures write into a temporary
 * folder, and checks its exit code, its "name: value" output lines and the files it writes. The
 * cases cover the full `info` report for a FITS image, and the exit codes for success, unreadable
 * input and bad arguments. They also cover the byte layout of `dump`, and the colour-filter
 * pattern read from FITS cards and from a SER ColorID, which `render` then uses to debayer.
 */
#include "../formats/SerFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kveldor {
namespace {

using test::SpustCli;

TEST(Cli, InfoVypiseKlicHodnotaAKarty)
{
    test::DocasnaSlozka slozka;
    // The expected report lists the cards in file order, the mandatory ones first, and gives the
    // OBJECT value together with its comment just as it was written.
    test::FitsFixture::Obraz(16, 3, 2).Karta("BZERO", "32768").Karta("OBJECT", "'M 42' / nebula")
        .Data(test::BigEndian<std::int16_t>({1, 2, 3, 4, 5, 6}))
        .Zapis(slozka / "m42.fit");
    const auto v = SpustCli({"info", (slozka / "m42.fit").string()});
    EXPECT_EQ(v.kod, 0);
    EXPECT_EQ(v.vystup, "status: 0\nmessage: \nkind: FITS\ncode: 3\nclass: 1\nwidth: 3\nheight: 2\nvalue: 1 0\n"
                        "hdu: 0\ncompression: none\nbayer: none\n"
                        "card: SIMPLE = T\ncard: BITPIX = 16\ncard: NAXIS = 2\ncard: NAXIS1 = 3\n"
                        "card: NAXIS2 = 2\ncard: BZERO = 32768\ncard: OBJECT = 'M 42' / nebula\n");
}

TEST(Cli, KodyUkonceni)
{
    test::DocasnaSlozka slozka;
    // Three thousand bytes of 'x' contain no valid header, so `info` reports status 1, while a
    // missing file reports status 3; both runs exit with code 1.
    test::ZapisSoubor(slozka / "text.fit", std::vector<std::uint8_t>(3000, 'x'));
    const auto poskozeny = SpustCli({"info", (slozka / "text.fit").string()});
    EXPECT_EQ(poskozeny.kod, 1);
    EXPECT_NE(poskozeny.vystup.find("status: 1\nmessage: File is corrupted or has an unsupported format!\nkind: none\n"),
              std::string::npos);
    const auto chybi = SpustCli({"info", (slozka / "chybi.fits").string()});
    EXPECT_EQ(chybi.kod, 1);
    EXPECT_NE(chybi.vystup.find("status: 3\nmessage: Cannot read file\n"), std::string::npos);
    // A failed dump exits with 1 and must not leave a partial output file behind.
    EXPECT_EQ(SpustCli({"dump", (slozka / "text.fit").string(), (slozka / "out.bin").string()}).kod, 1);
    EXPECT_FALSE(std::filesystem::exists(slozka / "out.bin"));

    // A missing command, an unknown one, a missing path, an unknown option and an extra argument
    // all exit with code 2, while --help exits with 0.
    EXPECT_EQ(SpustCli({}).kod, 2);
    EXPECT_EQ(SpustCli({"nonsense"}).kod, 2);
    EXPECT_EQ(SpustCli({"info"}).kod, 2);
    EXPECT_EQ(SpustCli({"info", "a.fits", "--frame", "0"}).kod, 2);
    EXPECT_EQ(SpustCli({"info", "a.fits", "extra"}).kod, 2);
    EXPECT_EQ(SpustCli({"--help"}).kod, 0);
}

TEST(Cli, DumpZapiseVzorkyJakVPameti)
{
    test::DocasnaSlozka slozka;
    test::FitsFixture::Obraz(16, 2, 1).Data(test::BigEndian<std::int16_t>({-1, 1})).Zapis(slozka / "a.fits");
    ASSERT_EQ(SpustCli({"dump", (slozka / "a.fits").string(), (slozka / "a.bin").string()}).kod, 0);
    // Worked numbers: the big-endian samples -1 and 1 become 32767 (ff 7f) and 32769 (01 80). The
    // samples are shifted by 32768 into the unsigned range and written low byte first.
    EXPECT_EQ(test::CtiSoubor(slozka / "a.bin"), (std::vector<std::uint8_t>{0xff, 0x7f, 0x01, 0x80}));
}

// The line of `info` that starts with `name: `, without it.
std::string Radek(const std::string& vystup, const std::string& nazev)
{
    const auto od = vystup.find(nazev + ": ");
    if (od == std::string::npos) return "<none>";
    const auto zacatek = od + nazev.size() + 2;
    // On the last line, with no newline after it, find returns npos and substr takes the rest of
    // the output.
    return vystup.substr(zacatek, vystup.find('\n', zacatek) - zacatek);
}

// The colour-filter pattern a file names: FITS BAYERPAT moved by odd
// offsets, a SER video's ColorID; none for a colour frame or an unknown
// name. `render` debayers with it unless told otherwise.
TEST(Cli, VzorFiltruZeSouboru)
{
    test::DocasnaSlozka slozka;
    struct Pripad {
        std::string jmeno;
        std::vector<std::pair<const char*, const char*>> karty;
        std::uint32_t rovin;
        std::string bayer;
    };
    // Odd offsets move the 2×2 pattern. Shifting c.fit's RGGB one column gives GRBG. Shifting
    // d.fit's GRBG one column gives RGGB, and the odd row offset 3 then gives GBRG. e.fit's even
    // offset 2 changes nothing and is not named in the result. CMYG is not a known pattern and a
    // three-plane image is already in colour, so both read none.
    const std::vector<Pripad> fits{
        {"a.fit", {}, 0, "none"},
        {"b.fit", {{"BAYERPAT", "'RGGB    ' / top-down"}}, 0, "RGGB (BAYERPAT)"},
        {"c.fit", {{"BAYERPAT", "'RGGB'"}, {"XBAYROFF", "1"}, {"YBAYROFF", "0"}}, 0, "GRBG (BAYERPAT + XBAYROFF)"},
        {"d.fit", {{"BAYERPAT", "'GRBG'"}, {"XBAYROFF", "1"}, {"YBAYROFF", "3"}}, 0,
         "GBRG (BAYERPAT + XBAYROFF + YBAYROFF)"},
        {"e.fit", {{"BAYERPAT", "'BGGR'"}, {"XBAYROFF", "2"}}, 0, "BGGR (BAYERPAT)"},
        {"f.fit", {{"BAYERPAT", "'CMYG'"}}, 0, "none"},
        {"g.fit", {{"BAYERPAT", "'RGGB'"}}, 3, "none"},
    };
    for (const Pripad& p : fits) {
        auto fixture = test::FitsFixture::Obraz(8, 4, 4, p.rovin);
        for (auto [klic, hodnota] : p.karty) fixture.Karta(klic, hodnota);
        // Zero planes still means one plane of 16 bytes; the three-plane image needs 48.
        fixture.Data(std::vector<std::uint8_t>(16 * std::max(1u, p.rovin), 9)).Zapis(slozka / p.jmeno);
        EXPECT_EQ(Radek(SpustCli({"info", (slozka / p.jmeno).string()}).vystup, "bayer"), p.bayer) << p.jmeno;
    }
    for (auto [colorId, bayer] : {std::pair{8, "RGGB (ColorID 8)"}, std::pair{11, "BGGR (ColorID 11)"},
                                  std::pair{0, "none"}, std::pair{100, "none"}}) {
        test::SerFixture ser;
        ser.colorId = colorId;
        // For a ColorID of 100 or above, the same frame needs three times the bytes, 12 instead of
        // 4.
        ser.data.assign(colorId >= 100 ? 12 : 4, 50);
        test::ZapisSoubor(slozka / "v.ser", ser.Bajty());
        EXPECT_EQ(Radek(SpustCli({"info", (slozka / "v.ser").string()}).vystup, "bayer"), bayer) << colorId;
    }

    // A mosaic whose red sites are bright: debayered with the file's RGGB
    // unless --bayer says otherwise.
    std::vector<std::uint8_t> mozaika(8 * 8, 20);
    for (int y = 0; y < 8; y += 2)
        for (int x = 0; x < 8; x += 2) mozaika[y * 8 + x] = 220;
    test::FitsFixture::Obraz(8, 8, 8).Karta("BAYERPAT", "'RGGB'").Data(mozaika).Zapis(slozka / "m.fit");
    const auto vykresli = [&](const std::string& vystup, std::vector<std::string> volby) {
        std::vector<std::string> argumenty{"render", (slozka / "m.fit").string(), (slozka / vystup).string(),
                                           "--levels", "0", "255"};
        argumenty.insert(argumenty.end(), volby.begin(), volby.end());
        EXPECT_EQ(SpustCli(argumenty).kod, 0) << vystup;
        return test::CtiSoubor(slozka / vystup);
    };
    const auto vlastni = vykresli("a.png", {});
    // The file's own pattern and an explicit --bayer RGGB must give byte-identical PNGs. Turning
    // debayering off, or choosing BGGR, which puts the bright sites in blue, must change the
    // image.
    EXPECT_EQ(vlastni, vykresli("b.png", {"--bayer", "RGGB"}));
    EXPECT_NE(vlastni, vykresli("c.png", {"--bayer", "none"}));
    EXPECT_NE(vlastni, vykresli("d.png", {"--bayer", "BGGR"}));
}

} // namespace
} // namespace kveldor
