// The bulk move's judgement of one file against the reference: the band of
// each reference median and whether the file's medians lie inside it.
#pragma once

#include "MereniSouboru.h"

namespace kveldor {

struct TMeze {
    double dolni = 0, horni = 0;
};

// m ± |m| · t: the band never turns inside out below zero, and a median of
// 0 gives the band 0 … 0. `procenta` is the tolerance in whole per cent.
TMeze MezeMedianu(double median, int procenta);

enum class TVerdikt { Ponechat, Presunout, Neporovnano };

struct TPosudek {
    TVerdikt verdikt = TVerdikt::Neporovnano;
    TDuvod duvod = TDuvod::Zadny; // why a file was not compared
};

// Compares the file's medians with the reference's bands. Files that were
// not measured, SER videos and files of another kind or channel count than
// the reference are not compared, and say why.
TPosudek Posud(const TMereniSouboru& reference, const TMereniSouboru& soubor, int procenta);

} // namespace kveldor
