/*
 * Turns the loading options shared by the verbs into VolbyNacteni, and loads a file for a verb. On
 * failure it prints the English status message and any detail to standard error.
 */
#include "Prikazy.h"

#include <iostream>

namespace kveldor::cli {

VolbyNacteni CtiVolbyNacteni(Argumenty& argumenty)
{
    VolbyNacteni volby;
    if (auto snimek = argumenty.Volba("frame", 1)) {
        const long long n = Argumenty::CeleCislo((*snimek)[0], "--frame");
        // --frame counts from 1; n is checked before the cast, so no negative value reaches the
        // unsigned field.
        if (n < 1) throw ChybaPouziti("--frame counts from 1");
        volby.snimek = static_cast<std::uint64_t>(n);
    }
    const bool nahled = argumenty.Prepinac("raw-preview");
    const bool dekodovany = argumenty.Prepinac("raw-decoded");
    if (nahled && dekodovany) throw ChybaPouziti("--raw-preview and --raw-decoded exclude each other");
    // Preview is the default; --raw-preview changes nothing by itself and only matters for the
    // conflict check above.
    volby.nahledRaw = !dekodovany;
    return volby;
}

bool NactiProPrikaz(const std::string& cesta, const VolbyNacteni& volby, NactenySoubor& soubor)
{
    NactiSoubor(cesta, volby, soubor);
    // Only a fully loaded image counts; a damaged load is reported and returns false.
    if (soubor.obraz.Stav == kNacteno) return true;
    std::cerr << cesta << ": " << ZpravaStavu(soubor.obraz.Stav, Jazyk::Anglictina);
    if (!soubor.obraz.Chyba.empty()) std::cerr << " (" << soubor.obraz.Chyba << ")";
    std::cerr << "\n";
    return false;
}

} // namespace kveldor::cli
