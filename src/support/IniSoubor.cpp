/*
 * Parses, edits and writes plain INI text, kept as an ordered list of sections, each an ordered
 * list of key-value pairs. ZTextu splits the text line by line and passes every pair through
 * Nastav, so parsing and editing share one path for merging repeated sections and keys. Najdi is
 * the single case-insensitive lookup under Hodnota, Nastav and parsing. Text writes everything out
 * in stored order, and Uloz saves it through a temporary file.
 */
#include "IniSoubor.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace kveldor::ui {

namespace {

bool StejneBezVelikosti(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal is false for strings of different lengths; only A–Z are folded,
    // so every other byte, each byte of a UTF-8 letter included, must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto male = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return male(x) == male(y);
    });
}

std::string_view Orizni(std::string_view s)
{
    // Dropping '\r' lets a file with CRLF line ends parse like one with LF line ends.
    const auto prazdny = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && prazdny(s.front())) s.remove_prefix(1);
    while (!s.empty() && prazdny(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

IniSoubor IniSoubor::Nacti(const std::filesystem::path& cesta)
{
    // A settings file is a few kilobytes; anything far larger is not one.
    constexpr std::uintmax_t kNejvetsiVelikost = 1 << 20;
    std::error_code chyba;
    const std::uintmax_t velikost = std::filesystem::file_size(cesta, chyba);
    // A missing file makes file_size fail, which gives the empty document just as an oversized
    // file does.
    if (chyba || velikost > kNejvetsiVelikost) return {};
    std::ifstream vstup(cesta, std::ios::binary);
    if (!vstup) return {};
    const std::string text{std::istreambuf_iterator<char>(vstup), std::istreambuf_iterator<char>()};
    return ZTextu(text);
}

IniSoubor IniSoubor::ZTextu(std::string_view text)
{
    IniSoubor ini;
    Sekce* aktualni = nullptr;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte-order mark left by an editor
    while (!text.empty()) {
        const std::size_t konec = text.find('\n');
        std::string_view radek = Orizni(text.substr(0, konec));
        // A last line without '\n' takes the rest of the text and ends the loop.
        text.remove_prefix(konec == std::string_view::npos ? text.size() : konec + 1);
        if (radek.empty() || radek.front() == ';' || radek.front() == '#') continue;
        if (radek.front() == '[') {
            const std::size_t zavorka = radek.find(']');
            // A header without ']' drops the current section, so the keys below it are skipped
            // until the next valid header.
            if (zavorka == std::string_view::npos) { aktualni = nullptr; continue; }
            const std::string_view jmeno = Orizni(radek.substr(1, zavorka - 1));
            aktualni = ini.Najdi(jmeno);
            // A repeated header, in any letter case, continues the first section of that name
            // instead of adding another.
            if (!aktualni) aktualni = &ini.sekce_.emplace_back(Sekce{std::string(jmeno), {}});
            continue;
        }
        const std::size_t rovnitko = radek.find('=');
        // Keys before any header and lines with an empty key are skipped; the first '=' splits the
        // line, so a value may contain more '=' signs.
        if (!aktualni || rovnitko == std::string_view::npos || rovnitko == 0) continue;
        // Through Nastav, a repeated key overwrites the earlier value in its first position: k=1
        // followed by k=2 leaves a single k=2.
        ini.Nastav(aktualni->jmeno, Orizni(radek.substr(0, rovnitko)), Orizni(radek.substr(rovnitko + 1)));
    }
    return ini;
}

IniSoubor::Sekce* IniSoubor::Najdi(std::string_view jmeno)
{
    auto it = std::find_if(sekce_.begin(), sekce_.end(), [&](const Sekce& s) { return StejneBezVelikosti(s.jmeno, jmeno); });
    return it == sekce_.end() ? nullptr : &*it;
}

const IniSoubor::Sekce* IniSoubor::Najdi(std::string_view jmeno) const
{
    // The non-const lookup changes nothing, so the cast only lets both versions share its code.
    return const_cast<IniSoubor*>(this)->Najdi(jmeno);
}

std::optional<std::string> IniSoubor::Hodnota(std::string_view sekce, std::string_view klic) const
{
    const Sekce* s = Najdi(sekce);
    if (!s) return std::nullopt;
    for (const Polozka& p : s->polozky)
        if (StejneBezVelikosti(p.klic, klic)) return p.hodnota;
    return std::nullopt;
}

void IniSoubor::Nastav(std::string_view sekce, std::string_view klic, std::string_view hodnota)
{
    Sekce* s = Najdi(sekce);
    // An unknown section is added after all existing ones.
    if (!s) s = &sekce_.emplace_back(Sekce{std::string(sekce), {}});
    for (Polozka& p : s->polozky) {
        if (StejneBezVelikosti(p.klic, klic)) {
            p.hodnota = hodnota;
            return;
        }
    }
    s->polozky.push_back({std::string(klic), std::string(hodnota)});
}

IniSoubor::Sekce& IniSoubor::NovaSekce(std::string_view jmeno, std::size_t poradi)
{
    // Removes every section of that name together with its keys, then clamps the position: poradi
    // 5 with two sections left inserts at the end.
    std::erase_if(sekce_, [&](const Sekce& s) { return StejneBezVelikosti(s.jmeno, jmeno); });
    poradi = std::min(poradi, sekce_.size());
    return *sekce_.insert(sekce_.begin() + std::ptrdiff_t(poradi), Sekce{std::string(jmeno), {}});
}

std::string IniSoubor::Text() const
{
    std::string text;
    for (const Sekce& s : sekce_) {
        // A blank line separates sections: A holding k=v and an empty B give "[A]\nk=v\n\n[B]\n".
        if (!text.empty()) text += '\n';
        text += '[' + s.jmeno + "]\n";
        for (const Polozka& p : s.polozky) text += p.klic + '=' + p.hodnota + '\n';
    }
    return text;
}

bool IniSoubor::Uloz(const std::filesystem::path& cesta) const
{
    std::filesystem::path docasna = cesta;
    docasna += ".tmp";
    const std::string text = Text();
    std::FILE* soubor = std::fopen(docasna.c_str(), "wb");
    if (!soubor) return false;
    const bool zapsano = std::fwrite(text.data(), 1, text.size(), soubor) == text.size()
        && std::fflush(soubor) == 0 && fsync(fileno(soubor)) == 0;
    const bool zavreno = std::fclose(soubor) == 0;
    std::error_code chyba;
    if (zapsano && zavreno) {
        // Only a temporary file that was fully written and closed is renamed; in any other case it
        // is removed below.
        std::filesystem::rename(docasna, cesta, chyba);
        if (!chyba) return true;
    }
    std::filesystem::remove(docasna, chyba);
    return false;
}

} // namespace kveldor::ui
