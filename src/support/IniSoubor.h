// A small plain-INI document: sections in brackets, key=value lines, kept in
// file order so that a rewrite changes only what the caller set.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kveldor::ui {

class IniSoubor {
public:
    struct Polozka {
        std::string klic;
        std::string hodnota;
    };
    struct Sekce {
        std::string jmeno;
        std::vector<Polozka> polozky;
    };

    // Reads a file; a missing, unreadable or oversized file gives an empty
    // document.
    // Lines that are neither a section nor a key are skipped.
    static IniSoubor Nacti(const std::filesystem::path& cesta);
    static IniSoubor ZTextu(std::string_view text);

    // Section and key names compare without regard to ASCII case.
    std::optional<std::string> Hodnota(std::string_view sekce, std::string_view klic) const;
    void Nastav(std::string_view sekce, std::string_view klic, std::string_view hodnota);
    // Empties a section and moves it to the given place among the sections.
    Sekce& NovaSekce(std::string_view jmeno, std::size_t poradi);

    std::string Text() const;
    // Writes to a temporary file in the same folder and renames it over the
    // old one; false when any step fails (the old file is then untouched).
    bool Uloz(const std::filesystem::path& cesta) const;

private:
    Sekce* Najdi(std::string_view jmeno);
    const Sekce* Najdi(std::string_view jmeno) const;

    std::vector<Sekce> sekce_;
};

} // namespace kveldor::ui
