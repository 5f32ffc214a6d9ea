// Images outside the primary HDU: when the primary HDU holds no image
// (NAXIS = 0), the image is the first extension that holds one, an IMAGE
// extension or a tile-compressed image (ZIMAGE = T in a BINTABLE).
#pragma once

#include "FitsReader.h"

#include <string>
#include <vector>

namespace kveldor {

class ZdrojFits;

// Loads the image of the first extension that holds one. False when the
// file has none (its status is then the caller's to give); true when one
// was found, `vysledek.Stav` telling how its load ended. The header table
// gets the primary cards, a separator row and the image's own cards (for a
// compressed image, as cfitsio rebuilds them).
bool NactiFitsZRozsireni(TVysledekNacteni& vysledek, const ZdrojFits& zdroj,
                         const std::vector<TFitHeaderLine>& primarniKarty, UkazatelPrubehu* ukazatel,
                         TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

// The separator row's keyword, followed by the HDU number.
inline constexpr const char* kOddelovacHdu = "--- HDU";

// Where the image of a FITS file lies, from its headers alone (the header
// editor writes only images of the primary HDU of plain files).
PuvodObrazu ZjistiPuvodFits(const std::string& cesta);

} // namespace kveldor
