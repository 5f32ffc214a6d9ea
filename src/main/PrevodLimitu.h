// Carrying the level sliders from the scale of one data class to another
// (0: 0..255, 1: 0..65535, 2: 0..4294967295) when a new image is loaded.
#pragma once

#include "formats/definice.h"

#include <cstdint>

namespace kveldor {

struct TLimity {
    double SpodniPozice = 0;
    double HorniPozice = 65535;
    double SpodniMaximum = 65534;
    double HorniMaximum = 65535;
};

// `nepamatovat`: the level mode that resets the levels on every load;
// `uzivatelskyLimit`: the upper maximum is the user's own and is carried over.
void PrevedLimity(TLimity& limity, std::int32_t predchoziTrida, std::int32_t novaTrida, bool nepamatovat,
                  bool uzivatelskyLimit);

// Remembered levels between two images of one data class carry the file's
// values: the positions read under the old map give the values, the new map
// their positions, kept within the maxima and apart (a signed and an
// unsigned frame of one sky keep their levels).
void PrenesHodnotyLimitu(TLimity& limity, const HodnotySouboru& puvodni, const HodnotySouboru& nove,
                         std::int32_t trida);

} // namespace kveldor
