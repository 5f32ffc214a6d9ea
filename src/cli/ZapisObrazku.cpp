#include "ZapisObrazku.h"

#include "formats/ZapisExportu.h"
#include "formats/jpeg.h"

#include <png.h>
#include <unistd.h>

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

bool ZapisPng(const TBitmapa& bitmapa, std::FILE* soubor)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> radek(std::size_t(bitmapa.Sirka) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, soubor);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, bitmapa.Sirka, bitmapa.Vyska, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < bitmapa.Vyska; ++y) {
        const std::uint32_t* pixely = bitmapa.Radek(y);
        for (std::uint32_t x = 0; x < bitmapa.Sirka; ++x) {
            radek[3 * x] = static_cast<png_byte>(pixely[x] >> 16);
            radek[3 * x + 1] = static_cast<png_byte>(pixely[x] >> 8);
            radek[3 * x + 2] = static_cast<png_byte>(pixely[x]);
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
    // A temporary file of its own in the target's folder, flushed, then
    // renamed over the target: a failed write leaves the old file whole.
    std::string adresar = fs::path(cesta).parent_path().string();
    if (!adresar.empty()) adresar += '/';
    std::string docasna;
    const int fd = VytvorDocasnySoubor(adresar, docasna);
    std::FILE* soubor = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!soubor) {
        if (fd >= 0) ::close(fd);
        chyba = "cannot create a file in the folder of " + cesta;
        return false;
    }
    bool ok = png ? ZapisPng(bitmapa, soubor) : ZapisJpeg(bitmapa, kvalitaJpeg, soubor);
    ok = std::fflush(soubor) == 0 && ::fsync(::fileno(soubor)) == 0 && ok;
    ok = std::fclose(soubor) == 0 && ok;
    std::error_code e;
    if (ok) fs::rename(docasna, cesta, e);
    if (!ok || e) {
        fs::remove(docasna, e);
        chyba = "cannot write " + cesta;
        return false;
    }
    return true;
}

} // namespace kveldor::cli
