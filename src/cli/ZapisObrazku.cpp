#include "ZapisObrazku.h"

#include "formats/ZapisExportu.h"
#include "formats/jpeg.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace kveldor::cli {

namespace {

namespace fs = std::filesystem;

std::string Pripona(const std::string& cesta)
{
    std::string pripona = fs::path(cesta).extension().string();
    for (char& c : pripona) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return pripona;
}

// True when every pixel has red = green = blue.
bool Seda(const TBitmapa& bitmapa)
{
    const std::uint32_t* p = bitmapa.Pixely.as<std::uint32_t>();
    const std::uint64_t n = std::uint64_t(bitmapa.Sirka) * bitmapa.Vyska;
    std::uint32_t odchylka = 0;
    for (std::uint64_t i = 0; i < n; ++i) odchylka |= (p[i] ^ p[i] >> 8) & 0xFFFF;
    return odchylka == 0;
}

// A grey picture is written with one channel: a third of the data to
// compress. Level 1, one fixed filter and run-length matches only: on noisy
// frames as fast as storing and no larger than a deeper search, as
// thumbnails and renders are written in bulk.
bool ZapisPng(const TBitmapa& bitmapa, std::FILE* soubor)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const bool seda = Seda(bitmapa);
    const unsigned kanalu = seda ? 1 : 3;
    std::vector<png_byte> radek(std::size_t(bitmapa.Sirka) * kanalu);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, soubor);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, bitmapa.Sirka, bitmapa.Vyska, 8, seda ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < bitmapa.Vyska; ++y) {
        const std::uint32_t* pixely = bitmapa.Radek(y);
        png_byte* r = radek.data();
        for (std::uint32_t x = 0; x < bitmapa.Sirka; ++x) {
            if (seda) {
                *r++ = static_cast<png_byte>(pixely[x]);
                continue;
            }
            *r++ = static_cast<png_byte>(pixely[x] >> 16);
            *r++ = static_cast<png_byte>(pixely[x] >> 8);
            *r++ = static_cast<png_byte>(pixely[x]);
        }
        png_write_row(png, radek.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ZapisJpeg(const TBitmapa& bitmapa, int kvalita, std::FILE* soubor)
{
    std::vector<std::uint8_t> jpeg;
    return KodujJpeg(bitmapa.Pixely.data(), bitmapa.Sirka, bitmapa.Vyska, kvalita, jpeg) &&
           std::fwrite(jpeg.data(), 1, jpeg.size(), soubor) == jpeg.size();
}

} // namespace

bool ZapisObrazek(const TBitmapa& bitmapa, const std::string& cesta, int kvalitaJpeg, std::string& chyba)
{
    const std::string pripona = Pripona(cesta);
    const bool png = pripona == ".png";
    if (!png && pripona != ".jpg" && pripona != ".jpeg") {
        chyba = "the output must end in .png, .jpg or .jpeg";
        return false;
    }
    if (bitmapa.Prazdna()) {
        chyba = "nothing to write (empty picture)";
        return false;
    }
    // A new file is written under its own name, with no flush to the disk:
    // nothing is lost if that fails, and the name is removed again. A file
    // that exists is replaced through a temporary file of its own in its
    // folder, flushed, then renamed over it: a failed write leaves it whole.
    int fd = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const bool novy = fd >= 0;
    std::string docasna;
    if (!novy && errno == EEXIST) {
        std::string adresar = fs::path(cesta).parent_path().string();
        if (!adresar.empty()) adresar += '/';
        fd = VytvorDocasnySoubor(adresar, docasna);
    }
    std::FILE* soubor = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!soubor) {
        if (fd >= 0) ::close(fd);
        if (novy) ::unlink(cesta.c_str());
        chyba = "cannot create a file in the folder of " + cesta;
        return false;
    }
    bool ok = png ? ZapisPng(bitmapa, soubor) : ZapisJpeg(bitmapa, kvalitaJpeg, soubor);
    ok = std::fflush(soubor) == 0 && (novy || ::fsync(::fileno(soubor)) == 0) && ok;
    ok = std::fclose(soubor) == 0 && ok;
    std::error_code e;
    if (ok && !novy) fs::rename(docasna, cesta, e);
    if (!ok || e) {
        fs::remove(novy ? cesta : docasna, e);
        chyba = "cannot write " + cesta;
        return false;
    }
    return true;
}

} // namespace kveldor::cli
