// The image the frame metrics measure, read a row piece at a time as the
// file's values: a grey image's samples, the mean of a colour image's
// planes, or the 2 x 2 sums of a colour-filter frame. The sample type is
// chosen once, when the reader is made.
#pragma once

#include "MetrikySnimku.h"

#include <cmath>
#include <cstdint>

namespace kveldor {

enum PriznakPixelu : std::uint8_t { kPixelNaN = 1, kPixelSaturovany = 2 };

class TCteckaMetrik {
public:
    // False when the code holds nothing to measure or the samples do not
    // cover the image.
    bool Priprav(const TObrazMetrik& obraz);

    int Sirka() const { return sirka_; } // of the measured image
    int Vyska() const { return vyska_; }
    TMerenyObraz Obraz() const { return obraz_; }
    int Meritko() const { return obraz_ == TMerenyObraz::Superpixely ? 2 : 1; }
    // A figure in the values read as a figure in the file's values.
    double HodnotaSouboru(double v) const { return std::ldexp(v, -exponentHodnot_); }

    // Pixels [x, x + n) of row y: values (NaN where a sample has none) and,
    // with `priznaky`, the PriznakPixelu bits of each.
    void Cti(int y, int x, int n, float* hodnoty, std::uint8_t* priznaky = nullptr) const
    {
        cti_(*this, y, x, n, hodnoty, priznaky);
    }

    // Rows [y, y + radku) of pixels [x, x + n), one after another, as Cti
    // gives them.
    void CtiBlok(int y, int x, int n, int radku, float* hodnoty) const { ctiBlok_(*this, y, x, n, radku, hodnoty); }

    // Asks the processor to start fetching the samples of pixels [x, x + n)
    // of row y, so that they are in the cache when that row is read.
    void Predcti(int y, int x, int n) const
    {
        const std::uint64_t radku = obraz_ == TMerenyObraz::Superpixely ? 2 : 1;
        const std::uint64_t bajtu = std::uint64_t(n) * bajtuPixelu_;
        for (std::uint64_t r = 0; r < radku; ++r) {
            const std::uint8_t* od = data_ + (std::uint64_t(y) * radku + r) * bajtuRadkuVzorku_ + std::uint64_t(x) * bajtuPixelu_;
            for (std::uint64_t k = 0; k < bajtu; k += 64) __builtin_prefetch(od + k);
        }
    }

    // Set up by Priprav, read by the kernels.
    const std::uint8_t* data_ = nullptr;
    std::uint32_t sirkaVzorku_ = 0; // pixels per row of the samples
    std::uint64_t bajtuRadkuVzorku_ = 0;
    std::uint64_t bajtuPixelu_ = 0; // sample bytes of a pixel of the measured image
    double a_ = 1, b_ = 0;
    bool maNaN_ = false;
    bool presneVeFloat_ = false; // the map can be applied in single precision
    double nanVzorek_ = 0;   // the held sample NaN and infinite values became
    // Values are read times 2^exponentHodnot_, which brings the largest the
    // samples can give near 2^40: sums, differences and squares of them stay
    // finite and normal in single precision.
    int exponentHodnot_ = 0;
    double saturace_ = 0;    // held samples at or above it are saturated

private:
    using Jadro = void (*)(const TCteckaMetrik&, int y, int x, int n, float* hodnoty, std::uint8_t* priznaky);
    using JadroBloku = void (*)(const TCteckaMetrik&, int y, int x, int n, int radku, float* hodnoty);
    Jadro cti_ = nullptr;
    JadroBloku ctiBlok_ = nullptr;
    int sirka_ = 0, vyska_ = 0;
    TMerenyObraz obraz_ = TMerenyObraz::Sedy;
};

} // namespace kveldor
