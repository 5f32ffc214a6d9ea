/*
 * Builds a table of 10000 pseudo-random floats once, on first use. Odkvantuj_, shared by the float
 * and double overloads, maps each integer to value × ZSCALE + ZZERO, and a dithered tile first
 * subtracts a table entry less 0.5. ZBLANK samples become NaN, and under Rozptyl2 the exact-zero
 * code becomes 0.
 */
#include "KvantovaniDlazdic.h"

#include <array>
#include <limits>

namespace kveldor {

namespace {

constexpr int kNahodnych = 10000;
// SUBTRACTIVE_DITHER_2 keeps exact zeros as this integer.
constexpr std::int32_t kNulaPresne = -2147483646;

// Park and Miller's minimal standard generator from seed 1, in doubles,
// each value kept as a float.
const std::array<float, kNahodnych>& Nahodne()
{
    static const std::array<float, kNahodnych> hodnoty = [] {
        std::array<float, kNahodnych> h{};
        const double a = 16807.0, m = 2147483647.0;
        double seme = 1;
        for (float& v : h) {
            const double t = a * seme;
            // t - m × trunc(t / m) is t mod m; from seed 1 the first value is 16807 / 2147483647.
            seme = t - m * static_cast<double>(static_cast<int>(t / m));
            v = static_cast<float>(seme / m);
        }
        return h;
    }();
    return hodnoty;
}

template <typename F> void Odkvantuj_(const std::int32_t* vstup, std::size_t pixelu, const KvantovanaDlazdice& d, F* cil)
{
    constexpr F kNan = std::numeric_limits<F>::quiet_NaN();
    if (d.druh == Kvantovani::BezRozptylu) {
        for (std::size_t i = 0; i < pixelu; ++i)
            cil[i] = d.maPrazdne && vstup[i] == d.prazdna ? kNan : static_cast<F>(vstup[i] * d.meritko + d.nula);
        return;
    }
    const auto& nahodne = Nahodne();
    // Tile 1 with ZDITHER0 = 1 starts at entry (1 + 1 - 2) % 10000 = 0, and the position in the
    // table is that entry × 500, truncated.
    int seme = static_cast<int>((static_cast<std::int64_t>(d.cislo) + d.rozptyl0 - 2) % kNahodnych);
    int dalsi = static_cast<int>(nahodne[seme] * 500);
    const bool nuly = d.druh == Kvantovani::Rozptyl2;
    for (std::size_t i = 0; i < pixelu; ++i) {
        const std::int32_t v = vstup[i];
        if (d.maPrazdne && v == d.prazdna) cil[i] = kNan;
        else if (nuly && v == kNulaPresne) cil[i] = 0;
        else cil[i] = static_cast<F>((static_cast<double>(v) - nahodne[dalsi] + 0.5) * d.meritko + d.nula);
        // The position also advances for blank and zero samples, so each later pixel keeps its own
        // table entry.
        if (++dalsi == kNahodnych) {
            if (++seme == kNahodnych) seme = 0;
            dalsi = static_cast<int>(nahodne[seme] * 500);
        }
    }
}

} // namespace

void Odkvantuj(const std::int32_t* vstup, std::size_t pixelu, const KvantovanaDlazdice& d, float* cil)
{
    Odkvantuj_(vstup, pixelu, d, cil);
}

void Odkvantuj(const std::int32_t* vstup, std::size_t pixelu, const KvantovanaDlazdice& d, double* cil)
{
    Odkvantuj_(vstup, pixelu, d, cil);
}

} // namespace kveldor
