#include "ZdrojFits.h"

#include "FitsReader.h"
#include "CteniSouboru.h"
#include "RozbalGzip.h"
#include "pripony.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace kveldor {

void ZavriCfitsio::operator()(fitsfile* soubor) const
{
    int stav = 0;
    // Handles exist only once the library is bound.
    KnihovnaCfitsio()->fits_close_file(soubor, &stav);
}

std::string TextCfitsio(int stav)
{
    char text[FLEN_STATUS] = {};
    KnihovnaCfitsio()->fits_get_errstatus(stav, text);
    return "cfitsio: " + std::string(text);
}

ZdrojFits::ZdrojFits(std::string cesta) : cesta_(std::move(cesta)), gzip_(JeFitsGz(cesta_))
{
    if (!gzip_) return;
    std::string chyba;
    if (!RozbalGzip(cesta_, rozbaleny_, chyba)) throw std::runtime_error(chyba);
    adresa_ = rozbaleny_.data();
    velikost_ = rozbaleny_.size();
}

std::uint64_t ZdrojFits::Velikost() const
{
    if (gzip_) return rozbaleny_.size();
    std::error_code chyba;
    const auto velikost = std::filesystem::file_size(cesta_, chyba);
    return chyba ? 0 : velikost;
}

std::unique_ptr<TFitsReader> ZdrojFits::Ctecka() const
{
    if (gzip_) return std::make_unique<TFitsReader>(rozbaleny_.data(), rozbaleny_.size());
    return std::make_unique<TFitsReader>(cesta_);
}

bool ZdrojFits::Cti(std::uint64_t pozice, void* cil, std::uint64_t bajtu) const
{
    if (gzip_) {
        if (pozice > rozbaleny_.size() || bajtu > rozbaleny_.size() - pozice) return false;
        std::memcpy(cil, rozbaleny_.data() + pozice, bajtu);
        return true;
    }
    try {
        return CteniSouboru(cesta_).Cti(pozice, cil, bajtu) == bajtu;
    } catch (const std::system_error&) {
        return false;
    }
}

CfitsioSoubor ZdrojFits::OtevriCfitsio(int& stav) const
{
    const TKnihovnaCfitsio& cf = Cfitsio();
    fitsfile* soubor = nullptr;
    stav = 0;
    // The disk driver takes the name as it is (no cfitsio filename syntax)
    // and gives every handle its own stream, not a shared one.
    if (gzip_)
        cf.fits_open_memfile(&soubor, "kveldor.fits", READONLY, &adresa_, &velikost_, 0, nullptr, &stav);
    else
        cf.fits_open_diskfile(&soubor, cesta_.c_str(), READONLY, &stav);
    if (stav != 0) {
        if (soubor) ZavriCfitsio{}(soubor);
        return nullptr;
    }
    return CfitsioSoubor(soubor);
}

} // namespace kveldor
