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
    std::printf("lower: %.0f\nupper: %.0f\n", urovne.Spodni, urovne.Horni);
    return 0;
}

} // namespace kveldor::cli
