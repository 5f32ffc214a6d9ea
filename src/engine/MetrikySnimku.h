// The quality of one frame from its stars: background and noise, the stars
// above the noise, and the median FWHM, half-flux radius and eccentricity
// of those fit for shape. Measured in the file's own values, mesh by mesh
// and row band by row band on the caller's workers, with no full-frame copy
// or label image.
#pragma once

#include "formats/RozdelovacPrace.h"
#include "formats/definice.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kveldor {

struct TNastaveniMetrik {
    unsigned Sit = 64;   // side of a background mesh, pixels
    double Prah = 5;     // detection threshold, in the mesh noise's sigma
};

// Which image the figures were measured on.
enum class TMerenyObraz : std::uint8_t {
    Sedy,        // the samples themselves
    PrumerRovin, // the mean of the three planes of a colour image
    Superpixely, // 2 x 2 sums of a colour-filter (Bayer) frame
};

// The samples to measure and how they read as the file's values.
struct TObrazMetrik {
    const std::uint8_t* Data = nullptr;
    std::uint32_t Kod = kNeznamy;
    std::uint32_t Sirka = 0;
    std::uint32_t Vyska = 0;
    std::uint64_t PocetPrvku = 0; // as the load counts them
    HodnotySouboru Hodnoty;
    std::optional<double> Saturace; // SATURATE or DATAMAX in file values; else the type's maximum
    bool Bayer = false;             // a colour-filter frame (BAYERPAT)
};

enum PriznakHvezdy : std::uint8_t {
    kHvezdaNaOkraji = 1,    // touches the image's edge
    kHvezdaSaturovana = 2,  // holds a saturated pixel
    kHvezdaSNaN = 4,        // holds a pixel without a value
    kHvezdaRozdelena = 8,   // split from a group with several peaks
    kHvezdaVelka = 16,      // a group too large for a star (not measured for shape)
    kHvezdaBezTvaru = 32,   // no profile could be fitted
};

// One star, in the frame's own pixels (zero-based, as `pixel` counts).
struct THvezda {
    double X = 0, Y = 0;
    double Tok = 0;    // background-subtracted sum over its pixels
    double Vrchol = 0; // highest background-subtracted pixel
    double Fwhm = std::numeric_limits<double>::quiet_NaN();
    double Hfr = std::numeric_limits<double>::quiet_NaN();
    double Excentricita = std::numeric_limits<double>::quiet_NaN();
    std::uint8_t Priznaky = 0;

    // Edge, saturated, NaN, large or unfitted stars are counted but left out
    // of the frame's shape figures.
    bool ProTvar() const
    {
        return (Priznaky & (kHvezdaNaOkraji | kHvezdaSaturovana | kHvezdaSNaN | kHvezdaVelka | kHvezdaBezTvaru)) == 0;
    }
};

enum class TDuvodMetrik : std::uint8_t {
    Zadny,
    BezVzorku,       // a pixel-format code without samples to measure
    BezHodnot,       // no pixel holds a value
    MaloHodnot,      // no background mesh has values in half of its pixels
    PrilisMnohoSkupin, // more pixels above the threshold than the memory bound allows
};

struct TMetrikySnimku {
    TDuvodMetrik Duvod = TDuvodMetrik::Zadny;
    TMerenyObraz Obraz = TMerenyObraz::Sedy;
    std::uint32_t Hvezd = 0;      // every star found
    std::uint32_t HvezdTvaru = 0; // those the shape figures come from
    // Medians over the shape stars; NaN when there are none.
    double Fwhm = std::numeric_limits<double>::quiet_NaN();
    double Hfr = std::numeric_limits<double>::quiet_NaN();
    double Excentricita = std::numeric_limits<double>::quiet_NaN();
    double Pozadi = std::numeric_limits<double>::quiet_NaN(); // median of the mesh levels
    double Sum = std::numeric_limits<double>::quiet_NaN();    // per-row first differences, as noise1

    bool Zmereno() const { return Duvod == TDuvodMetrik::Zadny; }
};

// Measures `obraz` on `rozdelovac`'s workers. With `hvezdy`, every star is
// appended to it, ordered by row and column.
TMetrikySnimku ZmerMetriky(const TObrazMetrik& obraz, const TNastaveniMetrik& nastaveni, RozdelovacPrace& rozdelovac,
                           std::vector<THvezda>* hvezdy = nullptr);

std::string TextDuvoduMetrik(TDuvodMetrik duvod);
const char* TextObrazu(TMerenyObraz obraz);

} // namespace kveldor
