// The EXIF tags of a JPEG stream (a RAW file's embedded preview) as rows of
// the header table, and the EXIF orientation.
#pragma once

#include "definice.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kveldor {

// Replaces the rows of `tabulka` with one row per tag that has a value text
// (name, value) and sets `orientaceExif` from the Orientation tag of the
// main image. Without an EXIF block returns false and changes nothing.
bool CtiExif(std::span<const std::uint8_t> jpeg, TabulkaHlavicky& tabulka, std::uint8_t& orientaceExif);

// An exposure time given as the fraction "n/d", as the table shows it:
// "1/250 s", "10 s", "1.5 s" (the locale's decimal separator).
std::string FormatujExpozici(std::string_view zlomek);

} // namespace kveldor
