// The start of an exposure as the file's header gives it, for ordering a
// night's frames.
#pragma once

#include <string>

namespace kveldor {

// DATE-OBS of a FITS file's primary header, its quotes undone ("2026-12-16T
// 21:04:33.5"); empty for a file without one, for other kinds of file and
// for a file that cannot be read.
std::string DatumPozorovani(const std::string& cesta);

} // namespace kveldor
