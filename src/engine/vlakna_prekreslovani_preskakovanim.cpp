/*
 * Reduces an image by taking one source pixel per block, with the work sliced by view rows on the
 * pool. Each view pixel's block comes from BlokyPodPixely, so blocks the view skips are never
 * read.
 */
#include "Zmenseni.h"

namespace kveldor {

void PrekresliPreskakovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                            std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                            RozdelovacPrace& rozdelovac, TPohled pohled)
{
    if (!ZmenseniMaSmysl(vyskaCile, sirkaCile, k, sirkaZdroje, pohled)) return;
    pohled = PohledNaBloky(vyskaCile, sirkaCile, pohled);
    const std::vector<std::uint32_t> radky = BlokyPodPixely(pohled.Vyska, vyskaCile);
    const std::vector<std::uint32_t> sloupce = BlokyPodPixely(pohled.Sirka, sirkaCile);
    const std::size_t radekZdroje = std::size_t(sirkaZdroje) * 4, radekCile = std::size_t(pohled.Sirka) * 4;
    const std::size_t krokZdroje = std::size_t(k) * 4;
    rozdelovac.Proved(std::uint64_t(pohled.Vyska), [&](unsigned, std::uint64_t od, std::uint64_t po) {
        for (std::uint64_t radek = od; radek < po; ++radek) {
            // View row r reads source row radky[r] × k, which is the top row of its block.
            const std::uint8_t* z = zdroj + std::size_t(radky[radek]) * k * radekZdroje;
            std::uint8_t* c = cil + radek * radekCile;
            for (const std::uint32_t blok : sloupce) {
                // Column block b starts at byte b × k × 4, and only the blue, green and red bytes
                // are copied.
                const std::uint8_t* p = z + blok * krokZdroje;
                c[0] = p[0];
                c[1] = p[1];
                c[2] = p[2];
                c += 4;
            }
        }
    });
}

} // namespace kveldor
