/*
 * Builds the 65536-entry gamma table from the exponent.
 */
#include "Gamma.h"

#include <cmath>

namespace kveldor {

float ExponentGammy(double gamma) { return static_cast<float>(1.0 / gamma); }

void PostavTabulkuGamma(TTabulkaGamma& tabulka, float exponentGamma)
{
    const double c = 1.0 / 65535.0;
    const double e = exponentGamma;
    for (unsigned i = 0; i < 65536; ++i)
        tabulka.Hodnota[i] = static_cast<std::uint16_t>(std::trunc(std::pow(i * c, e) * 65535.0));
    // Both ends are set exactly, whatever rounding pow and trunc give there.
    tabulka.Hodnota[0] = 0;
    tabulka.Hodnota[65535] = 65535;
}

} // namespace kveldor
