/*
 * Converts file values to stored-scale levels by undoing the load's value map, and labels levels
 * with their file value.
 */
#include "UrovneSouboru.h"

#include "AutomatickeRoztazeni.h"
#include "StatistikySouboru.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

double UrovenZHodnoty(const HodnotySouboru& hodnoty, std::int32_t tridaDat, double hodnota)
{
    // For example, B = 0, A = 0.5 and a file value of 3 give level 6.
    const double uroven = std::round((hodnota - hodnoty.B) / hodnoty.A);
    // A zero A makes the division infinite or NaN; such results become level 0 instead of being
    // clamped.
    if (!std::isfinite(uroven)) return 0;
    return std::clamp(uroven, 0.0, PlnyRozsahTridy(tridaDat));
}

std::string TextUrovne(const HodnotySouboru& hodnoty, std::uint32_t kod, double uroven)
{
    return FormatujHodnotu(HodnotaSouboru(hodnoty, uroven), CelaCislaKodu(kod, hodnoty));
}

} // namespace kveldor
