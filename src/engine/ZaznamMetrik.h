// The results record of a file's frame metrics that the viewer keeps per
// file: a few dozen bytes, valid while the file keeps the size and the
// modification time it was measured at. A culling table sorts and filters on
// these fields.
#pragma once

#include "MereniMetrik.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace kveldor {

// What identifies the version of a file that was measured.
struct TKlicSouboru {
    std::uint64_t velikost = 0;  // bytes
    std::int64_t casZmeny = 0;   // modification time, nanoseconds since the epoch
    bool operator==(const TKlicSouboru&) const = default;
};

// The key of the file at `cesta` as it is now; none when it cannot be read.
std::optional<TKlicSouboru> KlicSouboru(const std::string& cesta);

enum class TStavZaznamu : std::uint8_t {
    Zmereno,
    Nenacteno,  // the load failed or the file is a SER video: TextDuvodu of the measuring says why
    Nezmereno,  // loaded, but TDuvodMetrik says why no figure was measured
};

struct TZaznamMetrik {
    TKlicSouboru klic;
    // Medians over the stars fit for shape; NaN when there were none.
    float fwhm = std::numeric_limits<float>::quiet_NaN();
    float hfr = std::numeric_limits<float>::quiet_NaN();
    float excentricita = std::numeric_limits<float>::quiet_NaN();
    // In the file's values, which may lie beyond single precision's range.
    double pozadi = std::numeric_limits<double>::quiet_NaN();
    double sum = std::numeric_limits<double>::quiet_NaN();
    std::uint32_t hvezd = 0;
    std::uint32_t hvezdTvaru = 0;
    TStavZaznamu stav = TStavZaznamu::Nenacteno;
    TDuvodMetrik duvod = TDuvodMetrik::Zadny;
    TMerenyObraz obraz = TMerenyObraz::Sedy;

    bool PlatiPro(const TKlicSouboru& soucasny) const { return klic == soucasny; }
};

TZaznamMetrik ZaznamMetrik(const TMetrikySouboru& mereni, const TKlicSouboru& klic);

} // namespace kveldor
