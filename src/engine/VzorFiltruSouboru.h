// The colour-filter pattern a file names for its mosaic: FITS BAYERPAT with
// the XBAYROFF / YBAYROFF offsets, or a SER video's Bayer ColorID. It is
// the default debayering of a grey frame; a pattern chosen by hand wins.
#pragma once

#include "MaskaFiltru.h"
#include "formats/NacteniSouboru.h"

#include <cstdint>
#include <string>

namespace kveldor {

struct TVzorFiltruSouboru {
    std::int32_t Maska = kMaskaZadna;
    std::string Zdroj; // where it was read: "BAYERPAT", "BAYERPAT + XBAYROFF", "ColorID 8"
};

// From the FITS cards; kMaskaZadna for no or an unknown pattern. An odd
// offset moves the pattern by one column or row.
TVzorFiltruSouboru VzorFiltruFits(const TabulkaHlavicky& karty);

// From a SER ColorID (8 .. 11: RGGB, GRBG, GBRG, BGGR).
TVzorFiltruSouboru VzorFiltruSer(std::int32_t colorId);

// The pattern of a loaded file: of a grey frame only (FITS or SER).
TVzorFiltruSouboru VzorFiltruNacteneho(const NactenySoubor& soubor);

// "RGGB", ..., "none".
const char* NazevMasky(std::int32_t maska);

} // namespace kveldor
