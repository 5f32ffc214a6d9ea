// The gamma curve on the 16-bit scale: a table rebuilt when the exponent
// changes, read by the display mapping and the thumbnails.
#pragma once

#include <array>
#include <cstdint>

namespace kveldor {

struct TTabulkaGamma {
    std::array<std::uint16_t, 65536> Hodnota{};
};

// ExponentGamma: 1 / the gamma value (0.1 .. 9.9), held in single precision.
float ExponentGammy(double gamma);

// `PostavTabulkuGamma`: entry i = trunc(Power(i × c, e) × 65535) with c the
// double nearest 1/65535; entry 0 is 0 and entry 65535 is 65535.
void PostavTabulkuGamma(TTabulkaGamma& tabulka, float exponentGamma);

} // namespace kveldor
