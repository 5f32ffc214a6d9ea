// The loupe's read-out: the value of one pixel as text, in the file's own
// values, chosen once by the pixel-format code.
#pragma once

#include "definice.h"

#include <cstdint>
#include <string>

namespace kveldor {

// The text of pixel `pixel` (index in pixels) of `data`:
// one number for grey codes (integers whole, floats with 10 decimals),
// "R = r G = g B = b" for colour codes (single floats with 6 decimals),
// "???" for a code without samples; "NaN", "+inf" or "-inf" for a sample
// the file held as such. `hodnoty` is the load's map from the
// samples held to the file's values.
std::string TextHodnoty(const std::uint8_t* data, std::uint32_t kod, std::uint64_t pixel,
                        const HodnotySouboru& hodnoty);

} // namespace kveldor
