#include "PoradiHlavicky.h"

namespace kveldor {

void SeradPodlePoradiKlicu(TabulkaHlavicky& radky, const std::vector<std::string>& poradiKlicu)
{
    if (radky.empty() || poradiKlicu.empty()) return;
    std::vector<Tpar> pary;
    pary.reserve(radky.size());
    for (const RadekTabulky& radek : radky) pary.push_back({radek.Klic, radek.Hodnota, false});
    std::size_t b = 0;
    for (const std::string& klic : poradiKlicu) {
        // A keyword listed twice moves its first row once, never a row twice.
        for (Tpar& par : pary) {
            if (par.Klic != klic) continue;
            if (!par.Pouzito) radky[b++] = {par.Klic, par.Hodnota};
            par.Pouzito = true;
            break;
        }
    }
    for (const Tpar& par : pary)
        if (!par.Pouzito) radky[b++] = {par.Klic, par.Hodnota};
}

} // namespace kveldor
