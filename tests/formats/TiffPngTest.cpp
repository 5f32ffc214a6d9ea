// TIFF and PNG files written by Pillow and tifffile read sample for sample
// as those libraries read them; damaged ones end in status 1 with a reason.
#include "TestSupport.h"
#include "formats/NacteniSouboru.h"
#include "formats/png.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
namespace fs = std::filesystem;

// Reads sample i by the type name the script printed, from bytes in native layout. Names other
// than the four listed are read as double; memcpy avoids unaligned access.
double Ocekavany(const std::vector<std::uint8_t>& bajty, const std::string& typ, std::uint64_t i)
{
    auto cti = [&]<typename T>(T) {
        T v;
        std::memcpy(&v, bajty.data() + i * sizeof(T), sizeof v);
        return double(v);
    };
    if (typ == "uint8") return cti(std::uint8_t{});
    if (typ == "uint16") return cti(std::uint16_t{});
    if (typ == "uint32") return cti(std::uint32_t{});
    if (typ == "float32") return cti(float{});
    return cti(double{});
}

TEST(TiffPng, VzorkyJakoJeCtePillowATifffile)
{
    if (!test::PythonMa({"numpy", "PIL", "tifffile"})) GTEST_SKIP() << "python3 with numpy, Pillow and tifffile is not available";
    DocasnaSlozka slozka;
    // The script writes the files into the folder and prints, for each file, its name, sample type
    // and channel count, read below as whitespace-separated triples.
    const auto zapis = test::Spust(test::Uvozovky(test::Python()) + " " +
                                   test::Uvozovky(test::SkriptTestu("tiff_png_vzorky.py")) + " " +
                                   test::Uvozovky(slozka.cesta().string()));
    ASSERT_EQ(zapis.kod, 0) << zapis.vystup;
    std::istringstream radky(zapis.vystup);
    std::string jmeno, typ;
    unsigned kanalu = 0;
    int souboru = 0;
    while (radky >> jmeno >> typ >> kanalu) {
        ++souboru;
        NactenySoubor soubor;
        NactiSoubor((slozka / jmeno).string(), VolbyNacteni{}, soubor);
        ASSERT_EQ(soubor.obraz.Stav, kNacteno) << jmeno << ": " << soubor.obraz.Chyba;
        EXPECT_EQ(soubor.druh, jmeno.ends_with(".png") ? kDruhPng : kDruhTiff) << jmeno;
        // Every generated image is 61 × 37.
        ASSERT_EQ(soubor.obraz.Sirka, 61u) << jmeno;
        ASSERT_EQ(soubor.obraz.Vyska, 37u) << jmeno;
        ASSERT_EQ(VzorkuNaPixel(soubor.obraz.TypDat), kanalu) << jmeno;
        const bool desetinny = typ.starts_with("float");
        EXPECT_EQ(Popis(soubor.obraz.TypDat).desetinny, desetinny) << jmeno;
        const auto ocekavane = test::CtiSoubor(slozka / (jmeno + ".bin"));
        const std::uint64_t vzorku = std::uint64_t(61) * 37 * kanalu;
        // The reference .bin uses the type's width: 1 byte for types ending in 8, 2 for 16, 8 for
        // 64 and 4 otherwise.
        ASSERT_EQ(ocekavane.size(), vzorku * (typ.ends_with("8") ? 1 : typ.ends_with("16") ? 2 : typ.ends_with("64") ? 8 : 4));
        std::uint64_t nekonecnych = 0;
        for (std::uint64_t i = 0; i < vzorku; ++i) {
            const double b = Ocekavany(ocekavane, typ, i);
            // Non-finite reference samples are skipped but counted, and the image must report the
            // same number.
            if (!std::isfinite(b)) {
                ++nekonecnych;
                continue;
            }
            // Floats come back through their rescale onto the 32-bit scale.
            const double a = test::HodnotaVzorku(soubor.obraz, i);
            // The tolerance 1e-5 × 400 is 0.004 on the rescaled value.
            if (desetinny) ASSERT_NEAR(a, b, 1e-5 * 400) << jmeno << " sample " << i;
            else ASSERT_EQ(a, b) << jmeno << " sample " << i;
        }
        EXPECT_EQ(soubor.obraz.Hodnoty.NekonecnychCelkem(), nekonecnych) << jmeno;
    }
    // The script must have listed 25 files; a shorter listing would otherwise pass.
    EXPECT_EQ(souboru, 25);

    // The descriptive tags and text chunks form the header table.
    NactenySoubor tiff, png;
    NactiSoubor((slozka / "tifffile_two_pages.tif").string(), VolbyNacteni{}, tiff);
    NactiSoubor((slozka / "own_rgb16.png").string(), VolbyNacteni{}, png);
    ASSERT_FALSE(tiff.tabulka.empty());
    // The first TIFF row is the first page's description; the Software row may appear anywhere.
    EXPECT_EQ(tiff.tabulka.front().Klic, "ImageDescription");
    EXPECT_EQ(tiff.tabulka.front().Hodnota, "first page");
    EXPECT_NE(std::find_if(tiff.tabulka.begin(), tiff.tabulka.end(), [](const RadekTabulky& r) { return r.Klic == "Software"; }),
              tiff.tabulka.end());
    ASSERT_EQ(png.tabulka.size(), 1u);
    EXPECT_EQ(png.tabulka[0].Klic, "Software");
    EXPECT_EQ(png.tabulka[0].Hodnota, "kveldor test");
}

// A minimal little-endian TIFF: one strip of 8- or 16-bit grey samples.
struct TiffFixture {
    // The defaults give a 4 × 3 8-bit grey image, uncompressed and unsigned, whose 12 data bytes
    // fill the strip.
    std::uint32_t sirka = 4, vyska = 3;
    std::uint16_t bitu = 8, fotometrie = 1, komprese = 1, format = 1;
    std::uint32_t posunPruhu = 0; // 0: right after the directory
    std::int64_t delkaPruhu = -1; // -1: the samples' size
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(12, 7);

    std::vector<std::uint8_t> Bajty() const
    {
        // Little-endian "II", the TIFF magic 42, and the first directory at offset 8, right after
        // this header.
        std::vector<std::uint8_t> b{'I', 'I', 42, 0, 8, 0, 0, 0};
        auto u16 = [&](std::uint16_t v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); };
        auto u32 = [&](std::uint32_t v) { u16(std::uint16_t(v)), u16(std::uint16_t(v >> 16)); };
        std::vector<std::pair<std::uint16_t, std::uint32_t>> polozky{
            {256, sirka}, {257, vyska}, {258, bitu}, {259, komprese}, {262, fotometrie}, {273, 0}, {277, 1},
            {278, vyska}, {279, 0}};
        if (format != 1) polozky.push_back({339, format});
        // Header 8 + entry count 2 + 12 per entry + next-directory offset 4: with nine entries, 8
        // + 2 + 108 + 4 = 122.
        const std::uint32_t zaAdresarem = 8 + 2 + 12 * std::uint32_t(polozky.size()) + 4;
        u16(std::uint16_t(polozky.size()));
        for (auto [znacka, hodnota] : polozky) {
            // The strip offset and byte count entries are filled here, from posunPruhu and
            // delkaPruhu or their defaults.
            if (znacka == 273) hodnota = posunPruhu ? posunPruhu : zaAdresarem;
            if (znacka == 279) hodnota = delkaPruhu < 0 ? std::uint32_t(data.size()) : std::uint32_t(delkaPruhu);
            // These tags go out as SHORT (type 3), with the value in the first two bytes of the
            // four-byte field; the others go out as LONG (type 4).
            const bool kratka = znacka == 258 || znacka == 259 || znacka == 262 || znacka == 277 || znacka == 339;
            u16(znacka);
            u16(kratka ? 3 : 4);
            u32(1);
            kratka ? (u16(std::uint16_t(hodnota)), u16(0)) : u32(hodnota);
        }
        // A zero next-directory offset ends the chain, and the strip follows directly at
        // zaAdresarem.
        u32(0);
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

// Bitwise reflected CRC-32, as PNG chunks use it. 0u − (crc & 1) is all ones when the low bit is
// set, so the polynomial is XORed in only then.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of our own encoder with its IHDR dimensions replaced (CRC mended).
std::vector<std::uint8_t> PngSRozmery(std::uint32_t sirka, std::uint32_t vyska)
{
    // An 8 × 8 image with four bytes per pixel, all 100.
    std::vector<std::uint8_t> pixely(4 * 8 * 8, 100), png;
    EXPECT_TRUE(KodujPng(pixely.data(), 8, 8, png));
    auto zapis32 = [&](std::size_t kde, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) png[kde + std::size_t(k)] = std::uint8_t(v >> (24 - 8 * k));
    };
    // The IHDR data starts at byte 16, after the 8-byte signature, the chunk length and the type:
    // width at 16, height at 20.
    zapis32(16, sirka);
    zapis32(20, vyska);
    // The CRC covers the type and the 13 data bytes, 17 bytes from offset 12, and is stored right
    // after them at 29.
    zapis32(29, Crc32(png.data() + 12, 17));
    return png;
}

TEST(TiffPng, PoskozeneSouboryKonciStavem1SDuvodem)
{
    const std::vector<std::uint8_t> text(5000, 'x');
    // Returns a copy of b with its last o bytes removed.
    auto zkraceny = [](std::vector<std::uint8_t> b, std::size_t o) { return b.resize(b.size() - o), b; };
    TiffFixture nulova, obrovska, zaKoncem, cmyk, bitu12, komprimovany, bilaNulaFloat;
    nulova.sirka = 0;
    obrovska.sirka = obrovska.vyska = 100000;
    zaKoncem.posunPruhu = 1u << 30;
    cmyk.fotometrie = 5; // separated (CMYK); a palette without its map libtiff reads as grey
    bitu12.bitu = 12;
    komprimovany.komprese = 8; // deflate over bytes that are no deflate stream
    bilaNulaFloat.fotometrie = 0;
    bilaNulaFloat.bitu = 32;
    bilaNulaFloat.format = 3;
    // 4 × 3 32-bit floats need 48 bytes, so the strip size fits and only the photometric value
    // sets this case apart.
    bilaNulaFloat.data.resize(48);
    const struct {
        const char* popis;
        const char* pripona;
        std::vector<std::uint8_t> bajty;
        bool ocekavanaPametovaZkouska = false;
    } pripady[] = {
        {"tiff truncated strip", ".tif", zkraceny(TiffFixture{}.Bajty(), 5)},
        {"tiff zero width", ".tif", nulova.Bajty()},
        {"tiff huge dimensions", ".tif", obrovska.Bajty(), true},
        {"tiff strip past the end", ".tif", zaKoncem.Bajty()},
        {"tiff CMYK", ".tif", cmyk.Bajty()},
        {"tiff 12-bit samples", ".tif", bitu12.Bajty()},
        {"tiff damaged deflate strip", ".tif", komprimovany.Bajty()},
        {"tiff white-is-zero floats", ".tif", bilaNulaFloat.Bajty()},
        {"tiff text", ".tiff", text},
        {"tiff empty", ".tif", {}},
        {"png truncated", ".png", zkraceny(PngSRozmery(8, 8), 20)},
        {"png zero width", ".png", PngSRozmery(0, 8)},
        {"png huge dimensions", ".png", PngSRozmery(100000, 100000), true},
        {"png more rows than stored", ".png", PngSRozmery(8, 9)},
        {"png text", ".png", text},
        {"png empty", ".png", {}},
    };
    DocasnaSlozka slozka;
    // The unchanged fixture must load, so each failure below comes from the single change in its
    // case.
    ASSERT_EQ([&] {
        NactenySoubor s;
        test::ZapisSoubor(slozka / "dobry.tif", TiffFixture{}.Bajty());
        NactiSoubor((slozka / "dobry.tif").string(), VolbyNacteni{}, s);
        return s.obraz.Stav;
    }(), kNacteno) << "the intact fixture must read";
    for (const auto& p : pripady) {
        const fs::path cesta = slozka / (test::NazevPripadu(p.popis) + p.pripona);
        test::ZapisSoubor(cesta, p.bajty);
        NactenySoubor soubor;
        NactiSoubor(cesta.string(), VolbyNacteni{}, soubor);
        EXPECT_EQ(soubor.obraz.Stav, kPoskozeny) << p.popis;
        EXPECT_FALSE(soubor.obraz.Chyba.empty()) << p.popis;
        // A refused file must not have reserved anywhere near its announced size: less than 1 MiB.
        EXPECT_LT(soubor.obraz.Data.capacity(), 1u << 20) << p.popis;
        if (p.ocekavanaPametovaZkouska && test::PythonMa({"resource"})) {
            // For the huge-dimension cases the CLI's peak memory is also measured when Python's
            // resource module is available; the run must end with status 1 and stay under 64 MiB.
            const auto [kb, stav] = test::SpickaPametiCli({"info", cesta.string()});
            EXPECT_EQ(stav, 1) << p.popis;
            EXPECT_LT(kb, 64 * 1024) << p.popis; // 30 GB announced
        }
    }
}

} // namespace
} // namespace kveldor
