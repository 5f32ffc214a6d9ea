// Counters of the histogram: every sample format is counted on one scale of
// 65536 bins per channel (channel 0 red or grey, 1 green, 2 blue).
#pragma once

#include <array>
#include <cstdint>

namespace kveldor {

constexpr unsigned kBinuHistogramu = 65536;
constexpr unsigned kKanaluHistogramu = 3;
constexpr unsigned kSkupinHistogramu = 256;

struct THistogram {
    std::array<std::array<std::uint64_t, kBinuHistogramu>, kKanaluHistogramu> Kanal;

    void Vycisti(unsigned kanalu = kKanaluHistogramu);
    void Pricti(const THistogram& jiny, unsigned kanalu = kKanaluHistogramu);
    std::uint64_t Celkem() const;
};

// The image histogram `HistogramSnimku` as its owner keeps it.
struct THistogramSnimku {
    THistogram Histogram{};
    // The counts are those of the current samples. The histogram and a
    // mapping without a filter pattern set it (a pattern mapping counts
    // interpolated values and clears it); the owner clears it whenever the
    // samples change (a load, another SER frame). A mapping that finds it
    // set takes the counts as they are instead of counting again.
    bool VzorkySpocitany = false;
};

// 3 × 256 counts: the display groups of a sample histogram, or the counts of
// the 8-bit output values of a mapping; Nejvetsi is the largest of them.
struct TSkupinyHistogramu {
    std::array<std::array<std::uint64_t, kSkupinHistogramu>, kKanaluHistogramu> Skupina{};
    std::uint64_t Nejvetsi = 0;

    void SpoctiNejvetsi();
};

// Display groups: group g of channel k sums bins 256 g .. 256 g + 255.
TSkupinyHistogramu SkupinyZHistogramu(const THistogram& histogram);

} // namespace kveldor
