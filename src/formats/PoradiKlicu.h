// The user's preferred order of header keywords: its stored form (entries
// joined by ";") and the header table it gives. The cards stay in file order
// wherever they are kept; the table shown is built from them at every reorder,
// so an order taken back brings the file order back.
#pragma once

#include "definice.h"

#include <string>
#include <string_view>
#include <vector>

namespace kveldor {

// Splits the stored text at every ";". Empty entries are dropped: a blank
// keyword would pull the first blank card to the top. Each entry is cut to
// 255 bytes, as the table's keywords are.
std::vector<std::string> NactiPoradiKlicu(std::string_view ulozeny);

// The stored text: the entries joined by ";", nothing after the last one.
std::string UlozenyTextPoradi(const std::vector<std::string>& poradi);

// The table as shown: for each listed keyword in order, the first card that
// has it (case-sensitive), then every other card in file order. An empty
// order gives the file order.
TabulkaHlavicky SeradPodlePoradiKlicu(const TabulkaHlavicky& vPoradiSouboru, const std::vector<std::string>& poradi);

} // namespace kveldor
