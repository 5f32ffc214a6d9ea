// Exact per-channel minimum, maximum and median of an image's samples.
#pragma once

#include "formats/RozdelovacPrace.h"

#include <cstdint>

namespace kveldor {

struct TVysledekMedianu {
    bool SpocitanoR = false; // R, or the only channel of a grey image
    bool SpocitanoG = false; // colour codes only
    bool SpocitanoB = false;
    double MedianR = 0, MedianG = 0, MedianB = 0;
    double MinimumR = 0, MinimumG = 0, MinimumB = 0;
    double MaximumR = 0, MaximumG = 0, MaximumB = 0;
};

// Fills `vysledek` for the samples of `data` (the layout of pixel-format code
// `typDat`). Values are those held in memory: stored bytes for code 2, the
// shifted unsigned scale for codes 5 and 6, signed values for codes 8 and 12.
// The median of an odd count is the middle sample, of an even count the mean
// of the two middle ones. NaN samples are left out. Codes 13, 15 and 18, an
// empty image or samples that are all NaN leave every flag false.
// `pocetPrvku` counts samples for codes 16 and 17, pixels otherwise; only
// pixels covered by both it and sirka x vyska are read.
void SpocitejMedian(TVysledekMedianu& vysledek, std::uint32_t typDat, std::uint64_t pocetPrvku, std::uint32_t sirka,
                    std::uint32_t vyska, const void* data, RozdelovacPrace& rozdelovac);

} // namespace kveldor
