#include "PrumerBloku.h"

#include "formats/definice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace kveldor {

namespace {

// Sums per block column and channel for one thumbnail row; floats also count
// their finite samples, since NaN and infinities are left out.
template <typename T, unsigned Kanalu> class Bloky {
public:
    using Soucet = std::conditional_t<std::is_floating_point_v<T> || sizeof(T) == 8, double, std::uint64_t>;
    static constexpr bool kPlovouci = std::is_same_v<Soucet, double> && !std::is_integral_v<T>;

    Bloky(std::uint32_t sirka, std::uint32_t cilSirka)
        : zacatky_(cilSirka + 1), soucty_(std::size_t(cilSirka) * Kanalu), pocty_(kPlovouci ? soucty_.size() : 0)
    {
        for (std::uint32_t c = 0; c <= cilSirka; ++c) zacatky_[c] = ZacatekBloku(c, sirka, cilSirka);
    }

    void Vynuluj()
    {
        std::fill(soucty_.begin(), soucty_.end(), Soucet(0));
        std::fill(pocty_.begin(), pocty_.end(), 0u);
    }

    void Pridej(const std::uint8_t* bajty)
    {
        const T* radek = reinterpret_cast<const T*>(bajty);
        const std::size_t bloku = zacatky_.size() - 1;
        for (std::size_t c = 0; c < bloku; ++c) {
            Soucet s[Kanalu] = {};
            [[maybe_unused]] std::uint32_t n[Kanalu] = {};
            for (std::uint32_t x = zacatky_[c]; x < zacatky_[c + 1]; ++x)
                for (unsigned k = 0; k < Kanalu; ++k) {
                    const T v = radek[std::size_t(x) * Kanalu + k];
                    if constexpr (kPlovouci) {
                        if (!std::isfinite(v)) continue;
                        ++n[k];
                    }
                    s[k] += static_cast<Soucet>(v);
                }
            for (unsigned k = 0; k < Kanalu; ++k) {
                soucty_[c * Kanalu + k] += s[k];
                if constexpr (kPlovouci) pocty_[c * Kanalu + k] += n[k];
            }
        }
    }

    // The means of `radku` rows at `kam`.
    void Zapis(std::uint32_t radku, T* kam) const
    {
        const std::size_t bloku = zacatky_.size() - 1;
        for (std::size_t c = 0; c < bloku; ++c)
            for (unsigned k = 0; k < Kanalu; ++k) {
                const std::size_t i = c * Kanalu + k;
                if constexpr (kPlovouci) {
                    kam[i] = pocty_[i] ? static_cast<T>(soucty_[i] / pocty_[i]) : std::numeric_limits<T>::quiet_NaN();
                } else {
                    const Soucet n = Soucet(zacatky_[c + 1] - zacatky_[c]) * radku;
                    if constexpr (std::is_integral_v<Soucet>)
                        kam[i] = static_cast<T>((soucty_[i] + n / 2) / n);
                    else
                        kam[i] = static_cast<T>(std::llround(soucty_[i] / n));
                }
            }
    }

private:
    std::vector<std::uint32_t> zacatky_;
    std::vector<Soucet> soucty_;
    std::vector<std::uint32_t> pocty_;
};

template <typename T, unsigned Kanalu>
bool Prumeruj(std::uint32_t sirka, std::uint32_t vyska, std::uint32_t cilSirka, std::uint32_t cilVyska,
              FunkceRadku dejRadek, std::uint8_t* kam)
{
    Bloky<T, Kanalu> bloky(sirka, cilSirka);
    T* cil = reinterpret_cast<T*>(kam);
    for (std::uint32_t r = 0; r < cilVyska; ++r, cil += std::size_t(cilSirka) * Kanalu) {
        const std::uint32_t od = ZacatekBloku(r, vyska, cilVyska), po = ZacatekBloku(r + 1, vyska, cilVyska);
        bloky.Vynuluj();
        for (std::uint32_t y = od; y < po; ++y) {
            const std::uint8_t* radek = dejRadek(y);
            if (!radek) return false;
            bloky.Pridej(radek);
        }
        bloky.Zapis(po - od, cil);
    }
    return true;
}

} // namespace

bool PrumerujBloky(std::uint32_t kod, std::uint32_t sirka, std::uint32_t vyska, std::uint32_t cilSirka,
                   std::uint32_t cilVyska, FunkceRadku dejRadek, std::uint8_t* kam)
{
    if (cilSirka == 0 || cilVyska == 0 || cilSirka > sirka || cilVyska > vyska) return false;
    const auto prumeruj = [&]<typename T, unsigned Kanalu>() {
        return Prumeruj<T, Kanalu>(sirka, vyska, cilSirka, cilVyska, dejRadek, kam);
    };
    switch (kod) {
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
