// The part of the FITS load that every image shares, wherever its samples
// come from: checks before allocation, the buffer, the read, the rescale.
#pragma once

#include "FitsReader.h"

namespace kveldor {

// How the samples of an image reach memory: the primary reader's own reads,
// or cfitsio decompressing tiles.
class CteniVzorku {
public:
    virtual ~CteniVzorku() = default;
    // The file holds every stored byte that the header announces.
    virtual bool Ulozeno() const = 0;
    // Reads and converts into `cil` (BajtuVPameti of the header's reader);
    // for the codes that are rescaled afterwards it sets that reader's
    // Minimum, Maximum, NekonecnychVzorku and NekonecnychVKanalu.
    virtual bool Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac,
                     SledovacVzorku* sledovac) = 0;
};

class CteniPrimarnichDat final : public CteniVzorku {
public:
    explicit CteniPrimarnichDat(TFitsReader& ctecka) : ctecka_(ctecka) {}
    bool Ulozeno() const override;
    bool Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac) override;

private:
    TFitsReader& ctecka_;
};

// Loads the image that `hlavicka` (an accepted header) describes; false,
// with status 1 in `vysledek`, when it cannot be had.
bool NactiFitsObraz(TVysledekNacteni& vysledek, TFitsReader& hlavicka, CteniVzorku& cteni, UkazatelPrubehu* ukazatel,
                    RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

} // namespace kveldor
