// XISF, TIFF and PNG: the input goes to a file of the kind its first bytes
// name (any other input to each kind in turn by its length), then the
// viewer's load, the engine on a loaded image and the world coordinates of
// its header (XISF keywords reach wcslib's parser).
#include "SpolecneFuzz.h"

#include "formats/SouradniceSveta.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kveldor;
    auto zacina = [&](const char* magie) { return size >= std::strlen(magie) && std::memcmp(data, magie, std::strlen(magie)) == 0; };
    static const char* const kPripony[]{".xisf", ".tif", ".png"};
    const char* pripona = zacina("XISF") ? ".xisf"
                          : zacina("II*") || zacina("MM\0*") ? ".tif"
                          : zacina("\x89PNG")                ? ".png"
                                                             : kPripony[size % 3];
    const std::string cesta = fuzz::ZapisVstup(data, size, pripona);
    NactenySoubor soubor;
    NactiSoubor(cesta, VolbyNacteni{}, soubor);
    if (soubor.obraz.Stav != kNacteno && soubor.obraz.Stav != kPoskozeny) std::abort();
    if (soubor.obraz.Stav == kPoskozeny && (soubor.obraz.Chyba.empty() || soubor.obraz.Data.capacity() != 0)) std::abort();
    if (soubor.obraz.Stav == kNacteno) {
        if (const auto wcs = TSouradniceSveta::ZHlavicky(soubor.tabulka, soubor.obraz.Sirka, soubor.obraz.Vyska)) {
            (void)wcs->NaNebe(0, 0);
            (void)wcs->Geometrie();
        }
        fuzz::ProjdiEnginem(soubor, size > 0 ? data[size - 1] : 0);
    }
    return 0;
}
