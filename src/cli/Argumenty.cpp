/*
 * Splits the command line at its first "--" and lets the verbs take words out one by one: Volba
 * and VolbaNejvyse remove an option with its values, Dalsi and Zbyvajici remove positional words,
 * and Dokonceno fails on whatever is left. Dalsi skips only words that look like options, not
 * their values, so a verb must read all of its options before its positionals. Otherwise in
 * "--frame 3 a.fits" Dalsi would return "3".
 */
#include "Argumenty.h"

#include <algorithm>
#include <charconv>

namespace kveldor::cli {

namespace {

bool JeVolba(const std::string& slovo)
{
    // Needs more than two characters, so a lone "--", a lone "-" and single-dash words such as
    // "-5" count as positional.
    return slovo.size() > 2 && slovo[0] == '-' && slovo[1] == '-';
}

} // namespace

Argumenty::Argumenty(std::vector<std::string> slova)
{
    // Only the first "--" splits; any later "--" lands among the after-end words as an ordinary
    // positional.
    const auto konecVoleb = std::find(slova.begin(), slova.end(), "--");
    if (konecVoleb != slova.end()) poKonciVoleb_.assign(konecVoleb + 1, slova.end());
    // When no "--" is present, konecVoleb is end() and this erase removes nothing.
    slova.erase(konecVoleb, slova.end());
    slova_ = std::move(slova);
}

std::optional<std::vector<std::string>> Argumenty::Volba(const std::string& nazev, int pocet)
{
    const auto it = std::find(slova_.begin(), slova_.end(), "--" + nazev);
    if (it == slova_.end()) return std::nullopt;
    // The values are taken verbatim even when they look like options, so "--frame --raw-decoded"
    // yields "--raw-decoded" as the frame.
    if (slova_.end() - it - 1 < pocet) throw ChybaPouziti("--" + nazev + " needs " + std::to_string(pocet) + " value(s)");
    std::vector<std::string> hodnoty(it + 1, it + 1 + pocet);
    // Only the first occurrence is removed, so calling again with the same name finds the next
    // one.
    slova_.erase(it, it + 1 + pocet);
    return hodnoty;
}

std::optional<std::vector<std::string>> Argumenty::VolbaNejvyse(const std::string& nazev, int nejvic)
{
    const auto it = std::find(slova_.begin(), slova_.end(), "--" + nazev);
    if (it == slova_.end()) return std::nullopt;
    auto konec = it + 1;
    while (konec != slova_.end() && konec - it - 1 < nejvic && !JeVolba(*konec)) {
        double cislo = 0;
        const auto [kde, chyba] = std::from_chars(konec->data(), konec->data() + konec->size(), cislo);
        // Stops at the first word that is not wholly a number. With a limit of 2, "--x 10 abc"
        // takes ["10"] and leaves "abc" as a positional word.
        if (chyba != std::errc() || kde != konec->data() + konec->size()) break;
        ++konec;
    }
    std::vector<std::string> hodnoty(it + 1, konec);
    slova_.erase(it, konec);
    return hodnoty;
}

std::string Argumenty::Dalsi(const char* coChybi)
{
    const auto vezmi = [](std::vector<std::string>& slova, std::vector<std::string>::iterator it) {
        std::string slovo = std::move(*it);
        slova.erase(it);
        return slovo;
    };
    const auto it = std::find_if(slova_.begin(), slova_.end(), [](const std::string& s) { return !JeVolba(s); });
    // Positional words before "--" are used up before any word after it.
    if (it != slova_.end()) return vezmi(slova_, it);
    if (poKonciVoleb_.empty()) throw ChybaPouziti(std::string("missing ") + coChybi);
    return vezmi(poKonciVoleb_, poKonciVoleb_.begin());
}

std::vector<std::string> Argumenty::Zbyvajici()
{
    std::vector<std::string> zbyva;
    // stable_partition moves option-looking words to the front and keeps the positionals in their
    // order. The options stay in slova_, so Dokonceno still reports them.
    const auto konec = std::stable_partition(slova_.begin(), slova_.end(), JeVolba);
    zbyva.assign(konec, slova_.end());
    slova_.erase(konec, slova_.end());
    zbyva.insert(zbyva.end(), poKonciVoleb_.begin(), poKonciVoleb_.end());
    poKonciVoleb_.clear();
    return zbyva;
}

void Argumenty::Dokonceno() const
{
    // Only the first leftover word is named.
    if (!slova_.empty()) throw ChybaPouziti("unexpected argument: " + slova_.front());
    if (!poKonciVoleb_.empty()) throw ChybaPouziti("unexpected argument: " + poKonciVoleb_.front());
}

double Argumenty::Cislo(const std::string& text, const char* co)
{
    double hodnota = 0;
    const auto [kde, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
    // The whole text must parse. Trailing characters, an empty text, or a value out of range for
    // double all raise a usage error.
    if (chyba != std::errc() || kde != text.data() + text.size())
        throw ChybaPouziti(std::string("not a number for ") + co + ": " + text);
    return hodnota;
}

long long Argumenty::CeleCislo(const std::string& text, const char* co)
{
    long long hodnota = 0;
    const auto [kde, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
    // Same rule as Cislo. "3.0" is refused here because parsing stops at the '.'.
    if (chyba != std::errc() || kde != text.data() + text.size())
        throw ChybaPouziti(std::string("not an integer for ") + co + ": " + text);
    return hodnota;
}

} // namespace kveldor::cli
