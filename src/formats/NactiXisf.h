// Monolithic XISF 1.0 files: the XML header and the first image's attached
// block (uncompressed, zlib, lz4, lz4hc or zstd, with or without byte
// shuffling), its FITSKeyword elements as the header table.
#pragma once

#include "FitsReader.h"

#include <string>

namespace kveldor {

// Fills `vysledek` or ends in status 1 with the reason (a distributed
// header, an unsupported feature, sizes the file does not back).
void NactiXisf(TVysledekNacteni& vysledek, const std::string& cesta, TabulkaHlavicky* tabulka,
               UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

// The FITSKeyword elements alone, for the header editor; false with the reason.
bool NactiKliceXisf(const std::string& cesta, TabulkaHlavicky& tabulka, std::string& chyba);

} // namespace kveldor
