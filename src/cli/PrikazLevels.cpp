#include "Prikazy.h"
#include "ZpracovaniObrazu.h"


#include <cstdio>

namespace kveldor::cli {

int PrikazLevels(Argumenty& argumenty)
{
    const SouborAProcenta a = CtiSouborAProcenta(argumenty);
    ZpracovaniObrazu z;
    if (!z.Nacti(a.cesta, a.volby)) return 1;
    const TUrovne urovne = z.AutomatickeUrovne(a.minimum, a.maximum);
    // In the file's values, exactly enough to be given back to --levels.
    const HodnotySouboru& h = z.snimek.Hodnoty;
    std::printf("lower: %s\nupper: %s\n", KratkeCislo(HodnotaSouboru(h, urovne.Spodni)).c_str(),
                KratkeCislo(HodnotaSouboru(h, urovne.Horni)).c_str());
    return 0;
}

} // namespace kveldor::cli
