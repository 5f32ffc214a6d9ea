#include "PrumerBloku.h"

#include "VerzeProProcesor.h"

#include "formats/PoradiBajtu.h"
#include "formats/definice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace kveldor {

namespace {

// A test on the exponent's bits, which vector code does without a branch.
template <typename T> bool Konecne(T v)
{
    if constexpr (std::is_same_v<T, float>) return (std::bit_cast<std::uint32_t>(v) & 0x7F800000u) != 0x7F800000u;
    else return (std::bit_cast<std::uint64_t>(v) & 0x7FF0000000000000ull) != 0x7FF0000000000000ull;
}

template <typename T, bool VelkyEndian> T Vzorek(const std::uint8_t* p, T xorBitu)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (VelkyEndian) v = static_cast<T>(ProhodBajty(v) ^ xorBitu);
    return v;
}

// Adds `radku` rows of `n` integer samples each to the column sums, or
// with `prvni` (a block's first rows) puts their sums there. The columns go
// in runs of 32 whose sums stay in registers over all the rows, so that
// each sample costs a load, its swap and an add.
template <typename T, typename Sloupec, bool VelkyEndian>
KVELDOR_AVX2_A_ZAKLAD void SectiCele(const std::uint8_t* radky, std::uint32_t radku, std::size_t n, T xorBitu,
                                     bool prvni, Sloupec* __restrict soucty)
{
    constexpr std::size_t kBeh = 32;
    const std::size_t bajtuRadku = n * sizeof(T);
    std::size_t x = 0;
    for (; x + kBeh <= n; x += kBeh) {
        Sloupec s[kBeh] = {};
        for (std::uint32_t j = 0; j < radku; ++j) {
            const std::uint8_t* p = radky + j * bajtuRadku + x * sizeof(T);
            for (std::size_t i = 0; i < kBeh; ++i) s[i] += Vzorek<T, VelkyEndian>(p + i * sizeof(T), xorBitu);
        }
        for (std::size_t i = 0; i < kBeh; ++i) soucty[x + i] = prvni ? s[i] : soucty[x + i] + s[i];
    }
    for (; x < n; ++x) {
        Sloupec s = 0;
        for (std::uint32_t j = 0; j < radku; ++j)
            s += Vzorek<T, VelkyEndian>(radky + j * bajtuRadku + x * sizeof(T), xorBitu);
        soucty[x] = prvni ? s : soucty[x] + s;
    }
}

// The same for floats, which also count their finite samples per column:
// NaN and infinities are left out.
template <typename T>
void SectiPlovouci(const std::uint8_t* radky, std::uint32_t radku, std::size_t n, double* __restrict soucty,
                   std::uint32_t* __restrict pocty)
{
    for (std::uint32_t j = 0; j < radku; ++j)
        for (std::size_t x = 0; x < n; ++x) {
            const T v = Vzorek<T, false>(radky + (j * n + x) * sizeof(T), T(0));
            const bool konecne = Konecne(v);
            soucty[x] += konecne ? static_cast<double>(v) : 0.0;
            pocty[x] += konecne;
        }
}

// The column sums (per channel) of one thumbnail row's source rows, and
// once per thumbnail row their sums over each block's columns.
template <typename T, unsigned Kanalu, typename Sloupec, bool VelkyEndian> class Prumerovani {
public:
    static constexpr bool kPlovouci = std::is_floating_point_v<T>;
    using Soucet = std::conditional_t<std::is_floating_point_v<Sloupec>, double, std::uint64_t>;

    Prumerovani(std::uint32_t sirka, std::uint32_t cilSirka, T xorBitu, bool roviny)
        : sirka_(sirka), xor_(xorBitu), roviny_(roviny), zacatky_(cilSirka + 1),
          sloupce_((std::size_t(sirka) + 1) * Kanalu), pocty_(kPlovouci ? sloupce_.size() : 0)
    {
        for (std::uint32_t c = 0; c <= cilSirka; ++c) zacatky_[c] = ZacatekBloku(c, sirka, cilSirka);
    }

    // Adds `radku` rows of `n` samples at `radky` to the column sums from
    // `od`; `prvni`: the block's first rows.
    void Pridej(const std::uint8_t* radky, std::uint32_t radku, std::size_t od, std::size_t n, bool prvni)
    {
        if constexpr (kPlovouci) SectiPlovouci<T>(radky, radku, n, sloupce_.data() + od, pocty_.data() + od);
        else if constexpr (std::is_integral_v<Sloupec>)
            SectiCele<T, Sloupec, VelkyEndian>(radky, radku, n, xor_, prvni, sloupce_.data() + od);
        else
            for (std::uint32_t j = 0; j < radku; ++j)
                for (std::size_t x = 0; x < n; ++x)
                    sloupce_[od + x] += static_cast<Sloupec>(Vzorek<T, false>(radky + (j * n + x) * sizeof(T), T(0)));
    }

    // The means of the `radku` rows added, written interleaved at `kam`;
    // the column sums start again from zero (integer ones by the next
    // block's first rows).
    void Zapis(std::uint32_t radku, T* kam)
    {
        for (unsigned k = 0; k < Kanalu; ++k) {
            const std::size_t prvni = roviny_ ? k * std::size_t(sirka_) : k, krok = roviny_ ? 1 : Kanalu;
            if constexpr (std::is_integral_v<Soucet>) ZapisCele(radku, prvni, krok, kam + k);
            else ZapisPlovouci(radku, prvni, krok, kam + k);
        }
        if constexpr (!std::is_integral_v<Sloupec>) {
            std::fill(sloupce_.begin(), sloupce_.end(), Sloupec(0));
            std::fill(pocty_.begin(), pocty_.end(), 0u);
        }
    }

private:
    // Integer sums: a block is ⌊W/w⌋ or ⌈W/w⌉ columns wide, so the loop
    // over its columns runs the same number of times for every block (which
    // the branch predictor learns) and the column past it is added times 0
    // or 1; the rounded quotient in doubles while they hold it exactly.
    void ZapisCele(std::uint32_t radku, std::size_t prvni, std::size_t krok, T* kam) const
    {
        const Sloupec* sloupce = sloupce_.data() + prvni;
        const std::uint32_t uzsi = sirka_ / std::uint32_t(zacatky_.size() - 1);
        constexpr Soucet kPresneVDouble = Soucet(1) << 53;
        for (std::size_t c = 0; c + 1 < zacatky_.size(); ++c) {
            const std::uint32_t z = zacatky_[c], sirkaBloku = zacatky_[c + 1] - z;
            const Sloupec* blok = sloupce + z * krok;
            Soucet s = 0;
            for (std::uint32_t x = 0; x < uzsi; ++x) s += blok[x * krok];
            s += Soucet(sirkaBloku > uzsi) * blok[uzsi * krok]; // the padding past the last column
            const Soucet n = Soucet(sirkaBloku) * radku;
            const Soucet citatel = s + n / 2;
            // Through signed integers, which convert to doubles and back in one instruction.
            const auto zlomek = [](Soucet a, Soucet b) {
                return static_cast<Soucet>(static_cast<std::int64_t>(double(static_cast<std::int64_t>(a)) /
                                                                     double(static_cast<std::int64_t>(b))));
            };
            kam[c * Kanalu] = static_cast<T>(citatel < kPresneVDouble ? zlomek(citatel, n) : citatel / n);
        }
    }

    // Floats (and 64-bit integers, summed as doubles) block by block, so
    // that a huge sample spoils no other block's sum.
    void ZapisPlovouci(std::uint32_t radku, std::size_t prvni, std::size_t krok, T* kam) const
    {
        for (std::size_t c = 0; c + 1 < zacatky_.size(); ++c) {
            double s = 0;
            std::uint64_t konecnych = 0;
            for (std::uint32_t x = zacatky_[c]; x < zacatky_[c + 1]; ++x) {
                s += sloupce_[prvni + x * krok];
                if constexpr (kPlovouci) konecnych += pocty_[prvni + x * krok];
            }
            T& prumer = kam[c * Kanalu];
            if constexpr (kPlovouci)
                prumer = konecnych ? static_cast<T>(s / double(konecnych)) : std::numeric_limits<T>::quiet_NaN();
            else
                prumer = static_cast<T>(std::llround(s / (double(zacatky_[c + 1] - zacatky_[c]) * radku)));
        }
    }

    std::uint32_t sirka_;
    T xor_;
    bool roviny_;
    std::vector<std::uint32_t> zacatky_;
    std::vector<Sloupec> sloupce_; // planes one after another, or channels interleaved; a pixel of zeros after
    std::vector<std::uint32_t> pocty_;
};

template <typename T, unsigned Kanalu, typename Sloupec, bool VelkyEndian>
bool Prumeruj(const TUlozeniRadku& ulozeni, std::uint32_t sirka, std::uint32_t vyska, std::uint32_t cilSirka,
              std::uint32_t cilVyska, FunkceRadku dejRadky, std::uint8_t* kam, std::uint64_t bajtuPasu)
{
    Prumerovani<T, Kanalu, Sloupec, VelkyEndian> bloky(sirka, cilSirka, static_cast<T>(ulozeni.Xor), ulozeni.Roviny);
    const unsigned rovin = ulozeni.Roviny ? Kanalu : 1;
    const std::size_t vzorkuRadku = std::size_t(sirka) * Kanalu / rovin;
    const std::uint64_t bajtuRadku = vzorkuRadku * sizeof(T);
    const auto radkuPasu = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(bajtuPasu / bajtuRadku, 1, vyska));
    const std::uint64_t bajtuRoviny = radkuPasu * bajtuRadku;
    // Left as it comes: a source with rows of its own never touches it.
    const auto pas = std::make_unique_for_overwrite<std::uint8_t[]>(bajtuRoviny * rovin);
    const std::uint8_t* radky[3] = {};
    std::uint32_t pasOd = 0, pasPo = 0;
    T* cil = reinterpret_cast<T*>(kam);
    for (std::uint32_t r = 0; r < cilVyska; ++r, cil += std::size_t(cilSirka) * Kanalu) {
        const std::uint32_t od = ZacatekBloku(r, vyska, cilVyska), po = ZacatekBloku(r + 1, vyska, cilVyska);
        for (std::uint32_t y = od; y < po;) {
            if (y == pasPo) {
                // The next band: the whole blocks that fit, or a part of one.
                pasOd = y;
                pasPo = po - y > radkuPasu ? y + radkuPasu : po;
                for (std::uint32_t k = r + 2; k <= cilVyska && po - y <= radkuPasu; ++k) {
                    const std::uint32_t konec = ZacatekBloku(k, vyska, cilVyska);
                    if (konec - y > radkuPasu) break;
                    pasPo = konec;
                }
                for (unsigned rovina = 0; rovina < rovin; ++rovina)
                    if (!(radky[rovina] = dejRadky(pasOd, pasPo, rovina, pas.get() + rovina * bajtuRoviny)))
                        return false;
            }
            const std::uint32_t doKonce = std::min(po, pasPo);
            for (unsigned rovina = 0; rovina < rovin; ++rovina)
                bloky.Pridej(radky[rovina] + (y - pasOd) * bajtuRadku, doKonce - y, rovina * vzorkuRadku, vzorkuRadku,
                             y == od);
            y = doKonce;
        }
        bloky.Zapis(po - od, cil);
    }
    return true;
}

} // namespace

bool PrumerujBloky(const TUlozeniRadku& ulozeni, std::uint32_t sirka, std::uint32_t vyska, std::uint32_t cilSirka,
                   std::uint32_t cilVyska, FunkceRadku dejRadky, std::uint8_t* kam, std::uint64_t bajtuPasu)
{
    if (cilSirka == 0 || cilVyska == 0 || cilSirka > sirka || cilVyska > vyska) return false;
    // The most rows a block can have: bytes and words add up in 32 bits
    // per column while that cannot overflow.
    const std::uint64_t radkuBloku = (std::uint64_t(vyska) + cilVyska - 1) / cilVyska;
    const auto prumeruj = [&]<typename T, unsigned Kanalu>() {
        const auto sectene = [&]<typename Sloupec, bool VelkyEndian>() {
            return Prumeruj<T, Kanalu, Sloupec, VelkyEndian>(ulozeni, sirka, vyska, cilSirka, cilVyska, dejRadky, kam,
                                                             bajtuPasu);
        };
        if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
            const bool uzke = sizeof(T) < 4 && radkuBloku * std::numeric_limits<T>::max() <=
                                                   std::numeric_limits<std::uint32_t>::max();
            if (ulozeni.VelkyEndian)
                return uzke ? sectene.template operator()<std::uint32_t, true>()
                            : sectene.template operator()<std::uint64_t, true>();
            return uzke ? sectene.template operator()<std::uint32_t, false>()
                        : sectene.template operator()<std::uint64_t, false>();
        } else {
            return !ulozeni.VelkyEndian && sectene.template operator()<double, false>();
        }
    };
    switch (ulozeni.Kod) {
    case kU8Sedy:
    case kS8Sedy: return prumeruj.template operator()<std::uint8_t, 1>();
    case kU8Barva:
    case kRawNahled: return prumeruj.template operator()<std::uint8_t, 3>();
    case kU16Sedy:
    case kS16Sedy: return prumeruj.template operator()<std::uint16_t, 1>();
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: return prumeruj.template operator()<std::uint16_t, 3>();
    case kU32Sedy:
    case kS32Sedy: // averaged by its bits, as the display reads it
        return prumeruj.template operator()<std::uint32_t, 1>();
    case kU32Barva: return prumeruj.template operator()<std::uint32_t, 3>();
    case kF32Sedy: return prumeruj.template operator()<float, 1>();
    case kF32Barva: return prumeruj.template operator()<float, 3>();
    case kS64Sedy: return prumeruj.template operator()<std::int64_t, 1>();
    case kF64Sedy: return prumeruj.template operator()<double, 1>();
    default: return false;
    }
}

} // namespace kveldor
