// Compressed FITS fixtures made from plain ones: tile compression by
// cfitsio's own compressor (as fpack does it), gzip by zlib.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kveldor::test {

// Writes `vystup` as an empty primary HDU and the image of `vstup`
// tile-compressed with `typ` ("RICE_1", "GZIP_1", "GZIP_2", "PLIO_1",
// "HCOMPRESS_1") in tiles of `dlazdice` (FITS axis order). Floats are
// kept losslessly unless `kvantovani` sets a quantize level and its method
// (NO_DITHER, SUBTRACTIVE_DITHER_1 or 2); `meritkoH` is HCOMPRESS's scale
// and `vyhlazeni` its smoothing flag.
// Throws std::runtime_error with cfitsio's message.
struct KvantovaniFixture {
    float uroven = 0.0f;
    int metoda = 1; // SUBTRACTIVE_DITHER_1
    float meritkoH = 0.0f;
    int vyhlazeni = 0;
};
void KomprimujDlazdice(const std::filesystem::path& vstup, const std::filesystem::path& vystup,
                       const std::string& typ, const std::vector<long>& dlazdice, KvantovaniFixture kvantovani = {});

// Replaces the value of the first card `klic` of `bajty` in place (right
// aligned in columns 11-30 as numbers are), keeping the file's length.
std::vector<std::uint8_t> ZmenKartu(std::vector<std::uint8_t> bajty, const std::string& klic,
                                    const std::string& hodnota);

// Where the first tile-compressed table of a file lies: its rows, their
// width and the heap; and where tile `t` (from 0) of its first column lies.
struct TabulkaDlazdic {
    std::size_t radky = 0, sirkaRadku = 0, heap = 0;
    std::size_t Popisovac(std::size_t t) const { return radky + t * sirkaRadku; }
    // Offset in the file and length of the tile's bytes (P descriptors).
    std::pair<std::size_t, std::size_t> Dlazdice(const std::vector<std::uint8_t>& bajty, std::size_t t) const;
};
TabulkaDlazdic NajdiTabulkuDlazdic(const std::vector<std::uint8_t>& bajty);

// Writes the whole of `vstup` gzip-compressed into `vystup`.
void Gzip(const std::filesystem::path& vstup, const std::filesystem::path& vystup);

} // namespace kveldor::test
