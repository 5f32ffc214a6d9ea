// A gzip-compressed FITS file whose image is in the primary HDU, read as a
// stream: the samples are inflated straight into the image's buffer, a
// piece at a time, and each piece is converted and shown to the observer by
// another worker while the next one is inflated. No inflated copy of the
// file is made.
#pragma once

#include "FitsReader.h"

#include <string>

namespace kveldor {

// Loads the file when its primary header describes an image of one plane
// whose samples convert where they lie; true when it did so, `vysledek`
// telling how the load ended. False, having changed nothing, for every
// other file (extensions, colour cubes, a header it does not accept): the
// caller reads those from the whole inflated copy.
bool NactiFitsGzProudem(TVysledekNacteni& vysledek, const std::string& cesta, UkazatelPrubehu* ukazatel,
                        TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

} // namespace kveldor
