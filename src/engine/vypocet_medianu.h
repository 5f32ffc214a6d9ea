// Exact per-channel minimum, maximum and median of an image's samples.
#pragma once

#include "formats/RozdelovacPrace.h"
#include "formats/definice.h"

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
// `typDat`). With `hodnoty` (the load's map) the results are the file's own
// values and the samples that were NaN or infinite in the file are left out;
// without it they are the samples as held in memory: stored bytes for code
// 2, the shifted unsigned scale for codes 5 and 6, the rescaled scale for
// codes 10 to 14. The median of an odd count is the middle sample, of an
// even count the mean of the two middle ones. NaN samples in memory are left
// out. Codes 13, 15 and 18, an empty image or samples that are all left out
// leave every flag false. `pocetPrvku` counts samples for codes 16 and 17,
// pixels otherwise; only pixels covered by both it and sirka x vyska are read.
void SpocitejMedian(TVysledekMedianu& vysledek, std::uint32_t typDat, std::uint64_t pocetPrvku, std::uint32_t sirka,
                    std::uint32_t vyska, const void* data, RozdelovacPrace& rozdelovac,
                    const HodnotySouboru* hodnoty = nullptr);

} // namespace kveldor
