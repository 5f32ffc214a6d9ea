// The information panel's pictures, made from the full-resolution display
// bitmap: the checkerboard (four corners and the middle at 1:1), the loupe
// (a piece enlarged 2, 4 or 8 times in a one-pixel black border) and the navigator
// (the whole image reduced by averaging).
#pragma once

#include "Bitmapa.h"
#include "formats/RozdelovacPrace.h"

#include <cstdint>
#include <optional>

namespace kveldor {

// W × H: five tiles of W/3 × H/3 image pixels, copied 1:1 from the corners
// and the middle of `zdroj`; where the image is smaller, black.
bool SlozSachovnici(const TBitmapa& zdroj, std::uint32_t sirka, std::uint32_t vyska, TBitmapa& cil);

// Image pixels the loupe shows in a box of `delka` pixels (one side), each
// drawn `zvetseni` × `zvetseni`.
constexpr std::int32_t PixeluLupy(std::int32_t delka, std::int32_t zvetseni = 2)
{
    return delka > 2 && zvetseni > 0 ? (delka - 2) / zvetseni : 0;
}

// W × H: a one-pixel black border around PixeluLupy(W) × PixeluLupy(H) image
// pixels from (vlevo, nahore), each drawn as `zvetseni` × `zvetseni`; black
// past the image.
bool SlozLupu(const TBitmapa& zdroj, std::int32_t vlevo, std::int32_t nahore, std::uint32_t sirka,
              std::uint32_t vyska, TBitmapa& cil, std::int32_t zvetseni = 2);

// The image point under pointer (x, y) of the loupe box W × H whose first
// image pixel is (vlevo, nahore): the position with its half pixel and the
// pixel itself. Nothing on the border or past the image.
struct TBodLupy {
    float X = 0, Y = 0;           // SouradniceHodnoty
    std::uint32_t Sloupec = 0, Radek = 0;
};
std::optional<TBodLupy> BodVLupe(std::int32_t x, std::int32_t y, std::int32_t sirka, std::int32_t vyska,
                                 std::int32_t vlevo, std::int32_t nahore, std::uint32_t sirkaObrazu,
                                 std::uint32_t vyskaObrazu, std::int32_t zvetseni = 2);

// The navigator picture: `zdroj` reduced to fit sirka × vyska, keeping its
// proportions, by averaging whole blocks straight into the picture's size.
// A source smaller than the box gives a copy (drawn enlarged). False, and
// an empty picture, for an empty source or box.
bool PripravNavigaci(const TBitmapa& zdroj, std::int32_t sirka, std::int32_t vyska, TBitmapa& cil,
                     RozdelovacPrace& rozdelovac);

// The size the navigator picture of a sirkaZdroje × vyskaZdroje image is
// drawn at in a sirka × vyska box (enlarged for a small image).
struct TRozmer {
    std::int32_t Sirka = 0, Vyska = 0;
};
TRozmer RozmerNavigace(std::uint32_t sirkaZdroje, std::uint32_t vyskaZdroje, std::int32_t sirka,
                       std::int32_t vyska);

} // namespace kveldor
