// PNG images through libpng: 8- and 16-bit grey and RGB, palettes made RGB,
// grey below 8 bits widened, alpha dropped; the text chunks as the header
// table.
#pragma once

#include "RozdelovacPrace.h"
#include "definice.h"

#include <string>

namespace kveldor {

void NactiPng(TVysledekNacteni& vysledek, const std::string& cesta, TabulkaHlavicky* tabulka,
              UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac);

} // namespace kveldor
