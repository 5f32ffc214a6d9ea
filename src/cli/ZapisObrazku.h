// Writes a display bitmap as PNG or JPEG (chosen by the file's extension):
// a new file directly, an existing one through a temporary file of its own
// renamed over it. A failed write leaves no file under a new name.
#pragma once

#include "engine/Bitmapa.h"

#include <string>

namespace kveldor::cli {

// False with `chyba` set when the extension is unknown or the write fails.
bool ZapisObrazek(const TBitmapa& bitmapa, const std::string& cesta, int kvalitaJpeg, std::string& chyba);

} // namespace kveldor::cli
