// Puts the header rows whose keywords the user prefers first, in the user's
// order; every other row follows in file order.
#pragma once

#include "formats/definice.h"

#include <string>
#include <vector>

namespace kveldor {

// Only the first row of a repeated keyword moves; comparison is case-sensitive.
void SeradPodlePoradiKlicu(TabulkaHlavicky& radky, const std::vector<std::string>& poradiKlicu);

} // namespace kveldor
