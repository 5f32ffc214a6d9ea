// Levels as the user reads and gives them: in the file's own values (the
// load's value map), while the sliders and the display mapping keep working
// on the stored samples' scale.
#pragma once

#include "formats/definice.h"

#include <cstdint>
#include <string>

namespace kveldor {

// The stored-scale level of a file value: the map undone, rounded to a whole
// step and held within 0 .. F of the data class. A non-finite value gives 0.
double UrovenZHodnoty(const HodnotySouboru& hodnoty, std::int32_t tridaDat, double hodnota);

// The label of a stored-scale level: its file value, whole for codes whose
// file values are whole, else to 6 significant digits.
std::string TextUrovne(const HodnotySouboru& hodnoty, std::uint32_t kod, double uroven);

} // namespace kveldor
