// TIFF images through libtiff: the first page, 8-, 16- and 32-bit unsigned
// or 32- and 64-bit float samples, grey or RGB (an alpha or other extra
// channel dropped), in strips or tiles, contiguous or in planes, in any
// compression the library decodes; the descriptive tags as the header table.
#pragma once

#include "FitsReader.h"

#include <string>

namespace kveldor {

void NactiTiff(TVysledekNacteni& vysledek, const std::string& cesta, TabulkaHlavicky* tabulka,
               UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

// The descriptive tags alone, for the header editor; false with the reason.
bool NactiZnackyTiff(const std::string& cesta, TabulkaHlavicky& tabulka, std::string& chyba);

} // namespace kveldor
