// Saving the header editor's changes: every check is made for every file
// before anything is written; then the files are written one by one, each
// safely (BezpecnyZapis), stopping at the first that fails.
#pragma once

#include "HlavickaEditoru.h"

#include <functional>
#include <string>
#include <vector>

namespace kveldor {

struct VolbyUlozeni {
    bool Kopie = false;     // copies instead of the files themselves
    std::string Adresar;    // folder of the copies (made when missing)
    std::string Predpona;   // blanks removed; "P_" before the name
    std::string Pripona;    // blanks removed; "_S" before the extension
};

enum class StavUlozeni { Zapsan, Nezmenen, Odmitnut, Selhal, Nezkousen };

struct VysledekSouboru {
    std::string Zdroj;
    std::string Cil;
    StavUlozeni Stav = StavUlozeni::Nezmenen;
    std::string Duvod;
};

struct VysledekUlozeni {
    std::vector<VysledekSouboru> Soubory; // one per file, in the given order
    std::string Chyba;                    // a failure of the whole save (the copies' folder)

    // Every file with changes was written (and there was at least one).
    bool VseZapsano() const;
    bool NecoZapsano() const;
    // One message: refused with their reasons, or written, failed and not
    // attempted; empty when everything was written.
    std::string Zprava(Jazyk jazyk) const;
};

// The new header of a file whose cards passed the checks: its cards in
// order, unchanged ones byte for byte, END, blank cards to a whole block;
// an agreeing CHECKSUM recomputed.
std::string SestavHlavicku(const TSouborEditoru& soubor);

// The first card of a file that cannot be written, as "card N (KEY): rule";
// empty when the file's changes can be written.
std::string ZkontrolujKarty(const TSouborEditoru& soubor, Jazyk jazyk);

// `hotovo(i, n)` is called after each file written: the caller's progress
// and, in the viewer, the place where pending events run.
using PrubehUlozeni = std::function<void(std::size_t hotovo, std::size_t celkem)>;
VysledekUlozeni UlozHlavicky(const std::vector<TSouborEditoru>& soubory, const VolbyUlozeni& volby, Jazyk jazyk,
                             const PrubehUlozeni& prubeh = {});

} // namespace kveldor
