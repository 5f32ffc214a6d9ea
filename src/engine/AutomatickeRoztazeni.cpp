/*
 * Turns a three-channel histogram into the lower and upper levels of the automatic stretch.
 * NajdiUrovneRoztazeni builds the cumulative table, fills its flat runs, turns the two percentages
 * into counts of the total, then scans down for the upper level and up for the lower one,
 * converting each found bin to the slider scale.
 */
#include "AutomatickeRoztazeni.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

// For class 0, bin 510 gives 510 / 255 = 2; any class other than 0 and 1 is treated as 32-bit.
double BinNaUroven(unsigned bin, std::int32_t tridaDat)
{
    switch (tridaDat) {
    case 0: return std::nearbyint(bin / 255.0);
    case 1: return bin;
    default: return double(bin) * 65535.0;
    }
}

} // namespace

double PlnyRozsahTridy(std::int32_t tridaDat)
{
    return tridaDat == 0 ? 255.0 : tridaDat == 1 ? 65535.0 : 4294967295.0;
}

void TKumulativniHistogram::Priprav()
{
    // Sizes each channel without clearing it; KumulativniHistogram overwrites every entry.
    for (auto& kanal : Kanal) kanal.resize(kBinuHistogramu);
}

void KumulativniHistogram(const THistogram& histogram, TKumulativniHistogram& kumulativni)
{
    kumulativni.Priprav();
    std::uint64_t soucet = 0;
    for (unsigned i = 0; i < kBinuHistogramu; ++i) {
        std::uint64_t vBinu = 0;
        for (unsigned k = 0; k < kKanaluHistogramu; ++k) {
            // The channels of bin i all add to the same total S, taken before any of them. For
            // counts (2, 3, 5) in bin 0 and (1, 0, 0) in bin 1, the entries are 2, 3, 5 and then
            // 11, 10, 10.
            kumulativni.Kanal[k][i] = soucet + histogram.Kanal[k][i];
            vBinu += histogram.Kanal[k][i];
        }
        soucet += vBinu;
    }
    kumulativni.Celkem = soucet;
}

void VyplnRovneUseky(TKumulativniHistogram& kumulativni)
{
    for (auto& kanal : kumulativni.Kanal) {
        if (kanal.empty()) continue; // a table of one channel (thumbnails)
        // The last change point and the value there.
        std::uint64_t zmena = 0;
        std::uint64_t hodnota = kanal[0];
        for (std::uint64_t i = 0; i < kanal.size(); ++i) {
            // Inside a run kanal[j] equals kanal[zmena], so the entries become a line between the
            // two points: 10, 10, 10, 16 gives step 2 and 10, 12, 14, 16.
            if (kanal[i] == hodnota || i - zmena <= 1) continue;
            const double krok = (double(kanal[i]) - double(kanal[zmena])) / double(i - zmena);
            for (std::uint64_t j = zmena + 1; j < i; ++j)
                kanal[j] = static_cast<std::uint64_t>(std::nearbyint(double(kanal[j]) + double(j - zmena) * krok));
            zmena = i;
            hodnota = kanal[i];
        }
    }
}

TUrovne NajdiUrovneRoztazeni(const THistogram& histogram, double proMinimum, double proMaximum,
                             std::int32_t tridaDat, TUrovne soucasne)
{
    TKumulativniHistogram kumulativni;
    return NajdiUrovneRoztazeni(histogram, proMinimum, proMaximum, tridaDat, soucasne, kumulativni);
}

TUrovne NajdiUrovneRoztazeni(const THistogram& histogram, double proMinimum, double proMaximum,
                             std::int32_t tridaDat, TUrovne soucasne, TKumulativniHistogram& kumulativni)
{
    KumulativniHistogram(histogram, kumulativni);
    VyplnRovneUseky(kumulativni);

    // The upper count is proMaximum percent of T, truncated, and the lower one proMinimum per
    // mille of T, rounded. For T = 1,000,000, 99.9 and 0.1 give about 999,000 and 100.
    const double t = double(kumulativni.Celkem) * 0.00001;
    const auto horniPocet = static_cast<std::uint64_t>(std::trunc(proMaximum * t * 1000));
    const auto spodniPocet = static_cast<std::uint64_t>(std::nearbyint(proMinimum * t * 100));
    const double plny = PlnyRozsahTridy(tridaDat);
    TUrovne urovne = soucasne;

    // The lambda's return ends both loops at the highest bin where any channel is still at or
    // below the count.
    [&] {
        for (unsigned b = kBinuHistogramu; b-- > 0;)
            for (const auto& kanal : kumulativni.Kanal)
                if (kanal[b] <= horniPocet) {
                    urovne.Horni = std::min(BinNaUroven(b, tridaDat), plny);
                    return;
                }
    }();
    // A zero upper level is raised to 1 so that the lower one can sit below it.
    if (urovne.Horni == 0) urovne.Horni = 1;
    [&] {
        for (unsigned b = 0; b < kBinuHistogramu; ++b)
            for (const auto& kanal : kumulativni.Kanal)
                if (kanal[b] >= spodniPocet) {
                    // The lowest bin where any channel reaches the lower count.
                    urovne.Spodni = std::min(BinNaUroven(b, tridaDat), plny - 1);
                    return;
                }
    }();
    if (urovne.Spodni >= urovne.Horni) urovne.Spodni = urovne.Horni - 1;
    return urovne;
}

} // namespace kveldor
