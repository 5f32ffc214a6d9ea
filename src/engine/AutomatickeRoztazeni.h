// The level search of the automatic stretch: a cumulative histogram over all
// channels, its flat runs filled in, and the bins where it crosses the two
// percentages, converted to the sliders' scale.
#pragma once

#include "TypyHistogramu.h"

#include <vector>

namespace kveldor {

// `KumulativniHistogram`: entry i of channel k is S + count of bin i of
// channel k, S being the counts of all three channels in the bins before i.
struct TKumulativniHistogram {
    std::vector<std::uint64_t> Kanal[kKanaluHistogramu];
    std::uint64_t Celkem = 0; // T, the count of all channels

    // Gives every channel its bins. A viewer keeps one table and sizes it
    // at start: the first touch of 1.5 MB of fresh pages costs more than
    // the search itself.
    void Priprav();
};
void KumulativniHistogram(const THistogram& histogram, TKumulativniHistogram& kumulativni);

// Fills every flat run of each channel by linear steps between the change
// points, as the stretch does before it searches.
void VyplnRovneUseky(TKumulativniHistogram& kumulativni);

struct TUrovne {
    double Spodni = 0; // L as the lower slider holds it
    double Horni = 1;  // U as the upper slider holds it
};

// Steps of `AutomatickeRoztazeni` after the histogram is known: the
// thresholds from `proMinimum` and `proMaximum` (percent), the upper level
// from the top bin down, the lower level from bin 0 up, converted by data
// class (class 0: b / 255 rounded, class 1: b, class 2: b × 65535), held
// within the sliders' ranges (upper ≤ F, lower ≤ F − 1, F being the class's
// full range) and kept apart (L ≥ U gives L = U − 1). A level whose search
// finds no bin keeps its value from `soucasne`.
TUrovne NajdiUrovneRoztazeni(const THistogram& histogram, double proMinimum, double proMaximum,
                             std::int32_t tridaDat, TUrovne soucasne);
// The same with a work table of the caller's, whose contents it replaces.
TUrovne NajdiUrovneRoztazeni(const THistogram& histogram, double proMinimum, double proMaximum,
                             std::int32_t tridaDat, TUrovne soucasne, TKumulativniHistogram& kumulativni);

// F: 255, 65535 or 4294967295 by data class.
double PlnyRozsahTridy(std::int32_t tridaDat);

} // namespace kveldor
