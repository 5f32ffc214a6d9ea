// Camera RAW through LibRaw, embedded preview as the viewer loads it by
// default: every failure must come back as status 1, and a success must
// hold exactly the samples it announces.
#include "SpolecneFuzz.h"

#include "formats/knihovna_raw.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kveldor;
    if (!KnihovnaRaw()) std::abort(); // fuzzing without LibRaw would test nothing
    const std::string cesta = fuzz::ZapisVstup(data, size, ".raw");
    NactenySoubor soubor;
    NactiSoubor(cesta, VolbyNacteni{}, soubor);
    const TVysledekNacteni& obraz = soubor.obraz;
    if (obraz.Stav == kNacteno) {
        if (obraz.TypDat != kRawNahled || obraz.PocetPrvku != 3ull * obraz.Sirka * obraz.Vyska ||
            obraz.Data.size() < obraz.PocetPrvku)
            std::abort();
    } else if (obraz.Stav != kPoskozeny) {
        std::abort();
    }
    fuzz::ProjdiEnginem(soubor, size > 0 ? data[size - 1] : 0);
    return 0;
}
