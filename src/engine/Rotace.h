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

// An orientation kept exactly, in the order of the user's steps (TOrientace
// cannot tell a mirror before a turn from one after it): the stored samples
// are mirrored left-right when `Zrcadleno`, then turned clockwise by
// `CtvrtOtacek` quarter turns. Each step of a video's first frame is
// recorded here, so that every later frame is turned the same way.
struct TTransformace {
    std::uint8_t CtvrtOtacek = 0; // 0..3
    bool Zrcadleno = false;
    bool Identita() const { return CtvrtOtacek == 0 && !Zrcadleno; }
};

// Adds a step applied after the ones recorded: `uhel` and `zrcadleni` as for
// AktualizujOrientaci.
void PridejKrok(TTransformace& transformace, std::int16_t uhel, std::uint8_t zrcadleni);

// Writes `zdroj`, w × h pixels of `kod` in stored order, into `cil` in the
// orientation `t` (h × w pixels after an odd number of quarter turns). The
// two blocks must not overlap. False for a pixel size it does not know.
bool Transformuj(const std::uint8_t* zdroj, std::uint32_t w, std::uint32_t h, std::uint32_t kod,
                 const TTransformace& t, std::uint8_t* cil, RozdelovacPrace& rozdelovac);

} // namespace kveldor
