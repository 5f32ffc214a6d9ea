/*
 * Writes export files and a coordinates log through POSIX calls. ZapisExport fills a randomly
 * named temporary file, syncs and closes it, then renames it without replacement to the first free
 * numbered name. UlozSouradnice appends one line with a single write and truncates back on a
 * partial one. Popisovac closes descriptors on every return, and its Zavri makes a failed close
 * count as a failed write.
 */
#include "ZapisExportu.h"

#include "BezpecnyZapis.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kveldor {

namespace {

// A descriptor closed at the end of its scope.
class Popisovac {
public:
    explicit Popisovac(int fd) : fd_(fd) {}
    ~Popisovac()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Popisovac(const Popisovac&) = delete;
    Popisovac& operator=(const Popisovac&) = delete;
    int fd() const { return fd_; }
    // Closes now; false when the close itself reports a lost write.
    bool Zavri()
    {
        // fd_ is cleared first so that the destructor never closes the number a second time.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool ZapisVse(int fd, std::span<const std::uint8_t> obsah)
{
    while (!obsah.empty()) {
        const ssize_t zapsano = ::write(fd, obsah.data(), obsah.size());
        // An interrupted write is retried, and a write of zero bytes counts as failure so the loop
        // cannot spin.
        if (zapsano < 0 && errno == EINTR) continue;
        if (zapsano <= 0) return false;
        obsah = obsah.subspan(std::size_t(zapsano));
    }
    return true;
}

} // namespace

int VytvorDocasnySoubor(const std::string& adresar, std::string& cesta)
{
    std::random_device nahoda;
    for (int pokus = 0; pokus < 100; ++pokus) {
        char znaky[17];
        // Two 32-bit values give 16 hex digits plus the terminator. O_EXCL makes a taken name fail
        // with EEXIST, the only error that tries again, up to 100 times.
        std::snprintf(znaky, sizeof znaky, "%08x%08x", nahoda(), nahoda());
        cesta = adresar + ".kveldor-" + znaky + ".tmp";
        const int fd = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string ZakladNazvuExportu(std::string_view nazevSouboru)
{
    nazevSouboru = nazevSouboru.substr(0, 255);
    // A name without a full stop is kept whole, and one starting with a full stop gives an empty
    // base.
    return std::string(nazevSouboru.substr(0, nazevSouboru.find('.')));
}

TVysledekExportu ZapisExport(const std::string& adresar, std::string_view zaklad, std::string_view pripona,
                             std::span<const std::uint8_t> obsah)
{
    TVysledekExportu vysledek;
    const auto selhani = [&](StavZapisu stav, std::string cesta, int chyba) {
        vysledek.Stav = stav;
        vysledek.Cesta = cesta.empty() ? "." : std::move(cesta);
        vysledek.Duvod = std::strerror(chyba);
        return vysledek;
    };
    std::string docasna;
    Popisovac soubor(VytvorDocasnySoubor(adresar, docasna));
    if (soubor.fd() < 0) return selhani(StavZapisu::NelzeVytvorit, adresar, errno);
    const bool zapsano = ZapisVse(soubor.fd(), obsah) && ::fsync(soubor.fd()) == 0;
    // errno is saved before the close can overwrite it; the close's errno is used only when the
    // write itself succeeded.
    const int chybaZapisu = errno;
    if (!soubor.Zavri() || !zapsano) {
        const int chyba = zapsano ? errno : chybaZapisu;
        ::unlink(docasna.c_str());
        return selhani(StavZapisu::NelzeZapsat, adresar, chyba);
    }
    const std::string predpona = adresar + std::string(zaklad) + std::string(pripona);
    std::string cil;
    int chyba = EEXIST;
    // Tries n = 1, 2, ... while the name is taken; success or any other error ends the loop, and
    // after 999999 taken names the last EEXIST is reported.
    for (std::uint32_t n = 1; n < 1000000 && chyba == EEXIST; ++n) {
        cil = predpona + std::to_string(n) + ".jpg";
        chyba = PrejmenujBezNahrazeni(docasna, cil);
    }
    if (chyba == 0) {
        vysledek.Stav = StavZapisu::Zapsano;
        vysledek.Cesta = std::move(cil);
        return vysledek;
    }
    ::unlink(docasna.c_str());
    return selhani(StavZapisu::NelzeZapsat, cil, chyba);
}

std::string TextSouradnice(float hodnota)
{
    char text[64];
    // to_chars ignores the locale; 1523.46f gives "1523.5".
    const auto konec = std::to_chars(text, text + sizeof text, hodnota, std::chars_format::fixed, 1);
    return std::string(text, konec.ptr);
}

StavZapisu UlozSouradnice(const std::string& adresar, std::string_view nazevSouboru, std::string_view jmeno, float x,
                          float y)
{
    const std::string cesta = adresar + std::string(nazevSouboru);
    // Non-blocking: a pipe of that name must not stop the window.
    Popisovac soubor(::open(cesta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (soubor.fd() < 0) {
        struct stat udaje;
        // lstat tells a name that exists but cannot be opened from one that could not be created.
        return ::lstat(cesta.c_str(), &udaje) == 0 ? StavZapisu::NelzeOtevrit : StavZapisu::NelzeVytvorit;
    }
    struct stat udaje;
    if (::fstat(soubor.fd(), &udaje) != 0 || !S_ISREG(udaje.st_mode)) return StavZapisu::NelzeOtevrit;

    std::string radek(jmeno);
    radek += '\t';
    radek += TextSouradnice(x);
    radek += '\t';
    radek += TextSouradnice(y);
    radek += '\n';
    // One write per line; what a full disk or a size limit cut off is taken
    // back, so that the file never ends in half a line.
    const ssize_t zapsano = ::write(soubor.fd(), radek.data(), radek.size());
    if (zapsano != ssize_t(radek.size())) {
        if (zapsano > 0) {
            // Truncates to the size fstat saw before the write, which drops the partial line.
            const int zkraceno = ::ftruncate(soubor.fd(), udaje.st_size);
            (void)zkraceno; // the message is the same either way
        }
        return StavZapisu::NelzeZapsat;
    }
    return soubor.Zavri() ? StavZapisu::Zapsano : StavZapisu::NelzeZapsat;
}

} // namespace kveldor
