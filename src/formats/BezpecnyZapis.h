// Writes a file that replaces another, or appears beside it, so that a full
// disk, a crash or a cut power supply leaves either the old file or the
// whole new one: an exclusive hidden temporary file in the target's folder
// (DocasneSoubory), flushed, given the source's mode and group, renamed, the
// folder flushed.
#pragma once

#include "DocasneSoubory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kveldor {

struct UlohaZapisu {
    int zdroj = -1;                // open source file; its bytes [odBajtu, konec) follow `zacatek`
    std::uint64_t odBajtu = 0;
    std::string zacatek;           // the new header
    std::string cil;               // path that gets the new content (a file's real path, no symlink)
    bool novy = false;             // `cil` must not exist: a file that appeared there is never replaced
    // Asked just before the rename; a text refuses the write (the target
    // changed since it was checked).
    std::function<std::optional<std::string>()> predPrejmenovanim;
};

// Empty on success, else the system's text of the error or the refusal. The
// temporary file is removed on failure; the target is then as it was. Stale
// temporary files of the folder are removed first.
std::optional<std::string> ZapisBezpecne(const UlohaZapisu& uloha);

// Gives `z` the name `na` unless that names something already: 0, EEXIST
// or another errno.
int PrejmenujBezNahrazeni(const std::string& z, const std::string& na);

} // namespace kveldor
