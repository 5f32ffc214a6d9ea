// Inflates a gzip file into memory with ISA-L's inflater, bounded by the
// size that the gzip trailer announces.
#pragma once

#include "SampleBuffer.h"

#include <string>

namespace kveldor {

// Fills `cil` with the inflated content. False, with the reason in `chyba`,
// when the file is not gzip, is truncated or corrupted, or inflates to
// another size than it announces; nothing beyond the announced size (itself
// bounded by what deflate can reach from the compressed size) is allocated.
bool RozbalGzip(const std::string& cesta, SampleBuffer& cil, std::string& chyba);

} // namespace kveldor
