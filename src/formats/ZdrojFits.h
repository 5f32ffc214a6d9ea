// Where the bytes of a FITS file are read from: the file itself, or its
// inflated copy in memory when the file is gzip-compressed. The readers of
// every HDU read through it.
#pragma once

#include "SampleBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kveldor {

class TFitsReader;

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

private:
    std::string cesta_;
    bool gzip_ = false;
    SampleBuffer rozbaleny_;
};

} // namespace kveldor
