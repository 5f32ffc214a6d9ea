#include "Prikazy.h"
#include "ZpracovaniObrazu.h"

#include "formats/runlog.h"

#include <cstdio>

namespace kveldor::cli {

// A load with "Automatic" checked: load, histogram (when the load did not
// count it), automatic stretch, mapping to the 32-bit bitmap.
int PrikazTime(Argumenty& argumenty)
{
    const SouborAProcenta a = CtiSouborAProcenta(argumenty);
    ZpracovaniObrazu z;
    const Stopky celkem;
    Stopky faze;
    if (!z.Nacti(a.cesta, a.volby)) return 1;
    const double nacteni = faze.Ms();
    faze.Restart();
    z.ZajistiHistogram();
    const double histogram = faze.Ms();
    faze.Restart();
    const TUrovne urovne = z.AutomatickeUrovne(a.minimum, a.maximum);
    const double roztazeni = faze.Ms();
    faze.Restart();
    TNastaveniZobrazeni nastaveni;
    nastaveni.SpodniMez = static_cast<std::uint64_t>(urovne.Spodni);
    nastaveni.HorniMez = static_cast<std::uint64_t>(urovne.Horni);
    z.Prekresli(nastaveni);
    const double mapovani = faze.Ms();
    std::printf("load: %.3f ms\nhistogram: %.3f ms\nstretch: %.3f ms\nmapping: %.3f ms\ntotal: %.3f ms\n", nacteni,
                histogram, roztazeni, mapovani, celkem.Ms());
    return 0;
}

} // namespace kveldor::cli
