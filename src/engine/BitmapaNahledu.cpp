#include "BitmapaNahledu.h"

#include "VerzeProProcesor.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kveldor {

namespace {

TUrovneNahledu Urovne(double spodni, double horni, double rozsah)
{
    TUrovneNahledu u;
    u.Spodni = static_cast<std::uint16_t>(std::clamp(spodni, 0.0, 65534.0));
    u.Horni = static_cast<std::uint16_t>(std::clamp(horni, double(u.Spodni) + 1, 65535.0));
    const double rozdil = horni - spodni;
    u.Meritko = static_cast<float>(rozsah / (rozdil >= 1 ? rozdil : 1));
    return u;
}

template <bool Barevny, bool SGammou>
[[gnu::always_inline]] inline void Mapuj(const TVzorkyNahledu& vzorky, const TUrovneNahledu& u,
                                         const TTabulkaGamma* gamma, TBitmapa& obrazek)
{
    const std::uint16_t* __restrict v = vzorky.Vzorky.data();
    std::uint32_t* __restrict pixely = obrazek.Radek(0); // rows back to back
    const std::size_t pocet = std::size_t(vzorky.Sirka) * vzorky.Vyska;
    const float spodni = u.Spodni, meritko = u.Meritko;
    auto osm = [&](std::uint16_t vzorek) -> std::uint32_t {
        // Truncating a value clamped to 0..65535 is the conversion itself,
        // with no branch in the way of vector code.
        const float t = std::min(std::max(meritko * (float(vzorek) - spodni), 0.0f), 65535.0f);
        const auto cela = static_cast<std::uint32_t>(static_cast<std::int32_t>(t));
        if constexpr (SGammou) return gamma->Hodnota[cela] >> 8;
        return cela >> 8;
    };
    for (std::size_t i = 0; i < pocet; ++i) {
        if constexpr (Barevny) {
            pixely[i] = Pixel(osm(v[3 * i]), osm(v[3 * i + 1]), osm(v[3 * i + 2]));
        } else {
            const std::uint32_t s = osm(v[i]);
            pixely[i] = Pixel(s, s, s);
        }
    }
}

// The common case, grey without gamma, built for AVX2 as well.
KVELDOR_AVX2_A_ZAKLAD void MapujSede(const TVzorkyNahledu& vzorky, const TUrovneNahledu& u, TBitmapa& obrazek)
{
    Mapuj<false, false>(vzorky, u, nullptr, obrazek);
}

} // namespace

TUrovneNahledu SpolecneUrovneNahledu(double spodni, double horni, std::int32_t tridaDat)
{
    switch (tridaDat) {
    case 0: return Urovne(std::trunc(spodni) * 256, horni * 256, 65535.0);
    case 1: return Urovne(std::trunc(spodni), horni, 65535.0);
    default: {
        // 32-bit levels: the lower one on the 16-bit scale, the factor over
        // the 32-bit difference maps 16-bit samples onto 0..65535 as well.
        TUrovneNahledu u = Urovne(std::trunc(spodni / 65536), horni / 65536, 65535.0);
        const double rozdil = horni - spodni;
        u.Meritko = static_cast<float>(4294967295.0 / (rozdil >= 1 ? rozdil : 1));
        return u;
    }
    }
}

TUrovneNahledu IndividualniUrovneNahledu(const TVzorkyNahledu& vzorky, double proMinimum, double proMaximum,
                                         TPametNahledu& pamet)
{
    const double t = double(vzorky.Vzorky.size()) * 0.00001;
    const auto horniPocet = static_cast<std::uint64_t>(std::trunc(proMaximum * t * 1000));
    const auto spodniPocet = static_cast<std::uint64_t>(std::nearbyint(proMinimum * t * 100));
    {
        std::lock_guard zamek(vzorky.ZamekUrovni);
        const TVlastniUrovne& u = vzorky.Urovne;
        if (u.Platne && u.SpodniPocet == spodniPocet && u.HorniPocet == horniPocet)
            return Urovne(u.Spodni, u.Horni, 65535.0);
    }

    // Only the bins up to one past the highest sample are counted, summed
    // and searched: from there up the cumulative count is the whole count,
    // which the filling of flat runs leaves as it is (the bin past the
    // highest still ends a run below it).
    const unsigned binu = std::min<unsigned>(
        kBinuHistogramu, *std::max_element(vzorky.Vzorky.begin(), vzorky.Vzorky.end()) + 2u);
    auto& histogram = pamet.Histogram;
    std::fill_n(histogram.begin(), binu, 0);
    for (std::uint16_t v : vzorky.Vzorky) ++histogram[v];
    auto& kumulativni = pamet.Kumulativni.Kanal[0];
    kumulativni.resize(binu);
    std::uint64_t soucet = 0;
    for (unsigned b = 0; b < binu; ++b) kumulativni[b] = soucet += histogram[b];
    VyplnRovneUseky(pamet.Kumulativni);

    unsigned horni = 0, spodni = 0;
    if (soucet <= horniPocet) horni = kBinuHistogramu - 1; // the top bin
    else
        for (unsigned b = binu; b-- > 0;)
            if (kumulativni[b] <= horniPocet) {
                horni = b;
                break;
            }
    if (horni == 0) horni = 1;
    for (unsigned b = 0; b < binu; ++b)
        if (kumulativni[b] >= spodniPocet) {
            spodni = b;
            break;
        }
    if (spodni >= horni) spodni = horni - 1;
    std::lock_guard zamek(vzorky.ZamekUrovni);
    vzorky.Urovne = {true, spodniPocet, horniPocet, static_cast<std::uint16_t>(spodni),
                     static_cast<std::uint16_t>(horni)};
    return Urovne(spodni, horni, 65535.0);
}

void PripravBitmapuNahledu(const TVzorkyNahledu& vzorky, const TNastaveniNahledu& nastaveni, TPametNahledu& pamet,
                           TBitmapa& obrazek)
{
    if (!obrazek.NastavVelikost(vzorky.Sirka, vzorky.Vyska)) return;
    const TUrovneNahledu u = nastaveni.Individualne
                                 ? IndividualniUrovneNahledu(vzorky, nastaveni.ProMinimum, nastaveni.ProMaximum, pamet)
                                 : nastaveni.Spolecne;
    const TTabulkaGamma* gamma = nastaveni.Gamma.get();
    if (vzorky.Barevny)
        gamma ? Mapuj<true, true>(vzorky, u, gamma, obrazek) : Mapuj<true, false>(vzorky, u, gamma, obrazek);
    else
        gamma ? Mapuj<false, true>(vzorky, u, gamma, obrazek) : MapujSede(vzorky, u, obrazek);
}

} // namespace kveldor
