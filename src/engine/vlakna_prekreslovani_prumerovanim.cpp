// Block means in two steps per band of k source rows: the rows are added
// byte by byte into 16-bit column sums (a plain, vectorisable loop; 255 x 255
// fits 16 bits), then k neighbouring column sums make each destination
// pixel. Whole source rows are read front to back, so the hardware
// prefetchers see long streams.
#include "VerzeProProcesor.h"
#include "Zmenseni.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kveldor {

namespace {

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

// Starts the column sums with the bytes of the first source row of a band.
KVELDOR_AVX2_A_ZAKLAD void ZacniRadkem(std::uint16_t* __restrict soucty,
                                                                   const std::uint8_t* __restrict radek,
                                                                   std::size_t bajtu)
{
    for (std::size_t i = 0; i < bajtu; ++i) soucty[i] = radek[i];
}

// Starts them with the first two rows.
KVELDOR_AVX2_A_ZAKLAD void ZacniDvemaRadky(std::uint16_t* __restrict soucty,
                                                                       const std::uint8_t* __restrict prvni,
                                                                       const std::uint8_t* __restrict druhy,
                                                                       std::size_t bajtu)
{
    for (std::size_t i = 0; i < bajtu; ++i) soucty[i] = static_cast<std::uint16_t>(prvni[i] + druhy[i]);
}

// Adds the bytes of a further source row to the column sums.
KVELDOR_AVX2_A_ZAKLAD void PridejRadek(std::uint16_t* __restrict soucty,
                                                                   const std::uint8_t* __restrict radek,
                                                                   std::size_t bajtu)
{
    for (std::size_t i = 0; i < bajtu; ++i) soucty[i] = static_cast<std::uint16_t>(soucty[i] + radek[i]);
}

// Adds two further rows at once: half the traffic on the column sums.
KVELDOR_AVX2_A_ZAKLAD void PridejDvaRadky(std::uint16_t* __restrict soucty,
                                                                      const std::uint8_t* __restrict prvni,
                                                                      const std::uint8_t* __restrict druhy,
                                                                      std::size_t bajtu)
{
    for (std::size_t i = 0; i < bajtu; ++i)
        soucty[i] = static_cast<std::uint16_t>(soucty[i] + prvni[i] + druhy[i]);
}

// One destination pixel from the k column sums of its block, channel by
// channel.
struct ZapisPrumeru {
    static void Pixel(std::uint8_t* cil, const std::uint16_t* soucty, unsigned k, const DeleniBloku& vydel)
    {
        std::uint32_t modra = 0, zelena = 0, cervena = 0;
        for (unsigned x = 0; x < k; ++x, soucty += 4) {
            modra += soucty[0];
            zelena += soucty[1];
            cervena += soucty[2];
        }
        cil[0] = vydel(modra);
        cil[1] = vydel(zelena);
        cil[2] = vydel(cervena);
    }
};

// The same for k <= 16, where a block sum (at most 255 x 256) still fits the
// 16 bits of a column sum: the four sums of a pixel are added as one 64-bit
// word.
constexpr unsigned kNejvetsiKrokVeSlovech = 16;

struct ZapisPrumeruVeSlovech {
    static void Pixel(std::uint8_t* cil, const std::uint16_t* soucty, unsigned k, const DeleniBloku& vydel)
    {
        std::uint64_t blok = 0;
        for (unsigned x = 0; x < k; ++x, soucty += 4) {
            std::uint64_t slovo;
            std::memcpy(&slovo, soucty, sizeof slovo);
            blok += slovo;
        }
        cil[0] = vydel(static_cast<std::uint32_t>(blok & 0xFFFF));
        cil[1] = vydel(static_cast<std::uint32_t>((blok >> 16) & 0xFFFF));
        cil[2] = vydel(static_cast<std::uint32_t>((blok >> 32) & 0xFFFF));
    }
};

// Source pixels per batch of column sums.
constexpr std::size_t kPixeluNaDavku = 1024;

// What every slice of one job shares.
struct UlohaPrumerovani {
    std::uint8_t* cil;
    const std::uint8_t* zdroj;
    std::size_t radekZdroje, radekCile;
    unsigned k;
    DeleniBloku vydel;
    std::vector<std::uint32_t> radky, sloupce; // the block under each view row and column
    std::size_t bloku;                         // blocks per row
};

// Destination rows [od, po): per batch of blocks, the column sums of the
// band of k source rows, then the view pixels that show those blocks.
template <typename Zapis>
void PrumerujRadky(const UlohaPrumerovani& u, std::uint64_t od, std::uint64_t po)
{
    const unsigned k = u.k;
    const std::size_t sloupcuNaDavku = std::max<std::size_t>(1, kPixeluNaDavku / k);
    const std::size_t sirka = u.sloupce.size();
    std::uint16_t soucty[4 * kPixeluNaDavku];
    for (std::uint64_t radek = od; radek < po; ++radek) {
        std::uint8_t* c = u.cil + radek * u.radekCile;
        const std::uint8_t* pasRadku = u.zdroj + std::size_t(u.radky[radek]) * k * u.radekZdroje;
        std::size_t x = 0;
        for (std::size_t prvni = 0; prvni < u.bloku && x < sirka; prvni += sloupcuNaDavku) {
            const std::size_t sloupcu = std::min(sloupcuNaDavku, u.bloku - prvni);
            if (u.sloupce[x] >= prvni + sloupcu) continue; // the view shows no block of this batch
            const std::size_t bajtu = sloupcu * k * 4;
            const std::uint8_t* pas = pasRadku + prvni * k * 4;
            unsigned y = k >= 2 ? 2 : 1;
            if (k >= 2)
                ZacniDvemaRadky(soucty, pas, pas + u.radekZdroje, bajtu);
            else
                ZacniRadkem(soucty, pas, bajtu);
            for (; y + 1 < k; y += 2)
                PridejDvaRadky(soucty, pas + y * u.radekZdroje, pas + (y + 1) * u.radekZdroje, bajtu);
            if (y < k) PridejRadek(soucty, pas + y * u.radekZdroje, bajtu);
            for (; x < sirka && u.sloupce[x] < prvni + sloupcu; ++x)
                Zapis::Pixel(c + x * 4, soucty + (u.sloupce[x] - prvni) * k * 4, k, u.vydel);
        }
    }
}

} // namespace

void PrekresliPrumerovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                           std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                           RozdelovacPrace& rozdelovac, TPohled pohled)
{
    if (!ZmenseniMaSmysl(vyskaCile, sirkaCile, k, sirkaZdroje, pohled)) return;
    pohled = PohledNaBloky(vyskaCile, sirkaCile, pohled);
    const UlohaPrumerovani uloha{cil,
                                 zdroj,
                                 std::size_t(sirkaZdroje) * 4,
                                 std::size_t(pohled.Sirka) * 4,
                                 k,
                                 DeleniBloku(std::uint32_t(k) * k),
                                 BlokyPodPixely(pohled.Vyska, vyskaCile),
                                 BlokyPodPixely(pohled.Sirka, sirkaCile),
                                 std::size_t(sirkaCile)};
    const auto radky = k <= kNejvetsiKrokVeSlovech ? &PrumerujRadky<ZapisPrumeruVeSlovech> : &PrumerujRadky<ZapisPrumeru>;
    rozdelovac.Proved(std::uint64_t(pohled.Vyska),
                      [&](unsigned, std::uint64_t od, std::uint64_t po) { radky(uloha, od, po); });
}

} // namespace kveldor
