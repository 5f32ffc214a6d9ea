/*
 * Builds compressed FITS fixtures and finds the parts inside them that tests damage.
 * KomprimujDlazdice runs cfitsio's tile compressor over a plain image, and Gzip wraps a whole file
 * with zlib. ZmenKartu rewrites one header card's value in a copy of the bytes.
 * NajdiTabulkuDlazdic and TabulkaDlazdic::Dlazdice locate the binary table and the bytes of one
 * tile. Cards are matched only at offsets that are multiples of 80, the FITS card length, so the
 * same text inside another card's value or comment is skipped. Every failure is thrown as
 * std::runtime_error.
 */
#include "KomprimovaneFits.h"

#include "TestSupport.h"

#include <fitsio.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kveldor::test {

namespace {

// cfitsio reports success as status 0; any other status becomes an exception carrying cfitsio's
// text, prefixed with the step that failed.
void Kontrola(int stav, const char* kde)
{
    if (stav == 0) return;
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(stav, text);
    throw std::runtime_error(std::string(kde) + ": " + text);
}

} // namespace

void KomprimujDlazdice(const std::filesystem::path& vstup, const std::filesystem::path& vystup,
                       const std::string& typ, const std::vector<long>& dlazdice, KvantovaniFixture kvantovani)
{
    // An unknown typ makes at() throw std::out_of_range before any file is written.
    static const std::map<std::string, int> kTypy{
        {"RICE_1", RICE_1}, {"GZIP_1", GZIP_1}, {"GZIP_2", GZIP_2}, {"PLIO_1", PLIO_1}, {"HCOMPRESS_1", HCOMPRESS_1}};
    int stav = 0;
    fitsfile* zdroj = nullptr;
    fitsfile* cil = nullptr;
    // Removed first, because cfitsio will not create a file over an existing one.
    std::filesystem::remove(vystup);
    fits_open_diskfile(&zdroj, vstup.c_str(), READONLY, &stav);
    Kontrola(stav, "open");
    // cfitsio routines do nothing once the status is non-zero, so one check after compression
    // covers every call from here on.
    fits_create_diskfile(&cil, vystup.c_str(), &stav);
    fits_set_compression_type(cil, kTypy.at(typ), &stav);
    std::vector<long> osy(dlazdice);
    fits_set_tile_dim(cil, static_cast<int>(osy.size()), osy.data(), &stav);
    fits_set_quantize_level(cil, kvantovani.uroven, &stav); // 0: floats losslessly
    if (kvantovani.uroven != 0.0f) fits_set_quantize_method(cil, kvantovani.metoda, &stav);
    // cfitsio seeds the dither from the clock unless told: a fixed seed keeps
    // a fixture's bytes, and so its damaged variants, the same on every run.
    fits_set_dither_seed(cil, 1, &stav);
    if (kvantovani.meritkoH != 0.0f) fits_set_hcomp_scale(cil, kvantovani.meritkoH, &stav);
    if (kvantovani.vyhlazeni != 0) fits_set_hcomp_smooth(cil, kvantovani.vyhlazeni, &stav);
    fits_img_compress(zdroj, cil, &stav);
    // Closing uses a separate status, so both files are closed even after a failure and the
    // compression error in stav is not replaced.
    int zavreni = 0;
    fits_close_file(cil, &zavreni);
    fits_close_file(zdroj, &zavreni);
    Kontrola(stav, "compress");
}

std::vector<std::uint8_t> ZmenKartu(std::vector<std::uint8_t> bajty, const std::string& klic, const std::string& hodnota)
{
    std::string karta = klic;
    karta.resize(8, ' ');
    karta += "= ";
    // For key "NAXIS1" and value "12", the card text is "NAXIS1  = " and the value field is 18
    // spaces followed by "12".
    const std::string cislo = std::string(20 - std::min<std::size_t>(20, hodnota.size()), ' ') + hodnota;
    const std::string text(bajty.begin(), bajty.end());
    std::size_t kde = text.find(karta);
    while (kde != std::string::npos && kde % 80 != 0) kde = text.find(karta, kde + 1);
    if (kde == std::string::npos) throw std::runtime_error("no card " + klic);
    // Offset 10 is column 11, where a card's value field starts.
    std::copy(cislo.begin(), cislo.end(), bajty.begin() + static_cast<std::ptrdiff_t>(kde + 10));
    return bajty;
}

namespace {

// Reads the integer in columns 11-30 of the first card named klic at or after od; stoul skips the
// leading spaces.
std::size_t Cele(const std::string& text, const std::string& klic, std::size_t od)
{
    std::string karta = klic;
    karta.resize(8, ' ');
    std::size_t kde = text.find(karta + "=", od);
    while (kde != std::string::npos && kde % 80 != 0) kde = text.find(karta + "=", kde + 1);
    if (kde == std::string::npos) throw std::runtime_error("no card " + klic);
    return std::stoul(text.substr(kde + 10, 20));
}

std::uint32_t CtiBE32(const std::vector<std::uint8_t>& b, std::size_t kde)
{
    // FITS tables store integers big-endian.
    return std::uint32_t(b[kde]) << 24 | std::uint32_t(b[kde + 1]) << 16 | std::uint32_t(b[kde + 2]) << 8 | b[kde + 3];
}

} // namespace

TabulkaDlazdic NajdiTabulkuDlazdic(const std::vector<std::uint8_t>& bajty)
{
    const std::string text(bajty.begin(), bajty.end());
    std::size_t zacatek = text.find("XTENSION= 'BINTABLE'");
    while (zacatek != std::string::npos && zacatek % 80 != 0) zacatek = text.find("XTENSION= 'BINTABLE'", zacatek + 1);
    if (zacatek == std::string::npos) throw std::runtime_error("no binary table");
    std::size_t konec = text.find("END ", zacatek);
    while (konec != std::string::npos && konec % 80 != 0) konec = text.find("END ", konec + 1);
    TabulkaDlazdic t;
    // Table rows start at the end of the header block that holds END: END at offset 5680 gives (1
    // + 1) * 2880 = 5760.
    t.radky = (konec / 2880 + 1) * 2880;
    t.sirkaRadku = Cele(text, "NAXIS1", zacatek);
    // The heap follows the NAXIS2 rows of NAXIS1 bytes each: 10 rows of 8 bytes put it 80 bytes
    // past radky.
    t.heap = t.radky + t.sirkaRadku * Cele(text, "NAXIS2", zacatek);
    return t;
}

std::pair<std::size_t, std::size_t> TabulkaDlazdic::Dlazdice(const std::vector<std::uint8_t>& bajty,
                                                             std::size_t t) const
{
    const std::size_t kde = Popisovac(t);
    // A P descriptor holds the length and then the heap offset, each as a 32-bit integer; the
    // offset is turned into a position in the file.
    return {heap + CtiBE32(bajty, kde + 4), CtiBE32(bajty, kde)};
}

void Gzip(const std::filesystem::path& vstup, const std::filesystem::path& vystup)
{
    const std::vector<std::uint8_t> bajty = CtiSoubor(vstup);
    gzFile soubor = gzopen(vystup.c_str(), "wb");
    if (!soubor) throw std::runtime_error("gzopen " + vystup.string());
    // An empty input writes nothing and still counts as success; gzwrite returns 0 on error.
    const bool ok = bajty.empty() || gzwrite(soubor, bajty.data(), static_cast<unsigned>(bajty.size())) > 0;
    // gzclose runs before the write result is checked, so the handle is released even when the
    // write failed.
    if (gzclose(soubor) != Z_OK || !ok) throw std::runtime_error("gzwrite " + vystup.string());
}

} // namespace kveldor::test
