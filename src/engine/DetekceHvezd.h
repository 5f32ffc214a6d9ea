// Pixels above the threshold and their 8-connected groups. The image is
// smoothed with the 3 x 3 kernel 1 2 1 / 2 4 2 / 1 2 1 while it is read in
// row pieces; a pixel is kept when the smoothed value lies above the
// background plus k sigma there. Kept pixels are held as runs of a row, and
// runs are joined into groups afterwards: no label image is made.
#pragma once

#include "PozadiMetrik.h"

#include <cstdint>
#include <vector>

namespace kveldor {

struct TBeh {
    std::int32_t y, x0, x1; // x1 included
};

struct TSkupina {
    std::int32_t x0, y0, x1, y1; // bounding box, included
    std::uint64_t pixelu = 0;
    std::uint32_t prvniBeh = 0, behu = 0; // its runs in TDetekce::behy
};

class TDetekce {
public:
    // False when more than `limitBehu` runs are found (a frame of nothing
    // but signal): the memory bound is kept instead.
    bool Najdi(const TCteckaMetrik& ctecka, const TPozadiMetrik& pozadi, double prah, std::size_t limitBehu,
               unsigned nejmensiSkupina, RozdelovacPrace& rozdelovac);

    std::vector<TBeh> behy;          // ordered by group, then row and column
    std::vector<TSkupina> skupiny;   // groups of at least the smallest size
};

} // namespace kveldor
