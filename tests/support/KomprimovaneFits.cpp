#include "KomprimovaneFits.h"

#include "TestSupport.h"

#include <fitsio.h>
#include <zlib.h>

#include <map>
#include <stdexcept>

namespace kveldor::test {

namespace {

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
    static const std::map<std::string, int> kTypy{
        {"RICE_1", RICE_1}, {"GZIP_1", GZIP_1}, {"GZIP_2", GZIP_2}, {"PLIO_1", PLIO_1}, {"HCOMPRESS_1", HCOMPRESS_1}};
    int stav = 0;
    fitsfile* zdroj = nullptr;
    fitsfile* cil = nullptr;
    std::filesystem::remove(vystup);
    fits_open_diskfile(&zdroj, vstup.c_str(), READONLY, &stav);
    Kontrola(stav, "open");
    fits_create_diskfile(&cil, vystup.c_str(), &stav);
    fits_set_compression_type(cil, kTypy.at(typ), &stav);
    std::vector<long> osy(dlazdice);
    fits_set_tile_dim(cil, static_cast<int>(osy.size()), osy.data(), &stav);
    fits_set_quantize_level(cil, kvantovani.uroven, &stav); // 0: floats losslessly
    if (kvantovani.uroven != 0.0f) fits_set_quantize_method(cil, kvantovani.metoda, &stav);
    if (kvantovani.meritkoH != 0.0f) fits_set_hcomp_scale(cil, kvantovani.meritkoH, &stav);
    fits_img_compress(zdroj, cil, &stav);
    int zavreni = 0;
    fits_close_file(cil, &zavreni);
    fits_close_file(zdroj, &zavreni);
    Kontrola(stav, "compress");
}

void Gzip(const std::filesystem::path& vstup, const std::filesystem::path& vystup)
{
    const std::vector<std::uint8_t> bajty = CtiSoubor(vstup);
    gzFile soubor = gzopen(vystup.c_str(), "wb");
    if (!soubor) throw std::runtime_error("gzopen " + vystup.string());
    const bool ok = bajty.empty() || gzwrite(soubor, bajty.data(), static_cast<unsigned>(bajty.size())) > 0;
    if (gzclose(soubor) != Z_OK || !ok) throw std::runtime_error("gzwrite " + vystup.string());
}

} // namespace kveldor::test
