// The rules a night's frames are culled by: one optional limit per metric,
// two of them relative to the folder's medians. The culling table marks the
// frames that break any rule and `metrics --reject` prints the same verdict.
#pragma once

#include "MetrikySnimku.h"

#include <optional>
#include <string>
#include <vector>

namespace kveldor {

enum class TPravidlo : std::uint8_t {
    Fwhm,         // FWHM above the limit, pixels
    Hfr,          // half-flux radius above the limit, pixels
    Excentricita, // eccentricity above the limit
    Hvezdy,       // fewer stars than the limit's per cent of the folder's median
    Pozadi,       // background above the limit's per cent of the folder's median
    Sum,          // noise above the limit, in the file's values
};
inline constexpr int kPocetPravidel = 6;

struct TPravidlaVyrazeni {
    // Indexed by TPravidlo; an empty limit is not applied.
    std::optional<double> limity[kPocetPravidel];

    std::optional<double>& operator[](TPravidlo p) { return limity[static_cast<int>(p)]; }
    const std::optional<double>& operator[](TPravidlo p) const { return limity[static_cast<int>(p)]; }
    bool Prazdna() const;
};

// What the per-cent rules compare with: the medians of the star count and
// of the background over the folder's measured frames (empty with none).
struct TMedianySlozky {
    std::optional<double> hvezd;
    std::optional<double> pozadi;
};

// Gathers the measured frames one by one, then gives their medians.
class TSberMedianu {
public:
    void Pridej(const TMetrikySnimku& m);
    TMedianySlozky Mediany() const;

private:
    std::vector<double> hvezd_, pozadi_;
};

// The rules `m` breaks, in TPravidlo's order. A frame that was not measured
// breaks none (its reason stands instead), nor does a figure it lacks (no
// shape stars: no FWHM); a frame without stars breaks the star rule.
std::vector<TPravidlo> PorusenaPravidla(const TMetrikySnimku& m, const TPravidlaVyrazeni& pravidla,
                                        const TMedianySlozky& mediany);

// The rules as typed: comma-separated "fwhm>4.5", "hfr>3", "ecc>0.5",
// "stars<60%", "background>120%", "noise>25". Empty with the reason in
// `chyba` when the text is not such a list.
std::optional<TPravidlaVyrazeni> CtiPravidla(const std::string& text, std::string& chyba);

// One rule as CtiPravidla reads it back ("stars<60%"); the rule must have a limit.
std::string TextPravidla(TPravidlo pravidlo, const TPravidlaVyrazeni& pravidla);
// The verdict column: "keep", or the rules broken joined by commas.
std::string TextVerdiktu(const std::vector<TPravidlo>& porusena, const TPravidlaVyrazeni& pravidla);

} // namespace kveldor
