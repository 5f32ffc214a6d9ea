// Reduction of a 32-bit bitmap (bytes blue, green, red, unused; rows without
// padding) by a whole factor k, for drawing views at half size or less.
#pragma once

#include "formats/RozdelovacPrace.h"

#include <cstdint>
#include <vector>

namespace kveldor {

// Both make vyskaCile x sirkaCile blocks of k x k pixels from a source of
// sirkaZdroje pixels per row and at least k x vyskaCile rows, and write them
// to `cil`, one pixel per block; only the first three bytes of each
// destination pixel are written. The work is sliced by destination rows.
// k = 0, or sirkaCile x k > sirkaZdroje, writes nothing.
//
// With `pohled` set, the destination is a view of pohled.Sirka x pohled.Vyska
// pixels, no more than the blocks, and each view pixel takes the block under
// its centre: the reduced picture stretched to the view by nearest neighbour
// in the same pass, with no block computed that the view does not show.
struct TPohled {
    std::int32_t Sirka = 0;
    std::int32_t Vyska = 0;
};

// Each destination pixel is the top-left pixel of its k x k block.
void PrekresliPreskakovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                            std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                            RozdelovacPrace& rozdelovac, TPohled pohled = {});

// Each byte is the sum over the block divided by k x k, the remainder dropped.
void PrekresliPrumerovanim(std::uint8_t* cil, const std::uint8_t* zdroj, std::int32_t vyskaCile,
                           std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                           RozdelovacPrace& rozdelovac, TPohled pohled = {});

// Whether a request has something to do and stays inside the source rows
// and the blocks.
inline bool ZmenseniMaSmysl(std::int32_t vyskaCile, std::int32_t sirkaCile, std::uint8_t k, std::int32_t sirkaZdroje,
                            TPohled pohled = {})
{
    return k > 0 && vyskaCile > 0 && sirkaCile > 0 && std::int64_t(sirkaCile) * k <= sirkaZdroje &&
           pohled.Sirka >= 0 && pohled.Vyska >= 0 && pohled.Sirka <= sirkaCile && pohled.Vyska <= vyskaCile;
}

// The view's size with the blocks for an unset one.
inline TPohled PohledNaBloky(std::int32_t vyskaCile, std::int32_t sirkaCile, TPohled pohled)
{
    return {pohled.Sirka > 0 ? pohled.Sirka : sirkaCile, pohled.Vyska > 0 ? pohled.Vyska : vyskaCile};
}

// For each of `pixelu` view pixels in a line, the block under its centre out
// of `bloku` (pixelu <= bloku); the identity when they are equal.
std::vector<std::uint32_t> BlokyPodPixely(std::int32_t pixelu, std::int32_t bloku);

} // namespace kveldor
