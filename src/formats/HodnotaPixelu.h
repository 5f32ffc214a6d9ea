// The loupe's read-out: the value of one pixel as text, in the file's own
// values, chosen once by the pixel-format code.
#pragma once

#include <cstdint>
#include <string>

namespace kveldor {

// The map from a stored sample s to the value the file holds: A · s + B.
struct TMapaHodnot {
    double A = 1;
    double B = 0;
};

// The map of the shifts that depend on the code alone (code 2 holds the
// byte of a BZERO −128 file, codes 5 and 6 the signed value + 32768).
TMapaHodnot MapaHodnotKodu(std::uint32_t kod);

// The text of pixel `pixel` (index in pixels) of `data`:
// one number for grey codes (integers whole, floats with 10 decimals),
// "R = r G = g B = b" for colour codes (single floats with 6 decimals),
// "???" for a code without samples.
std::string TextHodnoty(const std::uint8_t* data, std::uint32_t kod, std::uint64_t pixel, const TMapaHodnot& mapa);

} // namespace kveldor
