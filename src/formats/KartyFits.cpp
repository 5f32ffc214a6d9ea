/*
 * Holds the header editor's card rules. RozdelKartu and HodnotaKarty give the reader's split of a
 * card and the value shown for it. The keyword predicates sort cards into structural, checksum,
 * comment and repeatable ones. FormatujKartu checks an edited keyword and value, with
 * RozlozHodnotu for the value, and lays them out as an 80-byte card, or returns the broken rule,
 * which TextPravidla words in Czech or English. SoucetFits and SectiJednickove add big-endian
 * 32-bit words in ones' complement, and ZakodujKontrolniSoucet turns such a sum into a
 * 16-character CHECKSUM value.
 */
#include "KartyFits.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kveldor {

namespace {

constexpr std::size_t kDelkaKlice = 8;
constexpr std::size_t kKonecCisla = 30; // numbers and T/F end in this column

bool JeCislice(char c) { return c >= '0' && c <= '9'; }
bool JeTisknutelny(char c) { return c >= 0x20 && c <= 0x7e; }

// Bytes up to and including the blank are trimmed from both ends; the cast stops bytes from 0x80
// up, which a signed char holds as negative, from being trimmed too.
std::string_view Orizni(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// [+-] digits, optionally with a fraction and an exponent (E or D).
bool JeCislo(std::string_view t)
{
    // At least one digit is needed before or after the point: "-1.5D3" and ".5" pass, while ".",
    // "1E" and "1.2.3" fail, the last because characters remain unread.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t cislic = 0;
    while (i < t.size() && JeCislice(t[i])) ++i, ++cislic;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && JeCislice(t[i])) ++i, ++cislic;
    }
    if (cislic == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t zacatek = i;
        while (i < t.size() && JeCislice(t[i])) ++i;
        if (i == zacatek) return false;
    }
    return i == t.size();
}

bool JeKomplexni(std::string_view t)
{
    // Both parts must be numbers once trimmed: "(1, -2.5)" passes, while "(1)" has no comma and
    // fails.
    if (t.size() < 2 || t.front() != '(' || t.back() != ')') return false;
    t = t.substr(1, t.size() - 2);
    const std::size_t carka = t.find(',');
    return carka != std::string_view::npos && JeCislo(Orizni(t.substr(0, carka))) && JeCislo(Orizni(t.substr(carka + 1)));
}

// Length of a quoted string at the start of `t` ('' is a quote inside), 0
// when it is not closed.
std::size_t DelkaRetezce(std::string_view t)
{
    // The scan starts after the opening quote and steps over a doubled quote as a whole: in
    // 'it''s' / c the quote at index 3 pairs with the one at 4, the one at 6 closes the string,
    // and 7 is returned.
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i] != '\'') continue;
        if (i + 1 < t.size() && t[i + 1] == '\'') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return 0;
}

std::string Uvozeny(std::string_view t)
{
    std::string vysledek = "'";
    for (char c : t) {
        vysledek += c;
        if (c == '\'') vysledek += '\'';
    }
    return vysledek + "'";
}

struct RozlozenaHodnota {
    std::string_view hodnota;  // the value token
    std::string_view zbytek;   // what follows it, as typed
    bool zarovnat = false;     // a number or T/F, right-aligned to column 30
};

// On success `vysledek` holds slices of `text`, valid only while `text` is. Example: "42 / count"
// stops at the blank, giving the value "42", the rest " / count" and right alignment.
std::optional<PorusenePravidlo> RozlozHodnotu(std::string_view text, RozlozenaHodnota& vysledek)
{
    std::size_t delka = 0;
    if (text.empty() || text.front() == '/') {
        delka = 0;
    } else if (text.front() == '\'') {
        delka = DelkaRetezce(text);
        if (delka == 0) return PorusenePravidlo{PravidloKarty::Hodnota, {}};
    } else if (text.front() == '(') {
        delka = text.find(')');
        if (delka == std::string_view::npos || !JeKomplexni(text.substr(0, delka + 1)))
            return PorusenePravidlo{PravidloKarty::Hodnota, {}};
        ++delka;
    } else {
        delka = text.find_first_of(" /");
        if (delka == std::string_view::npos) delka = text.size();
        const std::string_view slovo = text.substr(0, delka);
        if (slovo == "T" || slovo == "F" || JeCislo(slovo)) {
            vysledek.zarovnat = true;
        } else {
            // A bare word: suggest the whole value before any comment quoted.
            const std::size_t lomitko = text.find('/');
            // For "hello world / x" the first word fails, and the suggestion is 'hello world'.
            return PorusenePravidlo{PravidloKarty::HolesSlovo, Uvozeny(Orizni(text.substr(0, lomitko)))};
        }
    }
    vysledek.hodnota = text.substr(0, delka);
    vysledek.zbytek = text.substr(delka);
    const std::string_view komentar = Orizni(vysledek.zbytek);
    // Text after the value that is not a comment is refused, so "'abc' xyz" breaks Komentar.
    if (!komentar.empty() && komentar.front() != '/') return PorusenePravidlo{PravidloKarty::Komentar, {}};
    return std::nullopt;
}

std::string DoplnKlic(std::string_view klic)
{
    std::string karta(klic);
    if (karta.size() < kDelkaKlice) karta.resize(kDelkaKlice, ' ');
    return karta;
}

} // namespace

// Example: "NAXIS1  =  100 / x" gives the keyword "NAXIS1" and the value "100 / x".
TFitHeaderLine RozdelKartu(std::string_view karta)
{
    std::size_t i = 0;
    while (i < karta.size() && karta[i] != ' ' && karta[i] != '=') ++i;
    TFitHeaderLine radek{std::string(karta.substr(0, i)), {}};
    while (i < karta.size() && (karta[i] == ' ' || karta[i] == '=')) ++i;
    radek.Hodnota = std::string(Orizni(karta.substr(i)));
    return radek;
}

std::string HodnotaKarty(std::string_view hodnota)
{
    // A non-string value ends at the first "/", or at its end when there is none, since min turns
    // npos into the size: "100 / x" gives "100".
    if (hodnota.empty() || hodnota.front() != '\'')
        return std::string(Orizni(hodnota.substr(0, std::min(hodnota.find('/'), hodnota.size()))));
    std::string text;
    for (std::size_t i = 1; i < hodnota.size(); ++i) {
        if (hodnota[i] != '\'') {
            text += hodnota[i];
        } else if (i + 1 < hodnota.size() && hodnota[i + 1] == '\'') {
            text += '\'';
            ++i;
        } else {
            break;
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool JeStrukturalniKlic(std::string_view klic)
{
    static constexpr std::array<std::string_view, 9> kKlice{"SIMPLE", "BITPIX", "NAXIS",    "EXTEND", "PCOUNT",
                                                            "GCOUNT", "GROUPS", "XTENSION", "END"};
    for (std::string_view k : kKlice)
        if (klic == k) return true;
    // Numbered axes count too: "NAXIS12" is structural and "NAXISA" is not; bare "NAXIS" is
    // matched by the list above.
    if (klic.size() > 5 && klic.substr(0, 5) == "NAXIS") {
        for (char c : klic.substr(5))
            if (!JeCislice(c)) return false;
        return true;
    }
    return false;
}

bool JeKlicKontrolnihoSouctu(std::string_view klic) { return klic == "CHECKSUM" || klic == "DATASUM"; }

bool JeKomentarovyKlic(std::string_view klic) { return klic.empty() || klic == "COMMENT" || klic == "HISTORY"; }

bool SmiSeOpakovat(std::string_view klic)
{
    return JeKomentarovyKlic(klic) || klic == "HIERARCH" || klic == "CONTINUE";
}

FormatovanaKarta FormatujKartu(std::string_view klicText, std::string_view hodnotaText)
{
    const std::string_view klic = Orizni(klicText);
    const std::string_view hodnota = Orizni(hodnotaText);
    const auto chyba = [](PravidloKarty p, std::string navrh = {}) {
        return FormatovanaKarta{{}, PorusenePravidlo{p, std::move(navrh)}};
    };
    // Both checks run on the untrimmed text because trimming also drops control bytes, which must
    // be refused rather than lost.
    for (char c : klicText)
        if (!JeTisknutelny(c)) return chyba(PravidloKarty::Netisknutelne);
    for (char c : hodnotaText)
        if (!JeTisknutelny(c)) return chyba(PravidloKarty::Netisknutelne);
    if (JeChranenyKlic(klic)) return chyba(PravidloKarty::Chraneny);

    std::string karta;
    if (JeKomentarovyKlic(klic)) {
        // The reader skips blanks and "=" after the keyword: such a text
        // would not read back as written.
        if (!hodnota.empty() && hodnota.front() == '=') return chyba(PravidloKarty::Hodnota);
        karta = DoplnKlic(klic) + std::string(hodnota);
    } else if (klic == "HIERARCH") {
        if (hodnota.find('=') == std::string_view::npos) return chyba(PravidloKarty::Hodnota);
        karta = "HIERARCH " + std::string(hodnota);
    } else {
        // The empty keyword took the comment branch, so a keyword passing here has 1 to 8
        // characters; lowercase letters are refused.
        if (klic.size() > kDelkaKlice) return chyba(PravidloKarty::Klic);
        for (char c : klic)
            if (!((c >= 'A' && c <= 'Z') || JeCislice(c) || c == '-' || c == '_')) return chyba(PravidloKarty::Klic);
        RozlozenaHodnota rozlozena;
        if (auto porusene = RozlozHodnotu(hodnota, rozlozena)) return FormatovanaKarta{{}, std::move(porusene)};
        if (klic == "CONTINUE") {
            // A CONTINUE card carries only a string, written after the keyword's blank columns
            // without "= ".
            if (rozlozena.hodnota.empty() || rozlozena.hodnota.front() != '\'') return chyba(PravidloKarty::Hodnota);
            karta = "CONTINUE  " + std::string(hodnota);
        } else {
            karta = DoplnKlic(klic) + "= ";
            // Example: EXPTIME with 42 starts as the 10 bytes "EXPTIME = ", so 18 blanks are added
            // and the 2 digits end at column 30; strings, and values too long for column 30, start
            // at column 11.
            if (rozlozena.zarovnat && karta.size() + rozlozena.hodnota.size() <= kKonecCisla)
                karta.append(kKonecCisla - karta.size() - rozlozena.hodnota.size(), ' ');
            karta += std::string(rozlozena.hodnota) + std::string(rozlozena.zbytek);
        }
    }
    // A card over 80 bytes is refused rather than cut; a shorter one is padded with blanks to
    // exactly 80.
    if (karta.size() > kDelkaKarty) return chyba(PravidloKarty::Delka);
    karta.resize(kDelkaKarty, ' ');
    return {karta, std::nullopt};
}

std::string TextPravidla(const PorusenePravidlo& p, Jazyk jazyk)
{
    const bool cz = jazyk == Jazyk::Cestina;
    switch (p.pravidlo) {
    case PravidloKarty::Klic:
        return cz ? "klíčové slovo musí mít 1 až 8 znaků z A–Z, 0–9, - a _"
                  : "a keyword must be 1 to 8 characters of A-Z, 0-9, - and _";
    case PravidloKarty::Netisknutelne:
        return cz ? "karta smí obsahovat jen tisknutelné znaky ASCII" : "a card may hold printable ASCII only";
    case PravidloKarty::Hodnota:
        return cz ? "hodnota musí být řetězec v apostrofech, T, F, celé, reálné nebo komplexní číslo"
                  : "the value must be a quoted string, T, F, an integer, a real or a complex number";
    case PravidloKarty::HolesSlovo:
        return (cz ? "text musí být v apostrofech: " : "text must be quoted: ") + p.navrh;
    case PravidloKarty::Komentar:
        return cz ? "za hodnotou smí být jen \"/ komentář\"" : "only \"/ comment\" may follow the value";
    case PravidloKarty::Delka:
        return cz ? "karta by byla delší než 80 znaků" : "the card would be longer than 80 columns";
    case PravidloKarty::Chraneny:
        return cz ? "strukturní karty a CHECKSUM, DATASUM nelze měnit"
                  : "structural cards and CHECKSUM, DATASUM cannot be changed";
    case PravidloKarty::Dvakrat:
        return cz ? "klíčové slovo je v hlavičce víckrát" : "the keyword is present more than once";
    }
    return {};
}

// End-around carry: 0xFFFFFFFF + 1 gives 0x100000000, which folds back to 1.
std::uint32_t SectiJednickove(std::uint32_t a, std::uint32_t b)
{
    std::uint64_t s = std::uint64_t(a) + b;
    return static_cast<std::uint32_t>((s & 0xffffffffu) + (s >> 32));
}

std::uint32_t SoucetFits(const std::uint8_t* data, std::size_t bajtu, std::uint32_t soucet)
{
    // Only whole 4-byte words are added, so a tail of 1 to 3 bytes is ignored. Folding the carries
    // back in once bit 62 or higher is set keeps the 64-bit total from overflowing.
    std::uint64_t s = soucet;
    for (std::size_t i = 0; i + 4 <= bajtu; i += 4) {
        s += (std::uint32_t(data[i]) << 24) | (std::uint32_t(data[i + 1]) << 16) | (std::uint32_t(data[i + 2]) << 8) |
             data[i + 3];
        if (s >> 62) s = (s & 0xffffffffu) + (s >> 32);
    }
    while (s >> 32) s = (s & 0xffffffffu) + (s >> 32);
    return static_cast<std::uint32_t>(s);
}

std::string ZakodujKontrolniSoucet(std::uint32_t soucet)
{
    // Each byte of the complement becomes four characters whose sum is the
    // byte, kept among 0-9, A-Z and a-z; the result is rotated by one.
    static constexpr std::array<int, 13> kVynechane{0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f, 0x40,
                                                    0x5b, 0x5c, 0x5d, 0x5e, 0x5f, 0x60};
    const std::uint32_t hodnota = ~soucet;
    std::array<char, 16> znaky{};
    for (int i = 0; i < 4; ++i) {
        const int bajt = static_cast<int>((hodnota >> (24 - 8 * i)) & 0xff);
        std::array<int, 4> ch{};
        // Example: byte 65 starts as {65, 64, 64, 64}, a quarter each with the remainder on the
        // first. The loop below only moves one unit from the second of a pair (0,1) or (2,3) to
        // the first, so the sum stays 65 while the values step off the excluded codes.
        ch.fill(bajt / 4 + 0x30);
        ch[0] += bajt % 4;
        for (bool zmena = true; zmena;) {
            zmena = false;
            for (int vynechany : kVynechane)
                for (int j = 0; j < 4; j += 2)
                    if (ch[j] == vynechany || ch[j + 1] == vynechany) {
                        ++ch[j];
                        --ch[j + 1];
                        zmena = true;
                    }
        }
        // Character j of byte i goes to position 4j + i, so the 16 characters run as four rounds
        // of one character per byte. Position 0 then takes the last of them, which rotates the
        // text right by one.
        for (int j = 0; j < 4; ++j) znaky[4 * j + i] = static_cast<char>(ch[j]);
    }
    std::string vysledek(16, ' ');
    for (int i = 0; i < 16; ++i) vysledek[i] = znaky[(i + 15) % 16];
    return vysledek;
}

} // namespace kveldor
