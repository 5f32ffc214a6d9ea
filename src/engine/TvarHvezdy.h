// The stars of one group of pixels above the threshold, in the measured
// image's pixels.
//
// Deblending: each pixel of the group climbs, on the smoothed values, to the
// highest of its neighbours until it reaches a peak; the pixels reaching
// one peak form its hill. Hills are taken from the lowest peak up: a hill
// whose peak rises above the saddle to its best higher neighbour by less
// than 3 sigma or less than 15 % of its own height is no clear peak and
// joins that neighbour. What remains is one star per clear peak.
//
// Per star: the centroid and the second moments weighted by the
// background-subtracted values of its pixels (eccentricity sqrt(1 - b²/a²));
// FWHM from a weighted least-squares fit of ln I against r² about the
// centroid (weights I², the inverse variance of ln I), less the blur of
// integration over a pixel (1/12 px² of variance); the half-flux radius from
// the curve of growth in 64 rings out to 6 a (at least 3 px), pixels near a
// ring's edge split 5 x 5, the radius read by linear interpolation.
#pragma once

#include "DetekceHvezd.h"
#include "MetrikySnimku.h"

#include <limits>
#include <vector>

namespace kveldor {

class TMeraniTvaru {
public:
    TMeraniTvaru(const TCteckaMetrik& ctecka, const TPozadiMetrik& pozadi) : ctecka_(ctecka), pozadi_(pozadi) {}

    // Appends the stars of `skupina` (whose runs start at `behy`).
    void Zmer(const TSkupina& skupina, const TBeh* behy, std::vector<THvezda>& vystup);

private:
    struct TKopec {
        float vrchol = 0;
        int rodic = 0;
    };

    void ZmerVelkou(const TSkupina& skupina, const TBeh* behy, std::vector<THvezda>& vystup);
    void NactiOkno(const TSkupina& skupina, const TBeh* behy);
    int Kopce();
    void SpojNejasne(int kopcu, float sigma);
    struct TProfilHvezdy {
        double hfr = std::numeric_limits<double>::quiet_NaN();
        double excentricita = std::numeric_limits<double>::quiet_NaN();
    };

    THvezda ZmerHvezdu(int kopec);
    // The curve of growth out to `rmax` and the moments under a Gaussian
    // window of sigma `okno`, read about (x, y) from the image.
    TProfilHvezdy Profil(double x, double y, double rmax, double okno);

    const TCteckaMetrik& ctecka_;
    const TPozadiMetrik& pozadi_;
    // The group's box with a margin of one pixel.
    int ox_ = 0, oy_ = 0, ow_ = 0, oh_ = 0;
    std::vector<float> hodnoty_;    // background-subtracted; NaN outside the image
    std::vector<float> vyhlazene_;  // smoothed, at the group's pixels
    std::vector<std::uint8_t> priznaky_;
    std::vector<std::int32_t> kopec_; // hill of each pixel of the group, -1 elsewhere
    std::vector<std::int32_t> poradi_;
    std::vector<TKopec> kopce_;
    std::vector<float> sedla_;
    struct TBod {
        float dx, dy, r, v; // offset from the centre, radius, background-subtracted value
    };
    std::vector<TBod> body_; // pixels within the curve of growth's reach
    std::vector<float> radek_, uroven_, sigma_;
    float sigmaSkupiny_ = 0;
};

} // namespace kveldor
