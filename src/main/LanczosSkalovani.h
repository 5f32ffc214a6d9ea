// Smooth resampling of a 32-bit BGRX bitmap with libswscale's Lanczos-3.
#pragma once

#include <cstdint>

namespace kveldor {

// Scales the whole source over the whole destination. Rows are contiguous
// (stride = width * 4). Returns false when the scaler cannot be set up.
bool SkalujLanczos(const std::uint8_t* zdroj, int zdrojSirka, int zdrojVyska, std::uint8_t* cil, int cilSirka,
                   int cilVyska);

} // namespace kveldor
