// The picture stage of a thumbnail: its samples mapped to 8 bits with the
// shared levels of the main window or with levels of its own.
#pragma once

#include "AutomatickeRoztazeni.h"
#include "Bitmapa.h"
#include "DataNahledu.h"
#include "Gamma.h"

#include <array>
#include <memory>

namespace kveldor {

// A lower level on the 16-bit sample scale and the factor onto 0..65535.
struct TUrovneNahledu {
    std::uint16_t Spodni = 0;
    std::uint16_t Horni = 1;
    float Meritko = 65535.0f;
};

// The shared levels from the sliders' positions L and U, by data class.
// 8-bit samples are stored as bytes × 256, so the levels are scaled by 256.
TUrovneNahledu SpolecneUrovneNahledu(double spodni, double horni, std::int32_t tridaDat);

// Everything a run reads, taken on the GUI thread before it starts: no
// worker ever looks at a widget.
struct TNastaveniNahledu {
    bool Individualne = false;
    TUrovneNahledu Spolecne;
    double ProMinimum = 0.1; // per mille of the samples below the lower level
    double ProMaximum = 99.9; // percent of the samples up to the upper level
    std::shared_ptr<const TTabulkaGamma> Gamma; // null without gamma correction
};

// Work memory of one worker, reused for every file it makes.
struct TPametNahledu {
    std::array<std::uint64_t, kBinuHistogramu> Histogram; // cleared up to the highest sample before each count
    TKumulativniHistogram Kumulativni; // only channel 0 is used
    // The last picture, when its receiver only read it: the next thumbnail
    // is drawn into it, so its pages are not faulted in again per file.
    TBitmapa Obrazek;
};

// The thumbnail's own levels, as the automatic stretch finds them on its
// sample histogram (counted into `pamet`), or as they were found last time
// with the same percentages.
TUrovneNahledu IndividualniUrovneNahledu(const TVzorkyNahledu& vzorky, double proMinimum, double proMaximum,
                                         TPametNahledu& pamet);

// `PripravBitmapuNahledu`: the 32-bit picture of the samples.
void PripravBitmapuNahledu(const TVzorkyNahledu& vzorky, const TNastaveniNahledu& nastaveni, TPametNahledu& pamet,
                           TBitmapa& obrazek);

} // namespace kveldor
