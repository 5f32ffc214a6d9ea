// Reduction of a 32-bit bitmap (bytes blue, green, red, unused; rows without
// padding) by a whole factor k, for drawing views at half size or less.
#pragma once

#include "formats/RozdelovacPrace.h"

#include <cstdint>

namespace kveldor {

// Both write vyskaCile x sirkaCile pixels to `cil` from a source of
// sirkaZdroje pixels per row and at least k x vyskaCile rows; only the first
// three bytes of each destination pixel are written. The work is sliced by
// destination rows. k = 0, or sirkaCile x k > sirkaZdroje, writes nothing.

// Each destination pixel is the top-left pixel of its k x k block.
void PrekresliPreskakovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                            std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                            RozdelovacPrace& rozdelovac);

// Each byte is the sum over the block divided by k x k, the remainder dropped.
void PrekresliPrumerovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                           std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                           RozdelovacPrace& rozdelovac);

// Whether a request has something to do and stays inside the source rows.
inline bool ZmenseniMaSmysl(std::int32_t vyskaCile, std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje)
{
    return k > 0 && vyskaCile > 0 && sirkaCile > 0 && std::int64_t(sirkaCile) * k <= sirkaZdroje;
}

} // namespace kveldor
