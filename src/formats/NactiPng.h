// PNG images through libpng: 8- and 16-bit grey and RGB, palettes made RGB,
// grey below 8 bits widened, alpha dropped; the text chunks as the header
// table.
#pragma once

#include "FitsReader.h"

#include <string>

namespace kveldor {

void NactiPng(TVysledekNacteni& vysledek, const std::string& cesta, TabulkaHlavicky* tabulka,
              UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

// The text chunks before the image alone, for the header editor; false with
// the reason.
bool NactiTextyPng(const std::string& cesta, TabulkaHlavicky& tabulka, std::string& chyba);

} // namespace kveldor
