#include "StatistikySouboru.h"

#include "Histogram.h"

#include <cmath>
#include <cstdio>

namespace kveldor {

bool CelaCislaKodu(std::uint32_t kod, const HodnotySouboru& hodnoty)
{
    switch (kod) {
    case kF32Sedy:
    case kF32Barva:
    case kF64Sedy:
    case kF80Sedy: return false;
    case kS64Sedy: return true; // rescaled in memory, but whole numbers in the file
    default: return hodnoty.A == 1 && hodnoty.B == std::trunc(hodnoty.B);
    }
}

bool HistogramJePresny(std::uint32_t kod)
{
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy:
    case kU8Barva:
    case kRawNahled:
    case kU16Sedy:
    case kS16Sedy:
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: return true;
    default: return false;
    }
}

namespace {

struct TKanal {
    double minimum, maximum, median;
};

// The stored sample of the bin: bytes are counted at 256 times their value.
double VzorekBinu(std::uint32_t bin, bool bajty) { return bajty ? bin >> 8 : bin; }

// Samples of rank k (1-based) and k + 1 in the sorted order of the counts.
bool StatistikaKanalu(const std::array<std::uint64_t, kBinuHistogramu>& citace, bool bajty, TKanal& kanal)
{
    std::uint64_t n = 0;
    for (std::uint64_t c : citace) n += c;
    if (n == 0) return false;
    // An odd count has one middle sample, an even count the mean of two.
    const std::uint64_t dolniPoradi = (n + 1) / 2, horniPoradi = n / 2 + 1;
    std::int64_t minimum = -1, maximum = 0, dolni = -1, horni = -1;
    std::uint64_t videno = 0;
    for (std::uint32_t b = 0; b < kBinuHistogramu; ++b) {
        if (citace[b] == 0) continue;
        if (minimum < 0) minimum = b;
        maximum = b;
        videno += citace[b];
        if (dolni < 0 && videno >= dolniPoradi) dolni = b;
        if (horni < 0 && videno >= horniPoradi) horni = b;
    }
    kanal.minimum = VzorekBinu(std::uint32_t(minimum), bajty);
    kanal.maximum = VzorekBinu(std::uint32_t(maximum), bajty);
    kanal.median = (VzorekBinu(std::uint32_t(dolni), bajty) + VzorekBinu(std::uint32_t(horni), bajty)) / 2;
    return true;
}

} // namespace

TVysledekMedianu StatistikyZHistogramu(const THistogram& histogram, std::uint32_t kod, const HodnotySouboru& hodnoty)
{
    TVysledekMedianu v;
    const bool bajty = kod == kU8Sedy || kod == kS8Sedy || kod == kU8Barva || kod == kRawNahled;
    const unsigned kanalu = KanaluKodu(kod);
    TKanal k[3]{};
    bool spocitano[3]{};
    for (unsigned c = 0; c < kanalu; ++c) spocitano[c] = StatistikaKanalu(histogram.Kanal[c], bajty, k[c]);
    if (!spocitano[0]) return v;
    // The map only increases, so minimum, maximum and median map directly.
    const auto hodnota = [&](double vzorek) { return HodnotaSouboru(hodnoty, vzorek); };
    v.SpocitanoR = true;
    v.MinimumR = hodnota(k[0].minimum), v.MaximumR = hodnota(k[0].maximum), v.MedianR = hodnota(k[0].median);
    if (kanalu == 3 && spocitano[1] && spocitano[2]) {
        v.SpocitanoG = v.SpocitanoB = true;
        v.MinimumG = hodnota(k[1].minimum), v.MaximumG = hodnota(k[1].maximum), v.MedianG = hodnota(k[1].median);
        v.MinimumB = hodnota(k[2].minimum), v.MaximumB = hodnota(k[2].maximum), v.MedianB = hodnota(k[2].median);
    }
    return v;
}

std::string FormatujHodnotu(double hodnota, bool celaCisla)
{
    char text[64];
    if (hodnota == std::trunc(hodnota) && std::fabs(hodnota) < 1e18)
        std::snprintf(text, sizeof text, "%.0f", hodnota);
    else if (celaCisla)
        std::snprintf(text, sizeof text, "%.1f", hodnota);
    else
        std::snprintf(text, sizeof text, "%.6g", hodnota);
    return text;
}

} // namespace kveldor
