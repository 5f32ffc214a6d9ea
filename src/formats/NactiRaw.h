// The camera RAW load routine on LibRaw: the decoded image (code 16) or the
// embedded JPEG preview (code 17).
#pragma once

#include "definice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kveldor {

// Fills `vysledek`: status 0 on success, 2 without LibRaw, 1 for anything
// else, with LibRaw's or the reader's error text in vysledek.Chyba. When
// `tabulka` is given it receives the EXIF rows of the embedded preview and
// `orientaceExif` (if given) its EXIF orientation. In the preview mode a
// file without an embedded JPEG preview is decoded (vysledek.BezNahledu).
void NactiRaw(TVysledekNacteni& vysledek, const std::string& jmenoSouboru, bool nahledRaw,
              UkazatelPrubehu* ukazatel, TabulkaHlavicky* tabulka, std::uint8_t* orientaceExif = nullptr);

// The embedded JPEG preview of a RAW file, as LibRaw extracts it; false
// without LibRaw, for a file LibRaw refuses and when the preview is missing
// or no JPEG.
bool CtiVlozenyJpeg(const std::string& jmenoSouboru, std::vector<std::uint8_t>& jpeg);

} // namespace kveldor
