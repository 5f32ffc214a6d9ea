// XISF files of an independent encoder read sample for sample as their FITS
// twins; hostile variants made from them end in status 1 with a reason, in
// bounded memory.
#include "TestSupport.h"
#include "formats/NacteniSouboru.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
namespace fs = std::filesystem;

// Folder of the shared XISF samples; each sample has a FITS twin of the same stem beside it.
fs::path SlozkaXisf() { return test::SdilenaData("xisf"); }

using test::HodnotaVzorku;

TEST(Xisf, VzorkyJakoDvojceFits)
{
    if (!fs::is_directory(SlozkaXisf())) GTEST_SKIP() << "shared sample files are not available";
    int souboru = 0;
    for (const auto& polozka : fs::directory_iterator(SlozkaXisf())) {
        if (polozka.path().extension() != ".xisf") continue;
        ++souboru;
        NactenySoubor xisf, fits;
        NactiSoubor(polozka.path().string(), VolbyNacteni{}, xisf);
        // The twin is found by swapping the extension to .fits.
        NactiSoubor(fs::path(polozka.path()).replace_extension(".fits").string(), VolbyNacteni{}, fits);
        const std::string jmeno = polozka.path().filename().string();
        ASSERT_EQ(xisf.obraz.Stav, kNacteno) << jmeno << ": " << xisf.obraz.Chyba;
        ASSERT_EQ(fits.obraz.Stav, kNacteno) << jmeno;
        EXPECT_EQ(xisf.druh, kDruhXisf);
        ASSERT_EQ(xisf.obraz.Sirka, fits.obraz.Sirka) << jmeno;
        ASSERT_EQ(xisf.obraz.Vyska, fits.obraz.Vyska) << jmeno;
        // The sample types may differ, but each pixel must carry the same number of samples.
        ASSERT_EQ(VzorkuNaPixel(xisf.obraz.TypDat), VzorkuNaPixel(fits.obraz.TypDat)) << jmeno;
        // Only with equal types can the raw bytes and the A and B values be compared directly.
        if (xisf.obraz.TypDat == fits.obraz.TypDat) {
            // Held exactly as the FITS reader holds the same samples.
            EXPECT_EQ(std::memcmp(xisf.obraz.Data.data(), fits.obraz.Data.data(), xisf.obraz.Data.size()), 0) << jmeno;
            EXPECT_EQ(xisf.obraz.Hodnoty.A, fits.obraz.Hodnoty.A) << jmeno;
            EXPECT_EQ(xisf.obraz.Hodnoty.B, fits.obraz.Hodnoty.B) << jmeno;
        }
        // Whatever the code (the twin of UInt32 samples is a 64-bit FITS),
        // every sample has the same value.
        const std::uint64_t vzorku = xisf.obraz.PocetPrvku * VzorkuNaPixel(xisf.obraz.TypDat);
        for (std::uint64_t i = 0; i < vzorku; ++i) {
            const double a = HodnotaVzorku(xisf.obraz, i), b = HodnotaVzorku(fits.obraz, i);
            // Relative tolerance of 1e-9 of the FITS value; for values under 1 it becomes an
            // absolute 1e-9.
            ASSERT_NEAR(a, b, 1e-9 * std::max(1.0, std::abs(b))) << jmeno << " sample " << i;
        }
        ASSERT_FALSE(xisf.tabulka.empty()) << jmeno;
        EXPECT_EQ(xisf.tabulka.front().Klic, "OBJECT") << jmeno;
    }
    // Exactly seven samples are expected, so a missing or extra .xisf file in the folder fails the
    // test.
    EXPECT_EQ(souboru, 7);

    NactenySoubor m42;
    NactiSoubor((SlozkaXisf() / "gray_u16_zstd_shuffle.xisf").string(), VolbyNacteni{}, m42);
    // The first four table rows of this sample, in order; the FITS cards come from the XISF
    // properties.
    const TabulkaHlavicky ocekavane{{"OBJECT", "'M 42'"}, {"EXPTIME", "120.0"}, {"FILTER", "'L'"},
                                    {"CTYPE1", "'RA---TAN'"}};
    for (std::size_t i = 0; i < ocekavane.size(); ++i) {
        EXPECT_EQ(m42.tabulka.at(i).Klic, ocekavane[i].Klic);
        EXPECT_EQ(m42.tabulka.at(i).Hodnota, ocekavane[i].Hodnota);
    }
}

// An XISF file whose XML header is changed; the attached block stays where
// it was (it lies at an absolute position past the header's room).
std::vector<std::uint8_t> ZmenenaHlavicka(const std::vector<std::uint8_t>& bajty, const std::string& co,
                                          const std::string& naCo)
{
    // The XML length is read from bytes 8 to 11, and the XML itself starts at byte 16.
    std::uint32_t delka = 0;
    std::memcpy(&delka, bajty.data() + 8, 4);
    std::string xml(bajty.begin() + 16, bajty.begin() + 16 + delka);
    const std::size_t kde = xml.find(co);
    EXPECT_NE(kde, std::string::npos) << co;
    // A missing pattern fails the expectation and returns the bytes unedited.
    if (kde == std::string::npos) return bajty;
    xml.replace(kde, co.size(), naCo);
    std::vector<std::uint8_t> vysledek = bajty;
    // Zeroes the longer of the old and new XML spans, so a shorter replacement leaves no tail of
    // the old text. The new length is then written at byte 8.
    std::fill(vysledek.begin() + 16, vysledek.begin() + 16 + std::max<std::size_t>(delka, xml.size()), 0);
    std::memcpy(vysledek.data() + 16, xml.data(), xml.size());
    const auto nova = std::uint32_t(xml.size());
    std::memcpy(vysledek.data() + 8, &nova, 4);
    return vysledek;
}

struct PripadXisf {
    const char* popis;
    const char* zdroj; // a file of the shared folder
    std::string co, naCo;
    // Truncation is applied after the header edit.
    std::size_t zkratitNa = 0; // 0: keep the whole file
    const char* pripona = ".xisf";
};

// Example: "zstd+sh:614400:2" declares 640×480×2 = 614400 bytes unpacked with 2-byte shuffle
// items. The "declaring less" cases halve the geometry and the declared size together, so the
// header agrees with itself but the codec inflates to more.
std::vector<PripadXisf> HostilniPripady()
{
    const char* zstd = "gray_u16_zstd_shuffle.xisf";
    return {
        {"truncated block", zstd, "", "", 100000},
        {"truncated header", zstd, "", "", 1000},
        {"block past the end", zstd, "attachment:4096:283527", "attachment:4096:9999999"},
        {"block position past the end", zstd, "attachment:4096:283527", "attachment:18446744073709551615:283527"},
        {"zero width", zstd, "geometry=\"640:480:1\"", "geometry=\"0:480:1\""},
        {"huge dimensions", zstd, "geometry=\"640:480:1\" colorSpace=\"Gray\" sampleFormat=\"UInt16\" compression=\"zstd+sh:614400:2\"",
         "geometry=\"4000000:4000000:1\" colorSpace=\"Gray\" sampleFormat=\"UInt16\" compression=\"zstd+sh:32000000000000:2\""},
        {"huge plain image", "gray_u8_plain.xisf", "geometry=\"200:150:1\"", "geometry=\"4000000000:4000000000:1\""},
        {"dimensions overflow", zstd, "geometry=\"640:480:1\"", "geometry=\"4294967295:4294967295:3\""},
        {"bad XML", zstd, "<Image ", "<Image <"},
        {"no image", zstd, "<Image ", "<Imagf "},
        {"zstd declaring less than it inflates to", zstd, "geometry=\"640:480:1\" colorSpace=\"Gray\" sampleFormat=\"UInt16\" compression=\"zstd+sh:614400:2\"",
         "geometry=\"640:240:1\" colorSpace=\"Gray\" sampleFormat=\"UInt16\" compression=\"zstd+sh:307200:2\""},
        {"zstd declaring more than it inflates to", zstd, "geometry=\"640:480:1\" colorSpace=\"Gray\" sampleFormat=\"UInt16\" compression=\"zstd+sh:614400:2\"",
         "geometry=\"640:960:1\" colorSpace=\"Gray\" sampleFormat=\"UInt16\" compression=\"zstd+sh:1228800:2\""},
        {"lz4 declaring less than it inflates to", "gray_f32_lz4_shuffle.xisf", "geometry=\"300:200:1\" colorSpace=\"Gray\" sampleFormat=\"Float32\" bounds=\"0:1\" compression=\"lz4+sh:240000:4\"",
         "geometry=\"300:100:1\" colorSpace=\"Gray\" sampleFormat=\"Float32\" bounds=\"0:1\" compression=\"lz4+sh:120000:4\""},
        {"zlib declaring less than it inflates to", "gray_f64_zlib.xisf", "geometry=\"100:80:1\" colorSpace=\"Gray\" sampleFormat=\"Float64\" bounds=\"0:1\" compression=\"zlib:64000\"",
         "geometry=\"100:40:1\" colorSpace=\"Gray\" sampleFormat=\"Float64\" bounds=\"0:1\" compression=\"zlib:32000\""},
        {"subblocks past the block", zstd, "compression=\"zstd+sh:614400:2\"", "compression=\"zstd+sh:614400:2\" subblocks=\"283527,307200:5,307200\""},
        {"shuffle item size of another sample", zstd, "zstd+sh:614400:2", "zstd+sh:614400:4"},
        {"unknown codec", zstd, "zstd+sh:614400:2", "bzip2+sh:614400:2"},
        {"complex samples", zstd, "sampleFormat=\"UInt16\"", "sampleFormat=\"Complex32\""},
        {"inline data", "gray_u8_plain.xisf", "location=\"attachment:4096:30000\"", "location=\"inline:base64\""},
        {"colour space of three channels named grey", "rgb_u16_lz4hc_shuffle.xisf", "colorSpace=\"RGB\"", "colorSpace=\"Gray\""},
        {"big-endian samples", "gray_u8_plain.xisf", "sampleFormat=\"UInt8\"", "sampleFormat=\"UInt8\" byteOrder=\"big\""},
        {"distributed header", "gray_u8_plain.xisf", "", "", 0, ".xish"},
    };
}

TEST(Xisf, HostilniSouboryKonciStavem1SDuvodem)
{
    if (!fs::is_directory(SlozkaXisf())) GTEST_SKIP() << "shared sample files are not available";
    DocasnaSlozka slozka;
    for (const PripadXisf& p : HostilniPripady()) {
        std::vector<std::uint8_t> bajty = test::CtiSoubor(SlozkaXisf() / p.zdroj);
        if (!p.co.empty()) bajty = ZmenenaHlavicka(bajty, p.co, p.naCo);
        if (p.zkratitNa) bajty.resize(p.zkratitNa);
        // A distributed header is just the XML, cut from byte 16 using the length at byte 8.
        if (std::string(p.pripona) == ".xish") { // the XML header alone
            std::uint32_t delka = 0;
            std::memcpy(&delka, bajty.data() + 8, 4);
            bajty = std::vector<std::uint8_t>(bajty.begin() + 16, bajty.begin() + 16 + delka);
        }
        // Each case gets its own file name derived from its description.
        const fs::path cesta = slozka / (test::NazevPripadu(p.popis) + p.pripona);
        test::ZapisSoubor(cesta, bajty);
        NactenySoubor soubor;
        NactiSoubor(cesta.string(), VolbyNacteni{}, soubor);
        EXPECT_EQ(soubor.obraz.Stav, kPoskozeny) << p.popis;
        EXPECT_FALSE(soubor.obraz.Chyba.empty()) << p.popis;
        // Data below 1 MiB of capacity shows that no buffer was reserved from the hostile sizes.
        EXPECT_LT(soubor.obraz.Data.capacity(), 1u << 20) << p.popis;
        // The header table must also be left empty on refusal.
        EXPECT_TRUE(soubor.tabulka.empty()) << p.popis;
    }
}

// Files announcing gigabytes are refused before any allocation: the whole
// process stays under the largest intact image it reads plus a constant.
TEST(Xisf, HostilniSouboryVOmezenePameti)
{
    if (!fs::is_directory(SlozkaXisf()) || !test::PythonMa({"resource"})) GTEST_SKIP() << "no shared files or python3";
    DocasnaSlozka slozka;
    // Runs the CLI's "info" on a path; the result is used as peak kilobytes and exit status.
    auto spicka = [](const fs::path& cesta) { return test::SpickaPametiCli({"info", cesta.string()}); };
    // The baseline is the peak of a tiny intact inline file.
    const auto [zaklad, stavZakladu] = spicka(SlozkaXisf() / "gray_u16_tiny_inline.xisf");
    ASSERT_EQ(stavZakladu, 0);
    for (const PripadXisf& p : HostilniPripady()) {
        // Only header-edited cases; truncations and the distributed header are not measured.
        if (p.co.empty()) continue;
        const fs::path cesta = slozka / (test::NazevPripadu(p.popis) + ".xisf");
        test::ZapisSoubor(cesta, ZmenenaHlavicka(test::CtiSoubor(SlozkaXisf() / p.zdroj), p.co, p.naCo));
        const auto [kb, stav] = spicka(cesta);
        EXPECT_EQ(stav, 1) << p.popis;
        // The intact images are at most 600 kB; their twice (compressed and
        // shuffled copies) and a margin bound every hostile variant.
        EXPECT_LT(kb, zaklad + 4 * 1024) << p.popis;
    }
}

} // namespace
} // namespace kveldor
