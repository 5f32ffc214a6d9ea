#include "ZapisObrazku.h"

#include "formats/ZapisExportu.h"
#include "formats/jpeg.h"
#include "formats/png.h"

#include <fcntl.h>
#include <unistd.h>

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

bool ZapisPng(const TBitmapa& bitmapa, std::FILE* soubor)
{
    std::vector<std::uint8_t> png;
    return KodujPng(bitmapa.Pixely.data(), bitmapa.Sirka, bitmapa.Vyska, png) &&
           std::fwrite(png.data(), 1, png.size(), soubor) == png.size();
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
