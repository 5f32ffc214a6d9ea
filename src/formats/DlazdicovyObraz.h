// A tile-compressed image (ZIMAGE = T in a binary table) as its table's
// header describes it: every parameter checked before anything is allocated,
// where each tile's bytes lie, and the image's own header rebuilt.
#pragma once

#include "HduFits.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kveldor {

class ZdrojFits;

enum class MetodaDlazdic { Rice, Gzip1, Gzip2, Plio, Hcompress };

// ZQUANTIZ: how floats were turned into the integers stored.
enum class Kvantovani { Zadne, BezRozptylu, Rozptyl1, Rozptyl2 };

// A column of the table, as far as the decoders need it.
struct SloupecDlazdic {
    bool pritomen = false;
    std::uint64_t posun = 0; // within a row
    char typ = 0;            // element type: B I J K E D
    bool popisovac = false;  // P or Q: a descriptor of an array in the heap
    bool popisovac64 = false; // Q
};

inline constexpr unsigned kNejvicOs = 6;

struct DlazdicovyObraz {
    MetodaDlazdic metoda = MetodaDlazdic::Rice;
    std::string nazevMetody;
    int zbitpix = 0;
    unsigned os = 0;                              // ZNAXIS
    std::array<std::uint64_t, kNejvicOs> osy{};     // ZNAXISn
    std::array<std::uint64_t, kNejvicOs> dlazdice{}; // ZTILEn, each at most its axis
    std::array<std::uint64_t, kNejvicOs> dlazdicVOse{};
    std::uint64_t dlazdic = 0;
    unsigned blok = 32, bajtuPixelu = 0; // RICE_1's BLOCKSIZE and BYTEPIX
    bool vyhladit = false;               // HCOMPRESS_1's SMOOTH
    Kvantovani kvantovani = Kvantovani::Zadne;
    std::int64_t rozptyl0 = 1; // ZDITHER0
    bool maZblank = false;
    std::int64_t zblank = 0;
    bool maZscale = false;
    double zscale = 1, zzero = 0;
    // PLIO holds no negative values: unsigned 16-bit images (BZERO 32768)
    // keep their values, not the stored integers, in its lists.
    std::int32_t posunPlio = 0;

    std::uint64_t data = 0, sirkaRadku = 0, radku = 0, heap = 0, konecHeapu = 0; // absolute positions
    std::uint64_t velikostSouboru = 0;
    SloupecDlazdic komprimovana, gzipKomprimovana, nekomprimovana, sloupecZscale, sloupecZzero, sloupecZblank;

    // Pixels of a tile whose first pixel lies at `pocatek` (per axis).
    std::uint64_t PixeluDlazdice(const std::array<std::uint64_t, kNejvicOs>& pocatek) const;
    // Pixels of the largest tile.
    std::uint64_t PixeluPlneDlazdice() const;
};

// Reads the description from the table's header (`hdu`). False, with the
// reason, when a parameter is missing or out of its range, the tiles need
// more rows than the table has, or the table and its heap do not fit the
// file of `velikostSouboru` bytes.
bool PopisDlazdic(const HduFits& hdu, std::uint64_t velikostSouboru, DlazdicovyObraz& obraz, std::string& chyba);

// The image's header: SIMPLE, BITPIX, NAXIS and NAXISn from their Z
// counterparts, then the table's other cards without those that describe
// the table or the compression, as FITS blocks.
std::string ObnovenaHlavicka(const HduFits& hdu, const DlazdicovyObraz& obraz);

} // namespace kveldor
