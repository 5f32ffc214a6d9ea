// Images in extensions, tile-compressed images and gzip-compressed files:
// equal to astropy's reading, the header table of both HDUs, and damaged
// files that end in status 1 without a large allocation.
#include "KomprimovaneFits.h"
#include "TestSupport.h"
#include "formats/FitsRozsireni.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
using test::FitsFixture;
namespace fs = std::filesystem;

// Returns the rest of the line after the first "klic: " in the output, or an empty string when the
// key is absent. For example, "hdu: 1\ncode: 5\n" with "code" gives "5".
std::string Radek(const std::string& vystup, const std::string& klic)
{
    const std::size_t od = vystup.find(klic + ": ");
    if (od == std::string::npos) return {};
    // The length runs from just past ": " to the newline. When the last line has no newline, find
    // gives npos, the length becomes huge, and substr takes the rest of the string.
    return vystup.substr(od + klic.size() + 2, vystup.find('\n', od) - od - klic.size() - 2);
}

// Every compression type x 8/16/32-bit and float (and a colour cube), in a
// size that is no multiple of the tiles, written by astropy and by fpack,
// each also gzip-compressed: kveldor-cli dump equals astropy's reading.
TEST(FitsKomprimovane, VypisPametiOdpovidaAstropyAFpack)
{
    KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"numpy", "astropy"}), "python3 with numpy and astropy is not available");
    DocasnaSlozka slozka;
    // The script writes its fixtures into the temporary folder and prints one line per file: the
    // FITS path, a tab, then the path of astropy's reference. Its stderr is dropped, so only those
    // lines reach the loop.
    const auto seznam = test::Spust(test::Uvozovky(test::Python()) + " " +
                                    test::Uvozovky(test::SkriptTestu("fits_komprimovane.py")) + " " +
                                    test::Uvozovky(slozka.cesta().string()) + " 2>/dev/null");
    ASSERT_EQ(seznam.kod, 0) << seznam.vystup;
    std::istringstream radky(seznam.vystup);
    std::vector<std::string> argumenty;
    std::set<std::string> komprese;
    int fpack = 0;
    for (std::string radek; std::getline(radky, radek);) {
        const std::size_t tab = radek.find('\t');
        ASSERT_NE(tab, std::string::npos) << radek;
        const std::string fits = radek.substr(0, tab), reference = radek.substr(tab + 1);
        const auto info = test::SpustCli({"info", fits});
        ASSERT_EQ(info.kod, 0) << fits << "\n" << info.vystup;
        const std::string druh = Radek(info.vystup, "compression");
        // Files named "plain_" are expected to hold their image in HDU 0; all others hold it in
        // HDU 1. The gzip wrapping is judged by the ".gz" suffix alone.
        const bool gzip = fits.ends_with(".gz"), primarni = fs::path(fits).filename().string().starts_with("plain_");
        EXPECT_EQ(Radek(info.vystup, "hdu"), primarni ? "0" : "1") << fits;
        EXPECT_EQ(druh.starts_with("gzip"), gzip) << fits << ": " << druh;
        // Only tile-compressed files outside a gzip wrapper feed the set, so the check below
        // compares exactly the five tile methods and no gzip kind.
        if (!primarni && !gzip) komprese.insert(druh);
        // A ".fz" suffix marks a fixture written by fpack.
        fpack += fits.ends_with(".fz");
        const std::string vypis = fits + ".bin";
        ASSERT_EQ(test::SpustCli({"dump", fits, vypis}).kod, 0) << fits;
        // Each file adds a triple of reference, dump and code. This is why argumenty.size() / 3
        // counts files, and why fits_layout.py reads its arguments in threes.
        argumenty.insert(argumenty.end(), {reference, vypis, Radek(info.vystup, "code")});
    }
    EXPECT_EQ(komprese, (std::set<std::string>{"RICE_1", "GZIP_1", "GZIP_2", "PLIO_1", "HCOMPRESS_1"}));
    EXPECT_GE(fpack, 20) << "fpack (libcfitsio-bin) wrote too few fixtures";
    EXPECT_GE(argumenty.size() / 3, 100u);
    std::string prikaz = test::Uvozovky(test::Python()) + " " + test::Uvozovky(test::SkriptTestu("fits_layout.py"));
    for (const std::string& a : argumenty) prikaz.append(" ").append(test::Uvozovky(a));
    // All triples go to one run of the script; its exit code alone carries the comparison, and its
    // merged output explains a failure.
    const auto vysledek = test::Spust(prikaz + " 2>&1");
    EXPECT_EQ(vysledek.kod, 0) << vysledek.vystup;
}

// A plain 16-bit fixture of 37 x 23 with a keyword of its own.
fs::path ZapisPredlohu(const DocasnaSlozka& slozka)
{
    // This makes 851 samples. i * 37 - 9000 is computed unsigned and wraps back on the cast: i = 0
    // gives -9000 and i = 850 gives 22450, both within int16.
    std::vector<std::int16_t> vzorky(37 * 23);
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = static_cast<std::int16_t>(i * 37 - 9000);
    const auto cesta = slozka / "predloha.fits";
    FitsFixture::Obraz(16, 37, 23).Karta("OBJECT", "'M 42'").Data(test::BigEndian(vzorky)).Zapis(cesta);
    return cesta;
}

TEST(FitsKomprimovane, TabulkaMaPrimarniKartyOddelovacAKartyObrazu)
{
    DocasnaSlozka slozka;
    const auto predloha = ZapisPredlohu(slozka);
    const auto fz = slozka / "obraz.fits.fz";
    // Tiles of 16 x 10 over 37 x 23 make 3 x 3 tiles, and the right column and bottom row are
    // partial.
    test::KomprimujDlazdice(predloha, fz, "RICE_1", {16, 10});
    NactenySoubor soubor;
    NactiSoubor(fz.string(), {}, soubor);
    ASSERT_EQ(soubor.obraz.Stav, kNacteno) << soubor.obraz.Chyba;
    // A tile-compressed image sits in the binary table of HDU 1, so its origin is not the primary
    // HDU.
    EXPECT_EQ(soubor.obraz.Puvod.hdu, 1u);
    EXPECT_EQ(soubor.obraz.Puvod.komprese, "RICE_1");
    EXPECT_FALSE(soubor.obraz.Puvod.Primarni());
    const TabulkaHlavicky& t = soubor.tabulka;
    // The separator row divides the primary header's cards from HDU 1's cards, and its value names
    // the compression.
    const auto oddelovac = std::find_if(t.begin(), t.end(), [](const RadekTabulky& r) {
        return r.Klic.starts_with(kOddelovacHdu);
    });
    ASSERT_NE(oddelovac, t.end());
    EXPECT_EQ(oddelovac->Klic, "--- HDU 1 ---");
    EXPECT_EQ(oddelovac->Hodnota, "RICE_1");
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().Klic, "SIMPLE");
    // Below the separator: the image as cfitsio rebuilds it, not the table.
    auto hodnota = [&](const std::string& klic) -> std::string {
        // The search starts at the separator, so only HDU 1's rows count; a key not found there
        // reads as "(none)".
        const auto r = std::find_if(oddelovac, t.end(), [&](const RadekTabulky& x) { return x.Klic == klic; });
        return r == t.end() ? "(none)" : r->Hodnota;
    };
    EXPECT_EQ(hodnota("BITPIX").substr(0, 2), "16");
    EXPECT_EQ(hodnota("NAXIS1").substr(0, 2), "37");
    EXPECT_EQ(hodnota("OBJECT").substr(0, 6), "'M 42'");
    EXPECT_EQ(hodnota("ZIMAGE"), "(none)");
    EXPECT_EQ(hodnota("TTYPE1"), "(none)");
    // The last row must have a key or a value, so the table does not end in blank rows.
    EXPECT_TRUE(t.back().Klic != "" || t.back().Hodnota != "") << "blank cards kept at the end";

    // The same image uncompressed in an IMAGE extension reads alike.
    NactenySoubor plny;
    // The uncompressed original is read for comparison. RICE_1 on 16-bit integers is lossless, so
    // the buffers must match byte for byte.
    NactiSoubor(predloha.string(), {}, plny);
    ASSERT_EQ(plny.obraz.Stav, kNacteno);
    ASSERT_EQ(plny.obraz.Data.size(), soubor.obraz.Data.size());
    EXPECT_TRUE(std::equal(plny.obraz.Data.data(), plny.obraz.Data.data() + plny.obraz.Data.size(),
                           soubor.obraz.Data.data()));
    EXPECT_TRUE(ZjistiPuvodFits(predloha.string()).Primarni());
    // The origin found from the path alone must agree with what the full load reported.
    const PuvodObrazu puvod = ZjistiPuvodFits(fz.string());
    EXPECT_EQ(puvod.hdu, 1u);
    EXPECT_EQ(puvod.komprese, "RICE_1");
}

// Takes the bytes by value and keeps the first zustane of them.
std::vector<std::uint8_t> Zkraceny(std::vector<std::uint8_t> bajty, std::size_t zustane)
{
    bajty.resize(zustane);
    return bajty;
}

TEST(FitsKomprimovane, PoskozeneKonciStavem1BezVelkeAlokace)
{
    DocasnaSlozka slozka;
    const auto predloha = ZapisPredlohu(slozka);
    // 600 x 500 = 300000 samples, and (i * 7919) % 5000 keeps each one in 0..4999.
    std::vector<std::int16_t> velke(600 * 500);
    for (std::size_t i = 0; i < velke.size(); ++i) velke[i] = static_cast<std::int16_t>((i * 7919) % 5000);
    FitsFixture::Obraz(16, 600, 500).Data(test::BigEndian(velke)).Zapis(slozka / "velka.fits");
    // One row per tile gives 500 tiles, so cutting the file in half lands inside the heap.
    test::KomprimujDlazdice(slozka / "velka.fits", slozka / "rice.fz", "RICE_1", {600, 1});
    // One tile covers the whole 37 x 23 image, so the GZIP_1 file has a single deflate stream.
    test::KomprimujDlazdice(predloha, slozka / "gzip1.fz", "GZIP_1", {37, 23});
    test::Gzip(slozka / "velka.fits", slozka / "velka.fits.gz");
    {
        std::ofstream text(slozka / "text.txt");
        for (int i = 0; i < 400; ++i) text << "Not a FITS file, only some text inside a gzip stream.\n";
    }
    test::Gzip(slozka / "text.txt", slozka / "text.fits.gz");
    const auto rice = test::CtiSoubor(slozka / "rice.fz");
    const auto gzip1 = test::CtiSoubor(slozka / "gzip1.fz");
    const auto gz = test::CtiSoubor(slozka / "velka.fits.gz");
    auto krizovy = gzip1; // a byte of the one tile's deflate stream flipped: its CRC fails
    // size() - 2880 + 40 addresses byte 40 of the file's last 2880-byte FITS block.
    krizovy[krizovy.size() - 2880 + 40] ^= 0xff;
    auto vetsi = gz; // the trailer announces less than the stream inflates to
    // A gzip trailer is CRC32 then ISIZE, four little-endian bytes each. size() - 3 is ISIZE's
    // second byte, so flipping bit 0 shifts the announced size by 256.
    vetsi[vetsi.size() - 3] ^= 0x01;
    auto crc = gz;
    // size() - 6 lies in the CRC32 field, which spans size() - 8 to size() - 5.
    crc[crc.size() - 6] ^= 0x55;
    auto jenJednicky = rice; // the second half of the heap: blocks stored raw, longer than the tiles
    // Every byte from the middle of the file to its end becomes 0xff.
    std::fill(jenJednicky.begin() + static_cast<std::ptrdiff_t>(rice.size() / 2), jenJednicky.end(), 0xff);
    auto dlouhaDlazdice = rice; // the first tile's descriptor claims 2 GB: cfitsio would allocate them
    {
        const std::size_t tabulka = test::NajdiTabulkuDlazdic(rice).Popisovac(0);
        // The four bytes at the descriptor become 7f ff ff ff, which is 2147483647 read as a
        // big-endian 32-bit value.
        for (int i = 0; i < 4; ++i) dlouhaDlazdice[tabulka + i] = i == 0 ? 0x7f : 0xff;
    }

    struct Pripad {
        const char* popis;
        const char* jmeno;
        std::vector<std::uint8_t> bajty;
    };
    // The file name sets the suffix the loader sees. In case d, 2^32 x 2^32 = 2^64 pixels does not
    // fit in 64 bits.
    const std::vector<Pripad> pripady{
        {"truncated .fz inside the heap", "a.fits.fz", Zkraceny(rice, rice.size() / 2)},
        {"truncated .fz inside the table header", "b.fits.fz", Zkraceny(rice, 2880 + 1000)},
        {"RICE tiles overwritten with one-bits", "k.fits.fz", jenJednicky},
        {"tile descriptor reaching far past the file", "l.fits.fz", dlouhaDlazdice},
        {"tile whose deflate stream is damaged", "c.fits.fz", krizovy},
        {"ZNAXISn whose product overflows", "d.fits.fz", test::ZmenKartu(test::ZmenKartu(rice, "ZNAXIS1", "4294967296"), "ZNAXIS2", "4294967296")},
        {"ZNAXIS2 far beyond the table", "e.fits.fz", test::ZmenKartu(rice, "ZNAXIS2", "900000000")},
        {"truncated .gz", "f.fits.gz", Zkraceny(gz, gz.size() / 2)},
        {".gz of a text file", "g.fits.gz", test::CtiSoubor(slozka / "text.fits.gz")},
        {".gz inflating beyond its announced size", "h.fits.gz", vetsi},
        {".gz with a wrong CRC", "i.fits.gz", crc},
        {"plain file named .gz", "j.fits.gz", test::CtiSoubor(predloha)},
    };
    for (const Pripad& p : pripady) {
        const auto cesta = slozka / p.jmeno;
        // Every case is written under its own name and loaded into a fresh NactenySoubor, so
        // nothing carries over between cases.
        test::ZapisSoubor(cesta, p.bajty);
        NactenySoubor soubor;
        NactiSoubor(cesta.string(), {}, soubor);
        EXPECT_EQ(soubor.obraz.Stav, kPoskozeny) << p.popis;
        // The capacity must stay under 65536 bytes (64 << 10). The intact 600 x 500 16-bit image
        // would need 600000 bytes, so a passing case gave up before reserving pixel memory.
        EXPECT_LT(soubor.obraz.Data.capacity(), 64u << 10) << p.popis;
        // The text inside gzip is the only case allowed an empty error message.
        if (std::string(p.popis) != ".gz of a text file") {
            EXPECT_FALSE(soubor.obraz.Chyba.empty()) << p.popis;
        }
        if (std::string(p.jmeno) == "l.fits.fz") {
            // The tile is numbered from 1 in the message, although its descriptor was index 0.
            EXPECT_EQ(soubor.obraz.Chyba, "tile 1 lies beyond the end of the file");
        }
    }
}

TEST(FitsKomprimovane, JenTabulkyDavajiRozsirenaDataJednorozmernyObrazStav1)
{
    // Skips the whole test when the shared sample folder is missing.
    if (!fs::is_directory(test::SdilenaData("fits"))) GTEST_SKIP() << "shared sample files are not available";
    for (const char* jmeno : {"btable.fits", "tdim.fits", "memtest.fits"}) {
        NactenySoubor soubor;
        NactiSoubor(test::SdilenaData(std::string("fits/") + jmeno).string(), {}, soubor);
        // These three files hold tables only, so they get the extended-data status.
        EXPECT_EQ(soubor.obraz.Stav, kRozsirenaData) << jmeno;
    }
    // A one-dimensional image, compressed, ends as a one-dimensional primary
    // image without EXTEND does.
    NactenySoubor jednorozmerny;
    NactiSoubor(test::SdilenaData("fits/compressed_float_bzero.fits").string(), {}, jednorozmerny);
    EXPECT_EQ(jednorozmerny.obraz.Stav, kPoskozeny);
    NactenySoubor primarni;
    DocasnaSlozka slozka;
    // The data bytes are three big-endian 16-bit samples: 1, 2 and 3. The test requires the same
    // status for both files, not only kPoskozeny.
    FitsFixture::Obraz(16, 3, 1).Karta("NAXIS", "1").Data({0, 1, 0, 2, 0, 3}).Zapis(slozka / "primarni.fits");
    NactiSoubor((slozka / "primarni.fits").string(), {}, primarni);
    EXPECT_EQ(primarni.obraz.Stav, jednorozmerny.obraz.Stav);
}

// Every image, compressed or not, is read by our own code: loading them
// brings no cfitsio into the process.
TEST(FitsKomprimovane, NacteniNepotrebujeCfitsio)
{
    DocasnaSlozka slozka;
    std::vector<std::int16_t> vzorky(8 * 6);
    // 48 samples ranging from -2000 to 2559.
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = static_cast<std::int16_t>(i * 97 - 2000);
    FitsFixture::Obraz(16, 8, 6).Data(test::BigEndian(vzorky)).Zapis(slozka / "a.fits");
    test::Gzip(slozka / "a.fits", slozka / "a.fits.gz");
    test::KomprimujDlazdice(slozka / "a.fits", slozka / "a.fits.fz", "RICE_1", {8, 1});
    test::KomprimujDlazdice(slozka / "a.fits", slozka / "h.fits.fz", "HCOMPRESS_1", {8, 6});
    // A tile-compressed file is wrapped in gzip, so both layers are crossed in one load.
    test::Gzip(slozka / "a.fits.fz", slozka / "a.fz.fits.gz");
    const std::string cli = test::Uvozovky(KVELDOR_CLI);
    for (const char* soubor : {"a.fits", "a.fits.gz", "a.fits.fz", "h.fits.fz", "a.fz.fits.gz"}) {
        const auto info =
            test::Spust("LD_DEBUG=libs " + cli + " info " + test::Uvozovky((slozka / soubor).string()) + " 2>&1");
        // Every file must load, with status 0, before the library check means anything.
        EXPECT_EQ(Radek(info.vystup, "status"), "0") << soubor;
        EXPECT_EQ(info.vystup.find("libcfitsio"), std::string::npos) << soubor;
    }
}

} // namespace
} // namespace kveldor
