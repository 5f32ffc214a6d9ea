// Moving a listed file aside: into the folder's "_smazano_", never
// replacing a file there, with its companions, saying what stayed and why.
#pragma once

#include "formats/definice.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace kveldor {

inline constexpr const char* kSlozkaSmazanych = "_smazano_";

// Renames `zdroj` to `cil` unless something already stands at `cil`.
bool PresunBezPrepsani(const std::filesystem::path& zdroj, const std::filesystem::path& cil, std::error_code& chyba);

struct TPresun {
    bool presunut = false;
    std::string chyba; // why the file stayed
    std::vector<std::string> doprovodne; // companions moved with it
    std::vector<std::pair<std::string, std::string>> zustaly; // companions that stayed, and why
};

// Moves `adresar/nazev` into `adresar/_smazano_` (made when missing), then
// its companions (JeDoprovodny); a companion that cannot be moved stays.
TPresun PresunDoSmazanych(const std::filesystem::path& adresar, const std::string& nazev, Jazyk jazyk);

} // namespace kveldor
