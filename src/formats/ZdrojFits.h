// Where the bytes of a FITS file are read from: the file itself, or its
// inflated copy in memory when the file is gzip-compressed. Both the
// primary-HDU reader and cfitsio (one handle per worker) read through it.
#pragma once

#include "SampleBuffer.h"

#include "knihovna_cfitsio.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kveldor {

class TFitsReader;

struct ZavriCfitsio {
    void operator()(fitsfile* soubor) const;
};
using CfitsioSoubor = std::unique_ptr<fitsfile, ZavriCfitsio>;

// cfitsio's text for a status code.
std::string TextCfitsio(int stav);

class ZdrojFits {
public:
    // A name ending in .fits.gz, .fit.gz or .fts.gz is inflated here; a
    // stream that cannot be inflated throws std::runtime_error with the
    // inflater's message.
    explicit ZdrojFits(std::string cesta);
    ZdrojFits(const ZdrojFits&) = delete;
    ZdrojFits& operator=(const ZdrojFits&) = delete;

    bool Gzip() const { return gzip_; }
    std::uint64_t Velikost() const;
    std::unique_ptr<TFitsReader> Ctecka() const;
    // Reads `bajtu` bytes at `pozice`; false when the file has fewer.
    bool Cti(std::uint64_t pozice, void* cil, std::uint64_t bajtu) const;
    // A handle of its own, read-only, on the primary HDU; null with
    // `stav` set when cfitsio cannot open the file. Throws
    // std::runtime_error when cfitsio cannot be loaded.
    CfitsioSoubor OtevriCfitsio(int& stav) const;

private:
    std::string cesta_;
    bool gzip_ = false;
    SampleBuffer rozbaleny_;
    // cfitsio keeps the addresses of these two for the life of every
    // handle on the memory copy.
    mutable void* adresa_ = nullptr;
    mutable std::size_t velikost_ = 0;
};

} // namespace kveldor
