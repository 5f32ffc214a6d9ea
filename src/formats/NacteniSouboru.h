// Loads any supported file by its kind, as the viewer does, for the tools
// that need a whole image without the window: the command-line tool, tests
// and benchmarks.
#pragma once

#include "RozdelovacPrace.h"
#include "definice.h"

#include <string>

namespace kveldor {

class SledovacVzorku;

struct VolbyNacteni {
    Jazyk jazyk = Jazyk::Anglictina;
    bool nahledRaw = true;         // RAW: the embedded preview instead of the decoded image
    std::uint64_t snimek = 1;      // SER: 1-based frame
    UkazatelPrubehu* ukazatel = nullptr;
    RozdelovacPrace* rozdelovac = nullptr;
    SledovacVzorku* sledovac = nullptr; // FITS: sees the final samples while they are hot
};

struct NactenySoubor {
    TVysledekNacteni obraz;
    std::int32_t druh = kDruhZadny;
    std::uint64_t pocetSnimku = 0; // SER only
    std::int32_t colorId = 0;      // SER only: its ColorID
    std::uint8_t orientaceExif = 0;
    TabulkaHlavicky tabulka;
};

// Fills `soubor`; its obraz.Stav tells how the load ended.
void NactiSoubor(const std::string& cesta, const VolbyNacteni& volby, NactenySoubor& soubor);

const char* NazevDruhu(std::int32_t druh);

} // namespace kveldor
