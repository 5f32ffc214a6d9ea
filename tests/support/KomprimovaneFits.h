// Compressed FITS fixtures made from plain ones: tile compression by
// cfitsio's own compressor (as fpack does it), gzip by zlib.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kveldor::test {

// Writes `vystup` as an empty primary HDU and the image of `vstup`
// tile-compressed with `typ` ("RICE_1", "GZIP_1", "GZIP_2", "PLIO_1",
// "HCOMPRESS_1") in tiles of `dlazdice` (FITS axis order). Floats are
// kept losslessly unless `kvantovani` sets a quantize level and its method
// (NO_DITHER, SUBTRACTIVE_DITHER_1 or 2); `meritkoH` is HCOMPRESS's scale.
// Throws std::runtime_error with cfitsio's message.
struct KvantovaniFixture {
    float uroven = 0.0f;
    int metoda = 1; // SUBTRACTIVE_DITHER_1
    float meritkoH = 0.0f;
};
void KomprimujDlazdice(const std::filesystem::path& vstup, const std::filesystem::path& vystup,
                       const std::string& typ, const std::vector<long>& dlazdice, KvantovaniFixture kvantovani = {});

// Writes the whole of `vstup` gzip-compressed into `vystup`.
void Gzip(const std::filesystem::path& vstup, const std::filesystem::path& vystup);

} // namespace kveldor::test
