// Carrying the level sliders from the scale of one data class to another
// (0: 0..255, 1: 0..65535, 2: 0..4294967295) when a new image is loaded.
#pragma once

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

} // namespace kveldor
