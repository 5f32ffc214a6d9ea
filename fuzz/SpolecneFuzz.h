// What every harness shares: the input written to a file of the right
// extension, and the engine run over a loaded image as the viewer runs it.
#pragma once

#include "formats/NacteniSouboru.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kveldor::fuzz {

// Writes the input to a per-process file ending in `pripona` (".fits") and
// returns its path; the same file is overwritten by every input.
std::string ZapisVstup(const std::uint8_t* data, std::size_t velikost, const char* pripona);

// Histogram, display mapping and median of a successful load, as the
// viewer does after loading; `volba` picks the filter pattern and inversion.
void ProjdiEnginem(NactenySoubor& soubor, std::uint8_t volba);

} // namespace kveldor::fuzz
