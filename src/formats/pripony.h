// File kinds by extension: the one table behind the folder listing, the
// open-dialog filter and the kind tests.
#pragma once

#include "definice.h"

#include <array>
#include <string>
#include <string_view>

namespace kveldor {

constexpr std::size_t kPocetPripon = 48;
constexpr std::size_t kPrvniRaw = 3;
constexpr std::size_t kPosledniRaw = 41;
constexpr std::size_t kIndexSer = 42;
constexpr std::size_t kPrvniXisf = 43; // XISF, then XISH (refused with its reason)
constexpr std::size_t kPrvniTiff = 45;
constexpr std::size_t kIndexPng = 47;

extern const std::array<std::string_view, kPocetPripon> Pripony;
// Compressed FITS files: gzip-compressed ones matched on the name's end
// (their extension alone, .GZ, says nothing of the content), and fpack's.
extern const std::array<std::string_view, 4> PriponyFitsKomprimovane;

// The upper-cased extension from the name's last dot, dot included; empty
// when the name (not its folder) has no dot.
std::string PriponaVelka(std::string_view jmeno);

bool JeFits(std::string_view jmeno); // the compressed names included
bool JeFitsGz(std::string_view jmeno);
bool JeRaw(std::string_view jmeno);
bool JeSer(std::string_view jmeno);
bool JeXisf(std::string_view jmeno);
bool JeTiff(std::string_view jmeno);
bool JePng(std::string_view jmeno);
// Images decoded whole by their readers (XISF, TIFF, PNG).
inline bool JeXisfTiffNeboPng(std::string_view jmeno) { return JeXisf(jmeno) || JeTiff(jmeno) || JePng(jmeno); }
// True when the extension is any entry of the table.
bool JePodporovany(std::string_view jmeno);

// "FITS|*.FIT;...|RAW|...|SER|*.SER|XISF, TIFF, PNG|...|Supported|..." for
// the open dialog (the last group's name in the interface's language).
std::string FiltrOtevreni(Jazyk jazyk);
constexpr int kIndexFiltruOtevreni = 5;

} // namespace kveldor
