// Files the viewer writes beside the images: JPEG exports under the first
// free name, and the coordinates file that grows by one line per pick. No
// existing file is ever replaced and nothing half-written is left behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kveldor {

// How a write ended; the window shows one message per failure.
enum class StavZapisu {
    Zapsano,
    NelzeVytvorit, // "Nelze vytvořit soubor"
    NelzeOtevrit,  // "Nelze otevřít stávající soubor"
    NelzeZapsat,   // "Nelze zapsat do souboru"
};

// The base of an export's name: the image's name (cut to 255 characters)
// up to its first full stop; M31.light.fit gives M31.
std::string ZakladNazvuExportu(std::string_view nazevSouboru);

// Suffixes of the two kinds of export.
inline constexpr std::string_view kPriponaSnimku = "_";
inline constexpr std::string_view kPriponaSachovnice = "_sachovnice_";

struct TVysledekExportu {
    StavZapisu Stav = StavZapisu::NelzeVytvorit;
    std::string Cesta; // the file written; on failure the file or folder that could not be written
    std::string Duvod; // on failure, why (the system's text)
};

// Writes `obsah` to adresar/zaklad + pripona + n + ".jpg" with the smallest
// n >= 1 that names nothing yet. The bytes go to a temporary file of the
// same folder, flushed, which is then published under the name without
// replacing anything (a name taken meanwhile moves on to the next n).
// `adresar` ends with a separator or is empty (the working folder).
TVysledekExportu ZapisExport(const std::string& adresar, std::string_view zaklad, std::string_view pripona,
                             std::span<const std::uint8_t> obsah);

// Appends "name<TAB>x<TAB>y\n" to adresar + nazevSouboru, creating it when
// missing. Only a regular file is written (a pipe or folder of that name is
// refused at once); a line cut short is taken back. Coordinates have one
// decimal and a full stop whatever the locale.
StavZapisu UlozSouradnice(const std::string& adresar, std::string_view nazevSouboru, std::string_view jmeno, float x,
                          float y);

// Opens a new file "adresar.kveldor-<random>.tmp" for writing (mode 0666
// less the umask) and puts its path in `cesta`; -1 with errno on failure.
// `adresar` ends with a separator or is empty.
int VytvorDocasnySoubor(const std::string& adresar, std::string& cesta);

// One coordinate as written: "1523.5".
std::string TextSouradnice(float hodnota);

} // namespace kveldor
