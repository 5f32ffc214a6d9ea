// Tile-compressed images (ZIMAGE = T) decompressed on the load pool's
// workers by our own decoders: each worker takes whole bands of tiles,
// decodes each tile within the bounds its table row and the heap give,
// converts it to the layout of the pixel-format code and shows the band to
// the observer while it is still in the cache.
#pragma once

#include "DlazdicovyObraz.h"
#include "FitsObraz.h"

#include <string>

namespace kveldor {

class ZdrojFits;

class CteniKomprimovanych final : public CteniVzorku {
public:
    // `hlavicka` is the reader of the image header rebuilt from the table's.
    CteniKomprimovanych(const ZdrojFits& zdroj, const DlazdicovyObraz& obraz, TFitsReader& hlavicka,
                        std::string& chyba)
        : zdroj_(zdroj), obraz_(obraz), hlavicka_(hlavicka), chyba_(chyba)
    {
    }
    // The description has checked that the file holds the table's rows;
    // each tile is checked against the heap as it is read.
    bool Ulozeno() const override { return true; }
    bool Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac) override;

private:
    const ZdrojFits& zdroj_;
    const DlazdicovyObraz& obraz_;
    TFitsReader& hlavicka_;
    std::string& chyba_;
};

} // namespace kveldor
