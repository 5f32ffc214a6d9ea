// The filter-pattern path: bilinear interpolation of grey 8- or 16-bit
// samples taken through a colour filter, each interpolated byte then mapped
// like a sample of an 8-bit colour image.
#include "MaskaFiltru.h"
#include "PlanZobrazeni.h"

namespace kveldor {

namespace {

constexpr std::uint8_t kZelena = 1;

template <typename T> std::uint32_t Bajt(T s)
{
    if constexpr (sizeof(T) == 1)
        return s;
    else
        return s >> 8;
}

// One row with its neighbours; a neighbour outside the image reads as 0 and
// the divisor stays, so border pixels come out darker.
template <typename T> struct Okoli {
    const T* nad;
    const T* radek;
    const T* pod;
    std::int64_t sirka;

    std::uint32_t Cti(const T* r, std::int64_t x) const { return r && x >= 0 && x < sirka ? Bajt(r[x]) : 0; }
};

} // namespace

template <typename T> void MapujSMaskou(const TPlanZobrazeni& plan, TVlaknoPrepoctu& v)
{
    const std::int64_t sirka = v.Sirka, vyska = v.Vyska;
    if (sirka <= 0 || v.Do <= v.Od) return;
    const T* vzorky = reinterpret_cast<const T*>(v.Data);
    const std::uint8_t* tab = plan.vzorekNaVystup.data();
    auto& citace = v.HistogramDat.Kanal[0];
    std::uint32_t* vystup = reinterpret_cast<std::uint32_t*>(v.Vystup);
    for (std::int64_t y = v.Od / sirka; y * sirka < v.Do; ++y) {
        const Okoli<T> o{y > 0 ? vzorky + (y - 1) * sirka : nullptr, vzorky + y * sirka,
                         y + 1 < vyska ? vzorky + (y + 1) * sirka : nullptr, sirka};
        const auto r = static_cast<std::uint32_t>(y);
        for (std::int64_t x = 0; x < sirka; ++x) {
            const auto s = static_cast<std::uint32_t>(x);
            const std::uint8_t vlastni = BarvaFiltru(plan.maska, r, s);
            std::uint32_t rgb[3];
            rgb[vlastni] = Bajt(o.radek[x]);
            if (vlastni == kZelena) {
                rgb[BarvaFiltru(plan.maska, r, s + 1)] = (o.Cti(o.radek, x - 1) + o.Cti(o.radek, x + 1)) >> 1;
                rgb[BarvaFiltru(plan.maska, r + 1, s)] = (o.Cti(o.nad, x) + o.Cti(o.pod, x)) >> 1;
            } else {
                rgb[kZelena] =
                    (o.Cti(o.radek, x - 1) + o.Cti(o.radek, x + 1) + o.Cti(o.nad, x) + o.Cti(o.pod, x)) >> 2;
                rgb[2 - vlastni] = (o.Cti(o.nad, x - 1) + o.Cti(o.nad, x + 1) + o.Cti(o.pod, x - 1) +
                                    o.Cti(o.pod, x + 1)) >> 2;
            }
            std::uint8_t vysledek[3];
            for (unsigned k = 0; k < 3; ++k) {
                vysledek[k] = tab[rgb[k]];
                ++v.HistogramVystupu[k][vysledek[k]];
                ++citace[rgb[k] << 8];
            }
            *vystup++ = Pixel(vysledek[0], vysledek[1], vysledek[2]);
        }
    }
}

template void MapujSMaskou<std::uint8_t>(const TPlanZobrazeni&, TVlaknoPrepoctu&);
template void MapujSMaskou<std::uint16_t>(const TPlanZobrazeni&, TVlaknoPrepoctu&);

} // namespace kveldor
