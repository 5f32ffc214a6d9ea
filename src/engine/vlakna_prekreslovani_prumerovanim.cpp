// Block means row-wise: each source row of a band is read once, front to
// back, and its horizontal sums are added to a small set of column
// accumulators that stays in the first-level cache.
#include "Zmenseni.h"

#include <algorithm>
#include <cstring>

namespace kveldor {

namespace {

constexpr std::size_t kSloupcuNaDavku = 256;

// Exact division by k x k of sums below 2^24 (255 x k x k at most) as a
// multiply and shift: with 2^40 / d rounded up the error stays below one
// for every such sum.
class DeleniBloku {
public:
    explicit DeleniBloku(std::uint32_t delitel) : nasobek_(((std::uint64_t(1) << 40) + delitel - 1) / delitel) {}
    std::uint8_t operator()(std::uint32_t soucet) const { return static_cast<std::uint8_t>((soucet * nasobek_) >> 40); }

private:
    std::uint64_t nasobek_;
};

struct Davka {
    std::uint32_t modra[kSloupcuNaDavku];
    std::uint32_t zelena[kSloupcuNaDavku];
    std::uint32_t cervena[kSloupcuNaDavku];
};

// Adds the k-pixel horizontal sums of one source row to the accumulators.
// Blue and red, then green and the unused byte, share a 32-bit word as two
// 16-bit lanes: k <= 255 values of at most 255 never carry across lanes.
void PridejRadek(Davka& d, const std::uint8_t* zdroj, std::size_t sloupcu, unsigned k)
{
    for (std::size_t s = 0; s < sloupcu; ++s) {
        std::uint32_t modraCervena = 0, zelenaNic = 0;
        for (unsigned x = 0; x < k; ++x, zdroj += 4) {
            std::uint32_t pixel;
            std::memcpy(&pixel, zdroj, sizeof pixel);
            modraCervena += pixel & 0x00FF00FFu;
            zelenaNic += (pixel >> 8) & 0x00FF00FFu;
        }
        d.modra[s] += modraCervena & 0xFFFFu;
        d.cervena[s] += modraCervena >> 16;
        d.zelena[s] += zelenaNic & 0xFFFFu;
    }
}

} // namespace

void PrekresliPrumerovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                           std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                           RozdelovacPrace& rozdelovac)
{
    if (!ZmenseniMaSmysl(vyskaCile, sirkaCile, k, sirkaZdroje)) return;
    const std::size_t radekZdroje = std::size_t(sirkaZdroje) * 4, radekCile = std::size_t(sirkaCile) * 4;
    const DeleniBloku vydel(std::uint32_t(k) * k);
    rozdelovac.Proved(std::uint64_t(vyskaCile), [&](unsigned, std::uint64_t od, std::uint64_t po) {
        Davka davka;
        for (std::uint64_t radek = od; radek < po; ++radek) {
            const std::uint8_t* blok = zdroj + radek * k * radekZdroje;
            std::uint8_t* c = cil + radek * radekCile;
            for (std::size_t prvni = 0; prvni < std::size_t(sirkaCile); prvni += kSloupcuNaDavku) {
                const std::size_t sloupcu = std::min(kSloupcuNaDavku, std::size_t(sirkaCile) - prvni);
                std::fill_n(davka.modra, sloupcu, 0u);
                std::fill_n(davka.zelena, sloupcu, 0u);
                std::fill_n(davka.cervena, sloupcu, 0u);
                for (unsigned y = 0; y < k; ++y)
                    PridejRadek(davka, blok + y * radekZdroje + prvni * k * 4, sloupcu, k);
                for (std::size_t s = 0; s < sloupcu; ++s, c += 4) {
                    c[0] = vydel(davka.modra[s]);
                    c[1] = vydel(davka.zelena[s]);
                    c[2] = vydel(davka.cervena[s]);
                }
            }
        }
    });
}

} // namespace kveldor
