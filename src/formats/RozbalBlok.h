// Decompression of whole blocks whose uncompressed size is known: zlib
// (by ISA-L's inflater), lz4 (plain and HC alike) and zstd. Output never
// goes past the size given; a stream that inflates to another size fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kveldor {

enum class Kodek : std::uint8_t { Zlib, Lz4, Zstd };

// The codec of an XISF compression name ("zlib", "lz4", "lz4hc", "zstd");
// false for any other.
bool KodekPodleJmena(std::string_view jmeno, Kodek& kodek);

// The most a block of `komprimovano` bytes can hold uncompressed in this
// codec's format, saturated at 2^64 - 1: sizes beyond are refused before
// anything is allocated.
std::uint64_t NejvyssiRozbaleni(Kodek kodek, std::uint64_t komprimovano);
// The largest a block of `rozbaleno` bytes can be compressed.
std::uint64_t NejvetsiKomprimovany(Kodek kodek, std::uint64_t rozbaleno);

// Decompresses `zdroj` into exactly `rozbaleno` bytes at `cil`. False,
// with the reason, when the stream is damaged or holds another size.
bool RozbalBlok(Kodek kodek, const std::uint8_t* zdroj, std::uint64_t komprimovano, std::uint8_t* cil,
                std::uint64_t rozbaleno, std::string& chyba);

} // namespace kveldor
