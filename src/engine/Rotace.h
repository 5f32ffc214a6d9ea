// Rotation by quarter turns and mirroring of the current image's samples,
// and the orientation state that records what was done.
#pragma once

#include "formats/RozdelovacPrace.h"
#include "formats/definice.h"

#include <cstdint>

namespace kveldor {

struct TOrientace {
    std::int16_t UhelOtoceni = 0; // clockwise degrees: 0, 90, 180 or 270
    bool PrevracenoHorizontalne = false;
    bool PrevracenoVertikalne = false;
};

enum Zrcadleni : std::uint8_t { kBezZrcadleni = 0, kZrcadleniHorizontalni = 1, kZrcadleniVertikalni = 2 };

// Adds a change made to the samples: `uhel` -90, 90, 180 or 0 degrees,
// `zrcadleni` one of Zrcadleni. Two mirrors are kept as a half turn.
void AktualizujOrientaci(TOrientace& orientace, std::int16_t uhel, std::uint8_t zrcadleni);

// The operations move whole pixels of the image's pixel-format code, in
// place (the quarter turns through one temporary copy). Each returns false,
// leaving the image as it was, when there is no current file, no samples,
// or (quarter turns) no memory for the copy.
// smer 0: 90 degrees counterclockwise, 1: clockwise; width and height swap.
bool RotujObraz(TStavSnimku& snimek, int smer, RozdelovacPrace& rozdelovac);
bool RotujObraz180(TStavSnimku& snimek, RozdelovacPrace& rozdelovac);
bool PrevratHorizontalne(TStavSnimku& snimek, RozdelovacPrace& rozdelovac);
bool PrevratVertikalne(TStavSnimku& snimek, RozdelovacPrace& rozdelovac);

} // namespace kveldor
