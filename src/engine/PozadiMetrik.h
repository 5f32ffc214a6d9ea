// Background and noise of the measured image. The sky of each mesh is found
// by clipping at 3 sigma about the median until nothing more is cut, then
// taken as the mode 2.5 median - 1.5 mean (the median when mean and median
// differ by more than 0.3 sigma: a crowded mesh). The grid of levels and of
// clipped sigmas is median-filtered 3 x 3 and interpolated bilinearly
// between mesh centres to every pixel. The noise is measured in the same
// sweep over the rows.
#pragma once

#include "CteckaMetrik.h"
#include "JadraMetrik.h"

#include "formats/RozdelovacPrace.h"

#include <limits>
#include <vector>

namespace kveldor {

class TPozadiMetrik {
public:
    // BezHodnot when no pixel holds a value, MaloHodnot when no mesh has
    // values in half of its pixels.
    TDuvodMetrik Zmer(const TCteckaMetrik& ctecka, unsigned sit, RozdelovacPrace& rozdelovac);

    double Uroven() const { return uroven_; } // median of the mesh levels
    // cfitsio's noise1: per row, the standard deviation of the differences of
    // consecutive pixels with values, clipped at 5 sigma about their mean up
    // to three times; the median over rows (rows with fewer than two
    // differences left out) times 1/sqrt(2). 0 for rows shorter than 3 pixels.
    double Sum() const { return sum_; }
    int Siti() const { return nx_; }          // meshes across

    // The grid interpolated down to row y: Siti() levels and sigmas, of
    // which only those VBode takes for pixels [xa, xb] are set.
    void Radek(int y, float* uroven, float* sigma, int xa = 0, int xb = std::numeric_limits<int>::max()) const;
    // How pixels [x0, x0 + n) of a row take their values from the mesh
    // centres, worked out once for all the rows of a stripe.
    struct TRozvinuti {
        std::vector<TUsekPrimky> useky;
        std::vector<float> podily;
    };
    TRozvinuti Rozvinuti(int x0, int n) const;
    // Those pixels of a row of Radek: the same values as VBode.
    void Rozvin(const float* radek, const TRozvinuti& rozvinuti, float* vystup) const
    {
        Primky(radek, rozvinuti.useky.data(), rozvinuti.useky.size(), rozvinuti.podily.data(), vystup);
    }
    // One pixel's value from a row of Radek.
    float VBode(const float* radek, int x) const
    {
        if (nx_ == 1) return radek[0];
        const float t = (float(x) - stred_) * krok_;
        int i = static_cast<int>(t);
        if (t < 0) return radek[0];
        if (i >= nx_ - 1) return radek[nx_ - 1];
        const float f = t - float(i);
        return radek[i] + (radek[i + 1] - radek[i]) * f;
    }

private:
    int sit_ = 64, nx_ = 0, ny_ = 0;
    float stred_ = 0, krok_ = 1;
    std::vector<float> urovne_, sigmy_; // row-major nx_ x ny_
    double uroven_ = 0, sum_ = 0;
};

// The median of `n` values (the mean of the two middle ones for an even
// count); reorders them.
double MedianHodnot(float* v, std::size_t n);

} // namespace kveldor
