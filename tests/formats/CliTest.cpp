/*
 * Runs the command-line tool through SpustCli and checks its text, its exit codes and the file it
 * dumps. The info command prints "key: value" lines followed by one "card:" line per header card
 * in file order. Exit code 1 means a file could not be read or parsed, 2 a usage error, and 0
 * success or --help.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kveldor {
namespace {

using test::SpustCli;

TEST(Cli, InfoVypiseKlicHodnotaAKarty)
{
    test::DocasnaSlozka slozka;
    test::FitsFixture::Obraz(16, 3, 2).Karta("BZERO", "32768").Karta("OBJECT", "'M 42' / nebula")
        .Data(test::BigEndian<std::int16_t>({1, 2, 3, 4, 5, 6}))
        .Zapis(slozka / "m42.fit");
    const auto v = SpustCli({"info", (slozka / "m42.fit").string()});
    EXPECT_EQ(v.kod, 0);
    // The card values appear as written in the file, including the OBJECT comment.
    EXPECT_EQ(v.vystup, "status: 0\nmessage: \nkind: FITS\ncode: 3\nclass: 1\nwidth: 3\nheight: 2\nvalue: 1 0\n"
                        "hdu: 0\ncompression: none\n"
                        "card: SIMPLE = T\ncard: BITPIX = 16\ncard: NAXIS = 2\ncard: NAXIS1 = 3\n"
                        "card: NAXIS2 = 2\ncard: BZERO = 32768\ncard: OBJECT = 'M 42' / nebula\n");
}

TEST(Cli, KodyUkonceni)
{
    test::DocasnaSlozka slozka;
    test::ZapisSoubor(slozka / "text.fit", std::vector<std::uint8_t>(3000, 'x'));
    const auto poskozeny = SpustCli({"info", (slozka / "text.fit").string()});
    EXPECT_EQ(poskozeny.kod, 1);
    EXPECT_NE(poskozeny.vystup.find("status: 1\nmessage: File is corrupted or has an unsupported format!\nkind: none\n"),
              std::string::npos);
    const auto chybi = SpustCli({"info", (slozka / "chybi.fits").string()});
    EXPECT_EQ(chybi.kod, 1);
    EXPECT_NE(chybi.vystup.find("status: 3\nmessage: Cannot read file\n"), std::string::npos);
    EXPECT_EQ(SpustCli({"dump", (slozka / "text.fit").string(), (slozka / "out.bin").string()}).kod, 1);
    // A dump that fails leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(slozka / "out.bin"));

    EXPECT_EQ(SpustCli({}).kod, 2);
    EXPECT_EQ(SpustCli({"nonsense"}).kod, 2);
    EXPECT_EQ(SpustCli({"info"}).kod, 2);
    // A --frame option given to info is refused as a usage error.
    EXPECT_EQ(SpustCli({"info", "a.fits", "--frame", "0"}).kod, 2);
    EXPECT_EQ(SpustCli({"info", "a.fits", "extra"}).kod, 2);
    EXPECT_EQ(SpustCli({"--help"}).kod, 0);
}

TEST(Cli, DumpZapiseVzorkyJakVPameti)
{
    test::DocasnaSlozka slozka;
    test::FitsFixture::Obraz(16, 2, 1).Data(test::BigEndian<std::int16_t>({-1, 1})).Zapis(slozka / "a.fits");
    ASSERT_EQ(SpustCli({"dump", (slozka / "a.fits").string(), (slozka / "a.bin").string()}).kod, 0);
    // The value -1 becomes 0x7FFF and 1 becomes 0x8001: the sign bit is flipped, and each sample
    // is written low byte first.
    EXPECT_EQ(test::CtiSoubor(slozka / "a.bin"), (std::vector<std::uint8_t>{0xff, 0x7f, 0x01, 0x80}));
}

} // namespace
} // namespace kveldor
