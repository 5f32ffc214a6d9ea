/*
 * Decides by file name whether bytes come from the file on disk or from a gzip stream inflated
 * whole in the constructor. Velikost, Ctecka and Cti each branch on that choice.
 */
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

ZdrojFits::ZdrojFits(std::string cesta) : cesta_(std::move(cesta)), gzip_(JeFitsGz(cesta_))
{
    if (!gzip_) return;
    std::string chyba;
    if (!RozbalGzip(cesta_, rozbaleny_, chyba)) throw std::runtime_error(chyba);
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
        // Two comparisons keep pozice + bajtu from overflowing: pozice 10 with bajtu near 2^64
        // fails instead of wrapping.
        if (pozice > rozbaleny_.size() || bajtu > rozbaleny_.size() - pozice) return false;
        std::memcpy(cil, rozbaleny_.data() + pozice, bajtu);
        return true;
    }
    try {
        // The file is opened anew for each read, and a short read or an open error both give
        // false.
        return CteniSouboru(cesta_).Cti(pozice, cil, bajtu) == bajtu;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace kveldor
