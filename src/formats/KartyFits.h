// FITS header cards as the header editor changes them: the split into
// keyword and value the reader makes, the rules a written card must follow,
// its 80-column form and the CHECKSUM encoding.
#pragma once

#include "definice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kveldor {

constexpr std::size_t kDelkaKarty = 80;
constexpr std::uint64_t kDelkaBloku = 2880;
// Real headers span a few dozen blocks; a file of printable bytes whose END
// is lost is given up after this many instead of being kept whole as cards.
constexpr std::uint64_t kNejvicBlokuHlavicky = 10'000;

// A card holds printable ASCII only: any other byte is data behind a lost END.
inline bool JeTisknutelna(std::string_view karta)
{
    for (const char z : karta)
        if (z < 0x20 || z > 0x7E) return false;
    return true;
}

// Keyword up to the first blank or "=", value after the blanks and "=" that
// follow it, trimmed: the reader's view of a card.
TFitHeaderLine RozdelKartu(std::string_view karta);

// The value of a header-table row without its comment: a string's text
// (quotes undone, trailing blanks dropped) or the bare value, trimmed.
std::string HodnotaKarty(std::string_view hodnota);

// Cards that describe the data layout: never changed, marked, added or
// renamed to or from.
bool JeStrukturalniKlic(std::string_view klic);
// CHECKSUM and DATASUM: kept by the writer, not by the user.
bool JeKlicKontrolnihoSouctu(std::string_view klic);
// Either of the two: the editor leaves such a card alone.
inline bool JeChranenyKlic(std::string_view klic) { return JeStrukturalniKlic(klic) || JeKlicKontrolnihoSouctu(klic); }
// COMMENT, HISTORY and the blank keyword: text without "= ".
bool JeKomentarovyKlic(std::string_view klic);
// Keywords that may appear more than once without ambiguity.
bool SmiSeOpakovat(std::string_view klic);

// Why a card cannot be written.
enum class PravidloKarty {
    Klic,         // keyword not 1-8 of A-Z 0-9 - _
    Netisknutelne, // a character outside printable ASCII
    Hodnota,      // value is none of string, logical, integer, real, complex
    HolesSlovo,   // a bare word: it must be quoted
    Komentar,     // something other than "/ comment" after the value
    Delka,        // over 80 columns
    Chraneny,     // a structural or checksum card
    Dvakrat,      // the keyword is present more than once
};

struct PorusenePravidlo {
    PravidloKarty pravidlo;
    std::string navrh; // the quoted form of a bare word
};

// The card as written for a changed or added card (exactly 80 bytes), or the
// rule it breaks. Numbers and T/F end in column 30; COMMENT, HISTORY and the
// blank keyword get no "= "; HIERARCH and CONTINUE keep their form.
struct FormatovanaKarta {
    std::string karta;
    std::optional<PorusenePravidlo> chyba;
};
FormatovanaKarta FormatujKartu(std::string_view klic, std::string_view hodnota);

std::string TextPravidla(const PorusenePravidlo& pravidlo, Jazyk jazyk);

// Ones' complement sum of big-endian 32-bit words (length a multiple of 4),
// continuing from `soucet`.
std::uint32_t SoucetFits(const std::uint8_t* data, std::size_t bajtu, std::uint32_t soucet = 0);
std::uint32_t SectiJednickove(std::uint32_t a, std::uint32_t b);
// The 16 characters of a CHECKSUM value for a header and data whose sum is
// `soucet` (computed with CHECKSUM = '0000000000000000').
std::string ZakodujKontrolniSoucet(std::uint32_t soucet);

} // namespace kveldor
