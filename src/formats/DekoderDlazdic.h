// One tile of a tile-compressed image from its table row to its pixels:
// the descriptor checked against the heap and the file, the stored bytes
// read, the decoder of the compression run on them, quantised floats
// restored. One per thread: it keeps its buffers from tile to tile.
#pragma once

#include "DlazdicovyObraz.h"
#include "HcompressDlazdice.h"
#include "RozbalGzip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kveldor {

class ZdrojFits;

enum class TypVzorku { U8, I16, I32, I64, F32, F64 };

struct DekodovanaDlazdice {
    TypVzorku typ = TypVzorku::U8;
    const void* data = nullptr; // native byte order, row after row
};

// Where a tile's stored bytes come from.
enum class ZdrojDlazdice { Komprimovana, Gzip, Nekomprimovana };

// "tile N is damaged", N counting from 1.
std::string PoskozenaDlazdice(std::uint64_t t);

class DekoderDlazdic {
public:
    DekoderDlazdic(const ZdrojFits& zdroj, const DlazdicovyObraz& obraz);
    ~DekoderDlazdic();

    // The stored bytes of tile `t` (from 0) whose table row is `radek`, for
    // a tile of `pixelu` pixels: valid until the next call. False, with the
    // reason, when the descriptor reaches outside the heap or the file.
    bool Ulozene(std::uint64_t t, const std::uint8_t* radek, std::uint64_t pixelu, const std::uint8_t*& bajty,
                 std::uint64_t& delka, ZdrojDlazdice& odkud, std::string& chyba);

    // Decodes tile `t` of `radku` x `sloupcu` (x the planes the rest of
    // `pixelu` makes) pixels. False, with "tile N is damaged" or the
    // reason, when it cannot be.
    bool Dekoduj(std::uint64_t t, const std::uint8_t* radek, std::uint64_t pixelu, std::uint64_t radku,
                 std::uint64_t sloupcu, DekodovanaDlazdice& vysledek, std::string& chyba);

private:
    bool Dekomprimuj(const std::uint8_t* bajty, std::uint64_t delka, std::uint64_t pixelu, std::uint64_t radku,
                     std::uint64_t sloupcu, DekodovanaDlazdice& vysledek);
    bool Rozbal(const std::uint8_t* bajty, std::uint64_t delka, std::uint64_t pixelu, unsigned sirka, bool premichane,
                TypVzorku typ, DekodovanaDlazdice& vysledek);
    void* Buffer(std::uint64_t bajtu);

    const ZdrojFits& zdroj_;
    const DlazdicovyObraz& obraz_;
    // Stored tiles, `vOkne_` bytes from `okno_` in the file; never
    // cleared, only overwritten.
    std::unique_ptr<std::uint8_t[]> okno_;
    std::uint64_t kapacita_ = 0, zacatekOkna_ = 0, vOkne_ = 0;
    std::vector<std::byte> pixely_, kvantovane_; // aligned as new aligns
    std::vector<std::int16_t> seznam_;
    InflaceVPameti inflace_;
    PametHcompress hcompress_;
};

} // namespace kveldor
