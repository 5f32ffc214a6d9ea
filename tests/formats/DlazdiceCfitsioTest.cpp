// Our tile decoders against cfitsio's reading of the same files, byte for
// byte before any rescale: images of every sample type cfitsio's
// compressor takes (it takes no 64-bit integers) compressed by
// cfitsio's compressor in every method (lossless, quantised floats with
// each dither, lossy H-compress), in tiles of whole rows and in tiles that
// do not divide the image, and fpack's output of the shared sample images.
#include "KomprimovaneFits.h"
#include "TestSupport.h"
#include "formats/DlazdicovyObraz.h"
#include "formats/FitsKomprese.h"
#include "formats/FitsReader.h"
#include "formats/HduFits.h"
#include "formats/ZdrojFits.h"

#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
using test::FitsFixture;
namespace fs = std::filesystem;

// The samples as our reader leaves them before the rescale, with the
// header's pixel-format code; empty with the reason when it refuses.
std::vector<std::uint8_t> NaseVzorky(const fs::path& cesta, std::uint32_t& kod, std::string& chyba)
{
    const ZdrojFits zdroj(cesta.string());
    HduFits hdu;
    if (CtiHdu(zdroj, 0, true, hdu, chyba) != CteniHdu::Precteno) return {};
    do {
        if (CtiHdu(zdroj, hdu.Dalsi(), false, hdu, chyba) != CteniHdu::Precteno) return {};
    } while (hdu.Logicka("ZIMAGE") != true);
    DlazdicovyObraz obraz;
    if (!PopisDlazdic(hdu, zdroj.Velikost(), obraz, chyba)) return {};
    const std::string bloky = ObnovenaHlavicka(hdu, obraz);
    TFitsReader hlavicka(reinterpret_cast<const std::uint8_t*>(bloky.data()), bloky.size());
    if (!hlavicka.CtiHlavicku()) return {};
    kod = hlavicka.TypDat;
    std::vector<std::uint8_t> vzorky(hlavicka.BajtuVPameti());
    CteniKomprimovanych cteni(zdroj, obraz, hlavicka, chyba);
    if (!cteni.Cti(vzorky.data(), nullptr, nullptr, nullptr)) return {};
    return vzorky;
}

// The same through cfitsio: stored integers (the sign bit inverted for the
// unsigned layouts, as BZERO 2^15 or 2^31 makes them), scaled values for
// the other codes, undefined floats as NaN; colour planes interleaved.
std::vector<std::uint8_t> VzorkyCfitsio(const fs::path& cesta, std::uint32_t kod)
{
    int stav = 0, typHdu = 0;
    fitsfile* f = nullptr;
    fits_open_diskfile(&f, cesta.c_str(), READONLY, &stav);
    fits_movabs_hdu(f, 2, &typHdu, &stav);
    long osy[3] = {1, 1, 1};
    fits_get_img_size(f, 3, osy, &stav);
    int typ = TDOUBLE;
    double bzero = 0;
    bool vlastni = true;
    switch (kod) {
    case kU8Sedy: case kU8Barva: case kS8Sedy: typ = TBYTE; break;
    case kU16Sedy: case kU16Barva: case kS16Sedy: case kS16Barva: typ = TUSHORT, bzero = 32768; break;
    case kU32Sedy: case kU32Barva: typ = TUINT, bzero = 2147483648.0; break;
    case kS32Sedy: typ = TINT; break;
    case kS64Sedy: typ = TLONGLONG, vlastni = false; break;
    case kF32Sedy: case kF32Barva: typ = TFLOAT, vlastni = false; break;
    default: vlastni = false; break;
    }
    if (vlastni) fits_set_bscale(f, 1.0, bzero, &stav);
    const unsigned bajtu = BajtuNaVzorek(kod), rovin = JeBarevnyKod(kod) ? 3 : 1;
    const std::uint64_t pixelu = static_cast<std::uint64_t>(osy[0]) * osy[1];
    std::vector<std::uint8_t> rovina(pixelu * bajtu), vysledek(pixelu * bajtu * rovin);
    float nanF = std::numeric_limits<float>::quiet_NaN();
    double nanD = std::numeric_limits<double>::quiet_NaN();
    void* nedefinovane = typ == TFLOAT ? static_cast<void*>(&nanF) : typ == TDOUBLE ? &nanD : nullptr;
    for (unsigned k = 0; k < rovin; ++k) {
        int nejake = 0;
        fits_read_img(f, typ, static_cast<LONGLONG>(k * pixelu + 1), static_cast<LONGLONG>(pixelu), nedefinovane,
                      rovina.data(), &nejake, &stav);
        for (std::uint64_t i = 0; i < pixelu; ++i)
            std::memcpy(&vysledek[(i * rovin + k) * bajtu], &rovina[i * bajtu], bajtu);
    }
    int zavreni = 0;
    fits_close_file(f, &zavreni);
    if (stav != 0) return {};
    return vysledek;
}

void OverShodu(const fs::path& cesta, const std::string& popis)
{
    std::uint32_t kod = 0;
    std::string chyba;
    const auto nase = NaseVzorky(cesta, kod, chyba);
    ASSERT_FALSE(nase.empty()) << popis << ": " << chyba;
    const auto cfitsio = VzorkyCfitsio(cesta, kod);
    ASSERT_EQ(nase.size(), cfitsio.size()) << popis;
    for (std::size_t i = 0; i < nase.size(); ++i)
        if (nase[i] != cfitsio[i]) {
            ADD_FAILURE() << popis << ": code " << kod << ", first difference at byte " << i << ": " << int(nase[i])
                          << " against " << int(cfitsio[i]);
            return;
        }
}

struct Predloha {
    const char* nazev;
    int bitpix;
    const char* bzero;
    unsigned rovin;
};

// A 53 x 37 sky with stars, as the sample type holds it (PLIO only small
// non-negative values; in the floats a NaN, and ten constant rows, whose
// tiles cannot be quantised and are kept whole in GZIP_COMPRESSED_DATA).
fs::path ZapisPredlohu(const DocasnaSlozka& slozka, const Predloha& p, bool maska)
{
    const std::uint64_t w = 53, h = 37, n = w * h * std::max(1u, p.rovin);
    std::mt19937 nahoda(11);
    std::normal_distribution<double> sum(900, 25);
    std::vector<double> v(n);
    for (std::uint64_t i = 0; i < n; ++i) v[i] = sum(nahoda) + (i % 97 == 5 ? 20000 : 0);
    std::vector<std::uint8_t> data;
    auto cele = [&](auto typ, double posun, double meritko) {
        using T = decltype(typ);
        std::vector<T> t(n);
        for (std::uint64_t i = 0; i < n; ++i)
            t[i] = static_cast<T>(maska ? std::fmod(std::abs(v[i]), 200) : v[i] * meritko + posun);
        return test::BigEndian(t);
    };
    switch (p.bitpix) {
    case 8: data = cele(std::uint8_t{}, -800, 1); break;
    case 16: data = cele(std::int16_t{}, std::strcmp(p.bzero, "0") ? -32768 : -1200, 20); break;
    case 32: data = cele(std::int32_t{}, std::strcmp(p.bzero, "0") ? -2147483648.0 : -2000000, 3000); break;
    case -32: {
        std::vector<float> t(n);
        for (std::uint64_t i = 0; i < n; ++i) t[i] = i < w * 10 ? 7.25f : static_cast<float>(v[i] * 0.37 - 100);
        t[w * 20 + 7] = std::numeric_limits<float>::quiet_NaN();
        data = test::BigEndian(t);
        break;
    }
    default: {
        std::vector<double> t(n);
        for (std::uint64_t i = 0; i < n; ++i) t[i] = i < w * 10 ? 7.25 : v[i] * 1e-3 - 0.5;
        data = test::BigEndian(t);
        break;
    }
    }
    const fs::path cesta = slozka / (std::string(p.nazev) + (maska ? "_maska" : "") + ".fits");
    FitsFixture::Obraz(p.bitpix, w, h, p.rovin).Karta("BZERO", p.bzero).Data(data).Zapis(cesta);
    return cesta;
}

TEST(DlazdiceCfitsio, KazdyTypAMetodaJakoCfitsio)
{
    DocasnaSlozka slozka;
    const Predloha predlohy[] = {{"u8", 8, "0", 0},       {"s16", 16, "0", 0},    {"u16", 16, "32768", 0},
                                 {"s32", 32, "0", 0},     {"u32", 32, "2147483648", 0},
                                 {"f32", -32, "0", 0},   {"f64", -64, "0", 0},
                                 {"rgb16", 16, "32768", 3}};
    const test::KvantovaniFixture bezeztratove, bezRozptylu{4.0f, NO_DITHER}, rozptyl1{4.0f, SUBTRACTIVE_DITHER_1},
        rozptyl2{4.0f, SUBTRACTIVE_DITHER_2}, hrube{0.0f, 0, 2.5f}, hladke{0.0f, 0, 2.5f, 1};
    int overeno = 0;
    for (const Predloha& p : predlohy) {
        const bool desetinna = p.bitpix < 0;
            for (const char* metoda : {"RICE_1", "GZIP_1", "GZIP_2", "PLIO_1", "HCOMPRESS_1"}) {
            const std::string m = metoda;
            // PLIO holds values below 2^24 only: no unsigned 32-bit image.
            if ((m == "PLIO_1" && (desetinna || std::strcmp(p.nazev, "u32") == 0)) || (m == "HCOMPRESS_1" && p.rovin == 3))
                continue;
            const fs::path zdroj = ZapisPredlohu(slozka, p, m == "PLIO_1");
            std::vector<test::KvantovaniFixture> volby{bezeztratove};
            if (desetinna) volby = {rozptyl1, rozptyl2, bezRozptylu};
            if (desetinna && m.starts_with("GZIP")) volby.push_back(bezeztratove);
            if (m == "HCOMPRESS_1" && !desetinna) volby.insert(volby.end(), {hrube, hladke});
            for (const auto& v : volby)
                for (std::vector<long> dlazdice : {std::vector<long>{53, 1, 1}, std::vector<long>{16, 10, 1}}) {
                    if (m == "HCOMPRESS_1" && dlazdice[1] == 1) dlazdice[1] = 16; // it needs four rows
                    const std::string popis = std::string(p.nazev) + " " + m + " q" + std::to_string(v.uroven) +
                                              " d" + std::to_string(v.metoda) + " h" + std::to_string(v.meritkoH) +
                                              (v.vyhlazeni ? " smooth" : "") +
                                              " tile " + std::to_string(dlazdice[0]) + "x" + std::to_string(dlazdice[1]);
                    const fs::path fz = slozka / "obraz.fits.fz";
                    std::vector<long> osy(dlazdice.begin(), dlazdice.begin() + (p.rovin == 3 ? 3 : 2));
                    try {
                        test::KomprimujDlazdice(zdroj, fz, m, osy, v);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << popis << ": " << e.what();
                        continue;
                    }
                    OverShodu(fz, popis);
                    ++overeno;
                }
        }
    }
    EXPECT_GE(overeno, 90);
}

// Integers scaled beyond 64 bits (BSCALE 1E308) stop at the range's ends,
// as cfitsio stops them (found by fuzzing: the conversion overflowed).
TEST(DlazdiceCfitsio, PreteceniMeritkaKonciNaKrajiRozsahu)
{
    DocasnaSlozka slozka;
    std::vector<std::int16_t> vzorky(40 * 20);
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = static_cast<std::int16_t>(i % 3) - 1;
    FitsFixture::Obraz(16, 40, 20).Data(test::BigEndian(vzorky)).Zapis(slozka / "a.fits");
    test::KomprimujDlazdice(slozka / "a.fits", slozka / "a.fits.fz", "RICE_1", {40, 1});
    // The scale set in the table's header in place of its EXTNAME.
    auto bajty = test::CtiSoubor(slozka / "a.fits.fz");
    const std::string text(bajty.begin(), bajty.end());
    const std::size_t kde = text.find("EXTNAME = 'COMPRESSED_IMAGE'");
    ASSERT_NE(kde, std::string::npos);
    std::string karta = "BSCALE  =                1E308";
    karta.resize(80, ' ');
    std::copy(karta.begin(), karta.end(), bajty.begin() + static_cast<std::ptrdiff_t>(kde));
    test::ZapisSoubor(slozka / "b.fits.fz", bajty);
    std::uint32_t kod = 0;
    std::string chyba;
    const auto nase = NaseVzorky(slozka / "b.fits.fz", kod, chyba);
    ASSERT_EQ(kod, kS64Sedy) << chyba;
    ASSERT_EQ(nase.size(), vzorky.size() * 8);
    for (std::size_t i = 0; i < vzorky.size(); ++i) {
        std::int64_t v = 0;
        std::memcpy(&v, &nase[i * 8], 8);
        const std::int64_t ocekavany = vzorky[i] > 0   ? std::numeric_limits<std::int64_t>::max()
                                       : vzorky[i] < 0 ? std::numeric_limits<std::int64_t>::min()
                                                       : 0;
        ASSERT_EQ(v, ocekavany) << i;
    }
}

// fpack's defaults (floats quantised at level 4 with the first dither) on
// the shared sample images that hold a primary image.
TEST(DlazdiceCfitsio, FpackSdilenychSouboruJakoCfitsio)
{
    if (!fs::is_directory(test::SdilenaData("fits"))) GTEST_SKIP() << "shared sample files are not available";
    if (test::Spust("command -v fpack >/dev/null").kod != 0) GTEST_SKIP() << "fpack (libcfitsio-bin) is missing";
    DocasnaSlozka slozka;
    int overeno = 0;
    for (const auto& polozka : fs::directory_iterator(test::SdilenaData("fits"))) {
        const fs::path vstup = polozka.path();
        if (vstup.extension() != ".fits" && vstup.extension() != ".fit") continue;
        TFitsReader primarni(vstup.string());
        if (!primarni.CtiHlavicku() || primarni.Naxis1 * primarni.Naxis2 > 4000000) continue;
        for (const char* prepinac : {"-r", "-g1", "-g2", "-h"}) {
            if (std::string(prepinac) == "-h" && primarni.Naxis == 3) continue;
            const fs::path fz = slozka / "sdileny.fits.fz";
            fs::remove(fz);
            const auto fpack = test::Spust("fpack " + std::string(prepinac) + " -O " + test::Uvozovky(fz.string()) +
                                           " " + test::Uvozovky(vstup.string()) + " 2>&1");
            if (fpack.kod != 0 || !fs::exists(fz)) continue; // a combination fpack refuses
            OverShodu(fz, vstup.filename().string() + " fpack " + prepinac);
            ++overeno;
        }
    }
    EXPECT_GE(overeno, 4);
}

} // namespace
} // namespace kveldor
