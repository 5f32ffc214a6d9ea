/*
 * Float kernels for the measurement code: masked sums of values and squares, difference rows,
 * binning into a fixed histogram, linear conversion of integer samples, piecewise linear
 * interpolation, and 3 × 3 smoothing with a per-block count above a limit. Sums run in float
 * within blocks and in double across them. Buffers passed in must not overlap, as __restrict
 * requires.
 */
#include "JadraMetrik.h"

#include "VerzeProProcesor.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kveldor {

namespace {

// Eight values in one register (two on the baseline build).
typedef float TOsm __attribute__((vector_size(32)));
// Comparisons of TOsm values give TMaska lanes of -1 where true and 0 where false.
typedef std::int32_t TMaska __attribute__((vector_size(32)));

constexpr std::size_t kBlok = 512; // values summed in single precision before double takes over

// Sums of the values x with dolni < x < horni: x = v[i], or with Diference
// the differences v[i] - v[i + 1], which are also stored in d.
template <bool Diference>
[[gnu::always_inline]] inline TSouctyHodnot Soucty(const float* __restrict v, std::size_t n, float stred, float dolni,
                                                   float horni, float* __restrict d)
{
    TSouctyHodnot vysledek;
    // Scalars are spread to all eight lanes by adding them to a zero vector.
    const TOsm dol = TOsm{} + dolni, hor = TOsm{} + horni, st = TOsm{} + stred;
    double pocet = 0;
    for (std::size_t od = 0; od < n; od += kBlok) {
        const std::size_t po = std::min(n, od + kBlok);
        // Two sets of eight running sums; the count in single precision too
        // (exact within a block).
        TOsm s[2] = {}, s2[2] = {}, k[2] = {};
        std::size_t i = od;
        for (; i + 16 <= po; i += 16)
            for (int j = 0; j < 2; ++j) {
                TOsm x;
                // memcpy loads need no alignment of v or d.
                std::memcpy(&x, v + i + 8 * j, sizeof x);
                // With Diference, v[i + 1] is read for each i < n, so v must hold n + 1 values.
                if constexpr (Diference) {
                    TOsm dalsi;
                    std::memcpy(&dalsi, v + i + 8 * j + 1, sizeof dalsi);
                    x -= dalsi;
                    std::memcpy(d + i + 8 * j, &x, sizeof x);
                }
                // NaN fails both comparisons, so it is never summed.
                const TMaska uvnitr = (x > dol) & (x < hor);
                // ANDing the bits of x - stred with the mask zeroes the lanes outside the
                // interval. Subtracting the converted mask then adds 1 for each lane inside.
                const TOsm posun = (TOsm)((TMaska)(x - st) & uvnitr);
                s[j] += posun;
                s2[j] += posun * posun;
                k[j] -= __builtin_convertvector(uvnitr, TOsm);
            }
        double soucet = 0, ctverce = 0;
        for (; i < po; ++i) {
            float x = v[i];
            if constexpr (Diference) d[i] = x = v[i] - v[i + 1];
            if (!(x > dolni && x < horni)) continue;
            // Values are taken relative to stred so that squares of values far from zero keep
            // their precision; s and s2 are the sums of x - stred and of its square.
            soucet += x - stred;
            ctverce += double(x - stred) * (x - stred);
            pocet += 1;
        }
        for (int j = 0; j < 8; ++j) {
            soucet += s[0][j] + s[1][j];
            ctverce += s2[0][j] + s2[1][j];
            pocet += k[0][j] + k[1][j];
        }
        vysledek.s += soucet;
        vysledek.s2 += ctverce;
    }
    vysledek.n = static_cast<std::size_t>(pocet);
    return vysledek;
}

} // namespace

KVELDOR_AVX512_AVX2_A_ZAKLAD TSouctyHodnot SouctyVIntervalu(const float* __restrict v, std::size_t n, float stred,
                                                            float dolni, float horni)
{
    return Soucty<false>(v, n, stred, dolni, horni, nullptr);
}

KVELDOR_AVX512_AVX2_A_ZAKLAD TSouctyHodnot DiferenceASoucty(const float* __restrict v, std::size_t n,
                                                            float* __restrict d)
{
    constexpr float kNekonecno = std::numeric_limits<float>::infinity();
    // Infinite bounds admit every finite difference. An infinite or NaN difference is still stored
    // in d but left out of the sums.
    return Soucty<true>(v, n, 0, -kNekonecno, kNekonecno, d);
}

KVELDOR_AVX512_AVX2_A_ZAKLAD void PocitejDoBinu(const float* __restrict v, std::size_t n, float z, float naBin,
                                         std::uint32_t* __restrict pocty)
{
    // Bins of a piece computed in vector registers, then counted in four
    // histograms in turn: runs of equal bins do not wait on one counter.
    constexpr std::size_t kKus = 256;
    std::int32_t index[kKus];
    std::uint32_t h[4][kBinuSite + 1] = {};
    constexpr float kMimo = float(kBinuSite);
    for (std::size_t od = 0; od < n; od += kKus) {
        const std::size_t m = std::min(kKus, n - od);
        for (std::size_t i = 0; i < m; ++i) {
            // For example, with z = 100 and naBin = 0.5, v = 107 gives b = 3.5 and bin 3. Values
            // below z, NaN, and b at or past kBinuSite go to bin kBinuSite, so pocty must hold
            // kBinuSite + 1 counters.
            const float b = (v[od + i] - z) * naBin;
            const bool uvnitr = b >= 0 && b < kMimo;
            index[i] = static_cast<std::int32_t>(uvnitr ? b : kMimo);
        }
        std::size_t i = 0;
        for (; i + 4 <= m; i += 4) {
            ++h[0][index[i]];
            ++h[1][index[i + 1]];
            ++h[2][index[i + 2]];
            ++h[3][index[i + 3]];
        }
        for (; i < m; ++i) ++h[0][index[i]];
    }
    // The four partial histograms are summed into pocty, overwriting whatever it held.
    for (int b = 0; b <= kBinuSite; ++b) pocty[b] = h[0][b] + h[1][b] + h[2][b] + h[3][b];
}

KVELDOR_AVX512_AVX2_A_ZAKLAD void Preved(const std::uint8_t* __restrict vzorky, int n, float a, float b,
                                  float* __restrict hodnoty)
{
    for (int i = 0; i < n; ++i) hodnoty[i] = a * static_cast<float>(vzorky[i]) + b;
}

KVELDOR_AVX512_AVX2_A_ZAKLAD void Preved(const std::uint16_t* __restrict vzorky, int n, float a, float b,
                                  float* __restrict hodnoty)
{
    for (int i = 0; i < n; ++i) hodnoty[i] = a * static_cast<float>(vzorky[i]) + b;
}

KVELDOR_AVX512_AVX2_A_ZAKLAD void PrevedBlok(const std::uint8_t* __restrict vzorky, std::size_t krok, int n,
                                             int radku, float a, float b, float* __restrict hodnoty)
{
    // krok counts samples, not bytes, since it advances the typed pointer; output rows are packed
    // n values apart.
    for (int r = 0; r < radku; ++r, vzorky += krok, hodnoty += n)
        for (int i = 0; i < n; ++i) hodnoty[i] = a * static_cast<float>(vzorky[i]) + b;
}

KVELDOR_AVX512_AVX2_A_ZAKLAD void PrevedBlok(const std::uint16_t* __restrict vzorky, std::size_t krok, int n,
                                             int radku, float a, float b, float* __restrict hodnoty)
{
    for (int r = 0; r < radku; ++r, vzorky += krok, hodnoty += n)
        for (int i = 0; i < n; ++i) hodnoty[i] = a * static_cast<float>(vzorky[i]) + b;
}

KVELDOR_AVX512_AVX2_A_ZAKLAD void Primky(const float* __restrict radek, const TUsekPrimky* __restrict useky,
                                         std::size_t n, const float* __restrict podily, float* __restrict vystup)
{
    for (std::size_t u = 0; u < n; ++u) {
        // Each segment fills outputs od..po - 1 by interpolating from radek[i] toward radek[j]
        // with the fractions in podily. For example, values 10 and 20 with a fraction of 0.25 give
        // 12.5.
        const float u0 = radek[useky[u].i], rozdil = radek[useky[u].j] - u0;
        for (int k = useky[u].od; k < useky[u].po; ++k) vystup[k] = u0 + rozdil * podily[k];
    }
}

KVELDOR_AVX512_AVX2_A_ZAKLAD void VyhladAPorovnej(const float* __restrict a, const float* __restrict b,
                                           const float* __restrict c, const float* __restrict meze, int delka,
                                           float* __restrict sloupce, float* __restrict vyhlazeno,
                                           std::uint32_t* __restrict nad)
{
    // The kernel is separable: rows 1 2 1 down, then across.
    for (int i = 0; i < delka + 2; ++i) sloupce[i] = a[i] + 2 * b[i] + c[i];
    // Rows a, b and c hold delka + 2 values including margins, so vyhlazeno[i] is centred on
    // padded column i + 1, and the weights sum to 16. No NaN is handled here; images with NaN take
    // the scalar path in NajdiBehy instead.
    for (int i = 0; i < delka; ++i) vyhlazeno[i] = (sloupce[i] + 2 * sloupce[i + 1] + sloupce[i + 2]) * (1.0f / 16);
    for (int od = 0; od < delka; od += kBlokPorovnani) {
        const int po = std::min(delka, od + kBlokPorovnani);
        std::uint32_t k = 0;
        // nad[b] counts the pixels of block b that lie above their limit; a NaN value counts as
        // not above.
        for (int i = od; i < po; ++i) k += vyhlazeno[i] > meze[i];
        nad[od / kBlokPorovnani] = k;
    }
}

} // namespace kveldor
