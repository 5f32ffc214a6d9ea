// The HDUs of a FITS file walked by their headers alone: where each one's
// header and data begin, its cards and the values they hold.
#pragma once

#include "definice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kveldor {

class ZdrojFits;

struct HduFits {
    std::uint64_t zacatek = 0; // of the header
    std::uint64_t data = 0;    // of the data, past the header's last block
    std::uint64_t bajtuDat = 0; // announced by BITPIX, NAXISn, PCOUNT and GCOUNT
    std::vector<TFitHeaderLine> karty;

    // Where the next HDU begins: past the data's last block.
    std::uint64_t Dalsi() const;
    const TFitHeaderLine* Karta(std::string_view klic) const;
    // The value of a card as a string (quoted, trailing blanks dropped), an
    // integer, a real number or a logical; none when the card is missing or
    // holds another kind of value.
    std::optional<std::string> Text(std::string_view klic) const;
    std::optional<std::int64_t> Cele(std::string_view klic) const;
    std::optional<double> Cislo(std::string_view klic) const;
    std::optional<bool> Logicka(std::string_view klic) const;
};

enum class CteniHdu { Precteno, Zadne, Poskozeno };

// Reads the header that starts at `pozice`. Zadne when no extension starts
// there (the end of the file, or bytes that are no header); Poskozeno, with
// the reason, when a started header has no END or announces a data size
// that 64 bits cannot count.
CteniHdu CtiHdu(const ZdrojFits& zdroj, std::uint64_t pozice, bool primarni, HduFits& hdu, std::string& chyba);

} // namespace kveldor
