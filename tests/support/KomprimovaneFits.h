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
// kept losslessly. Throws std::runtime_error with cfitsio's message.
void KomprimujDlazdice(const std::filesystem::path& vstup, const std::filesystem::path& vystup,
                       const std::string& typ, const std::vector<long>& dlazdice);

// Writes the whole of `vstup` gzip-compressed into `vystup`.
void Gzip(const std::filesystem::path& vstup, const std::filesystem::path& vystup);

} // namespace kveldor::test
