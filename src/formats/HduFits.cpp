/*
 * Reads the headers of FITS HDUs and the values of their cards. CtiHdu reads whole blocks from a
 * ZdrojFits, splits them into cards with RozdelKartu until END, then counts the data size with
 * BajtuDat so Dalsi can give the next HDU's start. Text, Cele, Cislo and Logicka look a key up
 * through Karta and parse its raw value.
 */
#include "HduFits.h"

#include "KartyFits.h"
#include "ZdrojFits.h"

#include <charconv>
#include <cstring>

namespace kveldor {

namespace {

constexpr std::uint64_t kBlok = kDelkaBloku;

// Only spaces are trimmed.
std::string_view Orizni(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The value of a card that is no string: up to the comment.
std::string_view HolaHodnota(const std::string& hodnota)
{
    // Without a '/' find gives npos and the whole value is kept, so a '/' inside a quoted string
    // also cuts it.
    const std::size_t lomitko = hodnota.find('/');
    return Orizni(std::string_view(hodnota).substr(0, lomitko));
}

// Rounds up to whole blocks: 0 stays 0, 1 byte takes one block. BajtuDat leaves room below
// UINT64_MAX so this cannot overflow.
std::uint64_t NaBloky(std::uint64_t bajtu) { return (bajtu + kBlok - 1) / kBlok * kBlok; }

// |BITPIX| / 8 x GCOUNT x (PCOUNT + NAXIS1 x ... x NAXISn), the first axis
// left out for random groups; false on overflow or on values no header holds.
bool BajtuDat(const HduFits& hdu, bool primarni, std::uint64_t& bajtu)
{
    // Example: BITPIX = -32, NAXIS = 2, NAXIS1 = 100, NAXIS2 = 50 without PCOUNT or GCOUNT give 4
    // x 1 x (0 + 5000) = 20000 bytes.
    const auto bitpix = hdu.Cele("BITPIX");
    const auto os = hdu.Cele("NAXIS");
    if (!bitpix || !os || *os < 0 || *os > 999) return false;
    const std::int64_t b = *bitpix < 0 ? -*bitpix : *bitpix;
    if (b != 8 && b != 16 && b != 32 && b != 64) return false;
    // No axes means no data, whatever PCOUNT and GCOUNT say.
    if (*os == 0) {
        bajtu = 0;
        return true;
    }
    // Random groups count only in the primary HDU, with GROUPS = T and NAXIS1 = 0.
    const bool skupiny = primarni && hdu.Logicka("GROUPS").value_or(false) && hdu.Cele("NAXIS1") == 0;
    std::uint64_t prvku = 1;
    for (std::int64_t i = skupiny ? 2 : 1; i <= *os; ++i) {
        const auto n = hdu.Cele("NAXIS" + std::to_string(i));
        if (!n || *n < 0 || __builtin_mul_overflow(prvku, static_cast<std::uint64_t>(*n), &prvku)) return false;
    }
    const std::int64_t pcount = hdu.Cele("PCOUNT").value_or(0), gcount = hdu.Cele("GCOUNT").value_or(1);
    if (pcount < 0 || gcount < 0) return false;
    return !__builtin_add_overflow(prvku, static_cast<std::uint64_t>(pcount), &prvku) &&
           !__builtin_mul_overflow(prvku, static_cast<std::uint64_t>(gcount), &prvku) &&
           !__builtin_mul_overflow(prvku, static_cast<std::uint64_t>(b / 8), &bajtu) && bajtu <= UINT64_MAX - kBlok;
}

} // namespace

std::uint64_t HduFits::Dalsi() const { return data + NaBloky(bajtuDat); }

const TFitHeaderLine* HduFits::Karta(std::string_view klic) const
{
    // The first card with the key wins; later duplicates are never found.
    for (const TFitHeaderLine& k : karty)
        if (k.Klic == klic) return &k;
    return nullptr;
}

std::optional<std::string> HduFits::Text(std::string_view klic) const
{
    const TFitHeaderLine* k = Karta(klic);
    // A doubled quote stands for one quote: 'IT''S  ' gives IT'S; leading blanks are kept.
    if (!k || k->Hodnota.empty() || k->Hodnota[0] != '\'') return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i < k->Hodnota.size(); ++i) {
        if (k->Hodnota[i] == '\'') {
            if (i + 1 < k->Hodnota.size() && k->Hodnota[i + 1] == '\'') {
                text += '\'';
                ++i;
                continue;
            }
            while (!text.empty() && text.back() == ' ') text.pop_back();
            return text;
        }
        text += k->Hodnota[i];
    }
    return std::nullopt; // no closing quote
}

std::optional<std::int64_t> HduFits::Cele(std::string_view klic) const
{
    const TFitHeaderLine* k = Karta(klic);
    if (!k) return std::nullopt;
    std::string_view text = HolaHodnota(k->Hodnota);
    // from_chars takes no '+', so one is stripped; a lone '+' is left and fails.
    if (text.size() > 1 && text[0] == '+') text.remove_prefix(1);
    std::int64_t hodnota = 0;
    const auto [kde, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
    // Characters after the number make it fail, so 12.5 or 3 4 is no integer.
    if (text.empty() || chyba != std::errc() || kde != text.data() + text.size()) return std::nullopt;
    return hodnota;
}

std::optional<double> HduFits::Cislo(std::string_view klic) const
{
    const TFitHeaderLine* k = Karta(klic);
    if (!k) return std::nullopt;
    std::string text(HolaHodnota(k->Hodnota));
    for (char& z : text)
        if (z == 'D' || z == 'd') z = 'E'; // Fortran's exponent
    const char* od = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    double hodnota = 0;
    const auto [kde, chyba] = std::from_chars(od, text.data() + text.size(), hodnota);
    if (text.empty() || chyba != std::errc() || kde != text.data() + text.size()) return std::nullopt;
    return hodnota;
}

std::optional<bool> HduFits::Logicka(std::string_view klic) const
{
    const TFitHeaderLine* k = Karta(klic);
    if (!k) return std::nullopt;
    const std::string_view text = HolaHodnota(k->Hodnota);
    // Only a bare T or F after trimming counts.
    if (text == "T") return true;
    if (text == "F") return false;
    return std::nullopt;
}

CteniHdu CtiHdu(const ZdrojFits& zdroj, std::uint64_t pozice, bool primarni, HduFits& hdu, std::string& chyba)
{
    // Cleared first, so a failed read leaves no cards of an earlier HDU.
    hdu = HduFits{};
    hdu.zacatek = pozice;
    char blok[kBlok];
    if (pozice >= zdroj.Velikost()) return CteniHdu::Zadne;
    // A primary HDU skips this check; an extension must start with XTENSION.
    if (!primarni && (!zdroj.Cti(pozice, blok, 8) || std::memcmp(blok, "XTENSION", 8) != 0)) return CteniHdu::Zadne;
    for (std::uint64_t bloku = 0; bloku < kNejvicBlokuHlavicky; ++bloku, pozice += kBlok) {
        if (!zdroj.Cti(pozice, blok, kBlok)) {
            chyba = "the header at byte " + std::to_string(hdu.zacatek) + " is cut off before its END";
            return CteniHdu::Poskozeno;
        }
        for (std::size_t k = 0; k < kBlok; k += kDelkaKarty) {
            // A stray byte in a card spoils at most that card's value.
            const std::string_view karta(blok + k, kDelkaKarty);
            TFitHeaderLine radek = RozdelKartu(karta);
            if (radek.Klic == "END") {
                // The data start at the block after END's block; END itself is not stored among
                // the cards.
                hdu.data = pozice + kBlok;
                if (!BajtuDat(hdu, primarni, hdu.bajtuDat)) {
                    chyba = "the header at byte " + std::to_string(hdu.zacatek) +
                            " announces a data size that cannot be counted";
                    return CteniHdu::Poskozeno;
                }
                return CteniHdu::Precteno;
            }
            hdu.karty.push_back(std::move(radek));
        }
    }
    chyba = "the header at byte " + std::to_string(hdu.zacatek) + " has no END";
    return CteniHdu::Poskozeno;
}

} // namespace kveldor
