// The culling table's results kept across runs: one file per folder in the
// cache folder, named by a hash of the folder's path and holding that path,
// each entry under the file's name with the size and modification time it
// was measured at. Written whole to a temporary file beside it, flushed and
// renamed; a file that is damaged, cut short, of another version or of
// another folder is not trusted at all.
#pragma once

#include "VysledekMetrik.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kveldor {

using TZaznamyCache = std::vector<std::pair<std::string, TVysledekMetrik>>; // file name, result

// $XDG_CACHE_HOME/kveldor, else ~/.cache/kveldor; empty with neither set.
std::filesystem::path SlozkaCache();

// The file of folder `adresar` (an absolute path) in `slozkaCache`.
std::filesystem::path SouborCache(const std::filesystem::path& slozkaCache, const std::string& adresar);

// The entries of `soubor`, which must be the cache of `adresar`. Empty with
// the reason in `chyba` when it is missing, damaged or not this folder's.
std::optional<TZaznamyCache> CtiCache(const std::filesystem::path& soubor, const std::string& adresar,
                                      std::string& chyba);

// Replaces `soubor` (its folder made when missing) by `zaznamy`. Empty on
// success, else the reason; the old file then stays as it was.
std::optional<std::string> ZapisCache(const std::filesystem::path& soubor, const std::string& adresar,
                                      const TZaznamyCache& zaznamy);

// Replaces `soubor` by `obsah`: written to a temporary file in its folder,
// flushed, renamed over it. Empty on success, else the reason.
std::optional<std::string> ZapisNahradou(const std::filesystem::path& soubor, const std::string& obsah);

} // namespace kveldor
