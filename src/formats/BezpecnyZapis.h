// Writes a file that replaces another, or appears beside it, so that a full
// disk, a crash or a cut power supply leaves either the old file or the
// whole new one: an exclusive hidden temporary file in the target's folder,
// flushed, given the source's mode and group, renamed, the folder flushed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kveldor {

struct UlohaZapisu {
    int zdroj = -1;                // open source file; its bytes [odBajtu, konec) follow `zacatek`
    std::uint64_t odBajtu = 0;
    std::string zacatek;           // the new header
    std::string cil;               // path that gets the new content (a file's real path, no symlink)
};

// Empty on success, else the system's text of the error. The temporary file
// is removed on failure; the target is then as it was.
std::optional<std::string> ZapisBezpecne(const UlohaZapisu& uloha);

// Name of the temporary files the writer makes: hidden, with no extension
// the viewer lists.
inline constexpr const char* kPredponaDocasneho = ".kveldor-zapis-";

} // namespace kveldor
