// Floats that tile compression stored as integers (ZQUANTIZ): the integers
// back to floats, with the subtractive dither of the tiled-image convention
// (a fixed sequence of 10000 pseudo-random values, a starting point per
// tile from ZDITHER0 and the tile's number).
#pragma once

#include "DlazdicovyObraz.h"

#include <cstddef>
#include <cstdint>

namespace kveldor {

struct KvantovanaDlazdice {
    Kvantovani druh = Kvantovani::BezRozptylu;
    double meritko = 1, nula = 0; // ZSCALE, ZZERO of the tile
    bool maPrazdne = false;
    std::int32_t prazdna = 0;     // ZBLANK: these become NaN
    std::uint64_t cislo = 1;      // the tile's number, from 1
    std::int64_t rozptyl0 = 1;    // ZDITHER0
};

void Odkvantuj(const std::int32_t* vstup, std::size_t pixelu, const KvantovanaDlazdice& d, float* cil);
void Odkvantuj(const std::int32_t* vstup, std::size_t pixelu, const KvantovanaDlazdice& d, double* cil);

} // namespace kveldor
