// What the culling table and its cache keep of one file's metrics, and the
// fields `metrics` prints for it: the figures in full precision, so that the
// table, its CSV and the command line agree to the last printed digit.
#pragma once

#include "MereniMetrik.h"
#include "ZaznamMetrik.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kveldor {

struct TVysledekMetrik {
    TKlicSouboru klic;
    TMetrikySnimku metriky;
    // The file's median per channel (one for a grey image; none when the
    // file was not loaded), as `medians` prints it.
    std::array<double, 3> median{};
    std::uint8_t kanalu = 0;
    bool celaCisla = true;
    bool zmereno = false;
    // Arcseconds per pixel from the file's world coordinate system; NaN without one.
    double meritko = std::numeric_limits<double>::quiet_NaN();
    std::string duvod; // why the figures are missing, as `metrics` says it

    bool PlatiPro(const TKlicSouboru& soucasny) const { return klic == soucasny; }
};

TVysledekMetrik VysledekMetrik(const TMetrikySouboru& mereni, const TKlicSouboru& klic);

// A number with `desetin` decimals, or a figure to 6 significant digits;
// empty for NaN and infinities.
std::string Desetinne(double v, int desetin);
std::string Platne(double v);

// The columns after the name, in `metrics`' order.
inline constexpr const char* kSloupceMetrik[] = {"stars",      "fwhm",  "hfr",    "eccentricity",
                                                 "background", "noise", "median", "measured"};
inline constexpr int kPocetSloupcuMetrik = 8;

// A measured file's fields under kSloupceMetrik ("-" for a missing figure;
// the medians of a colour image joined by "/"); for any other file the one
// field "not measured: <reason>".
std::vector<std::string> PoleMetrik(const TVysledekMetrik& v);

// A field for a CSV line: quoted when it holds a comma, quote or line break.
std::string CsvPole(const std::string& s);

} // namespace kveldor
