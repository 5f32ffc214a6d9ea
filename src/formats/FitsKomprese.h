// Tile-compressed images (ZIMAGE = T) decompressed on the load pool's
// workers: each worker takes whole bands of tiles, decodes them (RICE_1 rows
// of integer images by our own decoder, everything else by cfitsio through a
// handle of its own), converts them to the layout of the pixel-format code
// and shows them to the observer while they are still in the cache.
#pragma once

#include "FitsObraz.h"

#include <string>

namespace kveldor {

class ZdrojFits;

class CteniKomprimovanych final : public CteniVzorku {
public:
    // `hdu` counts from 1 as cfitsio does; `hlavicka` is the reader of the
    // image header as cfitsio rebuilds it; `vyskaDlazdice` is ZTILE2.
    CteniKomprimovanych(const ZdrojFits& zdroj, int hdu, TFitsReader& hlavicka, std::uint64_t vyskaDlazdice,
                        std::string& chyba)
        : zdroj_(zdroj), hdu_(hdu), hlavicka_(hlavicka), vyskaDlazdice_(vyskaDlazdice), chyba_(chyba)
    {
    }
    // The search for the image has checked that the file holds the table
    // and its heap.
    bool Ulozeno() const override { return true; }
    bool Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac) override;

private:
    const ZdrojFits& zdroj_;
    int hdu_;
    TFitsReader& hlavicka_;
    std::uint64_t vyskaDlazdice_;
    std::string& chyba_;
};

} // namespace kveldor
