// The per-pixel loops of the frame metrics, written so that the compiler
// vectorises them (independent lanes instead of one running sum) and built
// for AVX-512 and AVX2 beside the baseline. No multiply and add is fused in
// them, so that a row's interpolated values stay those of a pixel's alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kveldor {

// Count, sum and sum of squares of the values v with dolni < v < horni,
// taken as v - stred (a value near the values' middle, so that the squares
// do not drown their spread). NaN values are never counted.
struct TSouctyHodnot {
    std::size_t n = 0;
    double s = 0, s2 = 0;
};
TSouctyHodnot SouctyVIntervalu(const float* v, std::size_t n, float stred, float dolni, float horni);
// The n differences of consecutive values, d[i] = v[i] - v[i + 1], and
// their sums as SouctyVIntervalu(d, n, 0, -inf, inf) gives them.
TSouctyHodnot DiferenceASoucty(const float* v, std::size_t n, float* d);

// Counts the values into kBinuSite bins of width 1 / naBin from z (pocty
// holds kBinuSite + 1 counts, the last for values outside the bins and NaN).
constexpr int kBinuSite = 256;
void PocitejDoBinu(const float* v, std::size_t n, float z, float naBin, std::uint32_t* pocty);

// Samples of 8 or 16 bits as a * s + b, in single precision.
void Preved(const std::uint8_t* vzorky, int n, float a, float b, float* hodnoty);
void Preved(const std::uint16_t* vzorky, int n, float a, float b, float* hodnoty);
// The same for `radku` rows of n samples `krok` samples apart, into rows of
// n values one after another.
void PrevedBlok(const std::uint8_t* vzorky, std::size_t krok, int n, int radku, float a, float b, float* hodnoty);
void PrevedBlok(const std::uint16_t* vzorky, std::size_t krok, int n, int radku, float a, float b, float* hodnoty);

// A piece of a row between two mesh centres: its pixels [od, po) take
// radek[i] + (radek[j] - radek[i]) f, f being each pixel's fraction of the
// way from centre i to centre j (j = i and f = 0 beyond the outer centres).
struct TUsekPrimky {
    std::int32_t od, po, i, j;
};
// The pieces' values from the centres' values `radek` and each pixel's
// fraction `podily`, as a pixel's value is interpolated alone.
void Primky(const float* radek, const TUsekPrimky* useky, std::size_t n, const float* podily, float* vystup);


// The kernel 1 2 1 / 2 4 2 / 1 2 1 / 16 over the rows a, b, c at columns
// 1 .. delka (columns 0 and delka + 1 are the neighbours' values), into
// vyhlazeno[0 .. delka); `sloupce` holds delka + 2 values of work. nad[k]
// counts the smoothed values above meze in the k-th block of kBlokPorovnani.
constexpr int kBlokPorovnani = 64;
void VyhladAPorovnej(const float* a, const float* b, const float* c, const float* meze, int delka, float* sloupce,
                     float* vyhlazeno, std::uint32_t* nad);

} // namespace kveldor
