#include "Zmenseni.h"

namespace kveldor {

void PrekresliPreskakovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                            std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                            RozdelovacPrace& rozdelovac)
{
    if (!ZmenseniMaSmysl(vyskaCile, sirkaCile, k, sirkaZdroje)) return;
    const std::size_t radekZdroje = std::size_t(sirkaZdroje) * 4, radekCile = std::size_t(sirkaCile) * 4;
    const std::size_t krokZdroje = std::size_t(k) * 4;
    rozdelovac.Proved(std::uint64_t(vyskaCile), [&](unsigned, std::uint64_t od, std::uint64_t po) {
        for (std::uint64_t radek = od; radek < po; ++radek) {
            const std::uint8_t* z = zdroj + radek * k * radekZdroje;
            std::uint8_t* c = cil + radek * radekCile;
            for (std::int32_t sloupec = 0; sloupec < sirkaCile; ++sloupec, z += krokZdroje, c += 4) {
                c[0] = z[0];
                c[1] = z[1];
                c[2] = z[2];
            }
        }
    });
}

} // namespace kveldor
