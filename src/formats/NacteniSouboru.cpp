#include "NacteniSouboru.h"

#include "FitsReader.h"
#include "pripony.h"

#include <filesystem>
#include <system_error>

namespace kveldor {

void NactiSoubor(const std::string& cesta, const VolbyNacteni& volby, NactenySoubor& soubor)
{
    soubor.obraz.Stav = kNacteno;
    soubor.obraz.Chyba.clear();
    soubor.tabulka.clear();
    soubor.orientaceExif = 0;
    std::error_code chyba;
    if (!std::filesystem::exists(cesta, chyba)) {
        soubor.obraz.Stav = kNeexistuje;
        return;
    }
    if (JeFits(cesta)) {
        NactiFits(soubor.obraz, cesta, volby.ukazatel, &soubor.tabulka, volby.rozdelovac);
        if (soubor.obraz.Stav == kNacteno) soubor.druh = kDruhFits;
        return;
    }
    soubor.druh = kDruhZadny;
    soubor.obraz.Stav = kPoskozeny;
}

const char* NazevDruhu(std::int32_t druh)
{
    switch (druh) {
    case kDruhFits: return "FITS";
    case kDruhSer: return "SER";
    case kDruhRaw: return "RAW";
    default: return "none";
    }
}

} // namespace kveldor
