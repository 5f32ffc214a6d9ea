/*
 * Implements the histogram counters. It clears and sums the per-channel bin arrays and totals
 * every count. It also folds each channel's 65536 bins into 256 display groups and keeps the
 * largest group count for scaling.
 */
#include "TypyHistogramu.h"

#include <algorithm>
#include <numeric>

namespace kveldor {

void THistogram::Vycisti(unsigned kanalu)
{
    for (unsigned k = 0; k < kanalu; ++k) Kanal[k].fill(0);
}

void THistogram::Pricti(const THistogram& jiny, unsigned kanalu)
{
    for (unsigned k = 0; k < kanalu; ++k)
        for (unsigned b = 0; b < kBinuHistogramu; ++b) Kanal[k][b] += jiny.Kanal[k][b];
}

std::uint64_t THistogram::Celkem() const
{
    std::uint64_t soucet = 0;
    // accumulate starts each channel's sum from the running total, so Celkem adds all three
    // channels into one value whatever `kanalu` other calls used.
    for (const auto& kanal : Kanal) soucet = std::accumulate(kanal.begin(), kanal.end(), soucet);
    return soucet;
}

void TSkupinyHistogramu::SpoctiNejvetsi()
{
    Nejvetsi = 0;
    for (const auto& kanal : Skupina) Nejvetsi = std::max(Nejvetsi, *std::max_element(kanal.begin(), kanal.end()));
}

TSkupinyHistogramu SkupinyZHistogramu(const THistogram& histogram)
{
    TSkupinyHistogramu skupiny;
    for (unsigned k = 0; k < kKanaluHistogramu; ++k)
        for (unsigned b = 0; b < kBinuHistogramu; ++b) skupiny.Skupina[k][b >> 8] += histogram.Kanal[k][b];
    skupiny.SpoctiNejvetsi();
    return skupiny;
}

} // namespace kveldor
