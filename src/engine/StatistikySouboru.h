// A file's per-channel statistics in the file's own values, as the median
// panel shows them and the bulk move compares them, and how they print.
#pragma once

#include "TypyHistogramu.h"
#include "vypocet_medianu.h"

#include "formats/definice.h"

#include <cstdint>
#include <string>

namespace kveldor {

// What a file's record keeps of its statistics. The values hold for the RAW
// mode and the SER frame they were measured in: for another, they count as
// absent.
struct TStatistikySouboru {
    TVysledekMedianu Hodnoty; // in the file's own values
    bool CelaCisla = true;    // the file holds whole numbers (no float data, no BSCALE)
    bool NahledRaw = true;
    std::uint64_t Snimek = 1;

    bool Spocitano() const { return Hodnoty.SpocitanoR; }
    bool PlatiPro(bool nahledRaw, std::uint64_t snimek) const
    {
        return Spocitano() && NahledRaw == nahledRaw && Snimek == snimek;
    }
    unsigned Kanalu() const { return !Hodnoty.SpocitanoR ? 0 : Hodnoty.SpocitanoG && Hodnoty.SpocitanoB ? 3 : 1; }
};

// Whether the file values of a code under `hodnoty` are whole numbers.
bool CelaCislaKodu(std::uint32_t kod, const HodnotySouboru& hodnoty);

// Codes whose load-time histogram holds every stored sample in a bin of its
// own (8- and 16-bit samples): their statistics come from the counts alone.
bool HistogramJePresny(std::uint32_t kod);

// Minimum, maximum and median per channel from exact counts (HistogramJePresny),
// mapped to the file's values: no sample is sorted or even read again.
TVysledekMedianu StatistikyZHistogramu(const THistogram& histogram, std::uint32_t kod,
                                       const HodnotySouboru& hodnoty);

// A value as the panel and the lists print it: whole numbers whole (however
// large), the half of an even count's median with one decimal, float and
// scaled data to 6 significant digits.
std::string FormatujHodnotu(double hodnota, bool celaCisla);

} // namespace kveldor
