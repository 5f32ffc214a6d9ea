/*
 * Refuses a PhaseOne file whose directory, or any value stored away from its entry, reaches past
 * the file's end. KontrolaPredLibRaw takes the first "MMMM" or "IIII" among the first 32 bytes as
 * a base. From that base, KontrolaPhaseOne reads the marker word, the directory offset, the entry
 * count and each entry's length and offset, through Cteni, in the byte order the base's first byte
 * gives. An empty result lets the file through.
 */
#include "KontrolaRaw.h"

#include <algorithm>
#include <cstring>

namespace kveldor {

namespace {

constexpr std::size_t kHledanaHlavicka = 32; // where LibRaw looks for the PhaseOne marker
constexpr std::uint32_t kZnackaRaw = 0x526177; // "Raw", the next word's upper bytes
constexpr std::uint64_t kDelkaZaznamu = 16;    // tag, type, length, value or offset
constexpr std::uint32_t kNejvicVHodnote = 4;   // longer values are stored at the offset

struct Cteni {
    std::span<const std::uint8_t> data;
    bool intel;

    // false past the end
    bool Slovo(std::uint64_t pozice, std::uint32_t& hodnota) const
    {
        // Comparing pozice first keeps size - pozice from wrapping below zero.
        if (pozice > data.size() || data.size() - pozice < 4) return false;
        const std::uint8_t* b = data.data() + pozice;
        hodnota = intel ? b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24
                        : std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
        return true;
    }
};

std::string KontrolaPhaseOne(std::span<const std::uint8_t> soubor, std::size_t zaklad)
{
    const Cteni cteni{soubor, soubor[zaklad] == 'I'};
    std::uint32_t znacka = 0, adresar = 0, zaznamu = 0;
    if (!cteni.Slovo(zaklad + 4, znacka) || znacka >> 8 != kZnackaRaw) return {};
    const std::string uriznuty = "the file is cut short: its PhaseOne directory reaches past its end";
    const std::uint64_t zacatek = zaklad;
    // The directory offset, like every value offset below, is counted from the marker's base.
    if (!cteni.Slovo(zaklad + 8, adresar) || !cteni.Slovo(zacatek + adresar, zaznamu)) return uriznuty;
    const std::uint64_t prvni = zacatek + adresar + 8;
    // Once the whole entry table lies inside the file, the entry reads below cannot fail, so their
    // results go unchecked.
    if (prvni + kDelkaZaznamu * zaznamu > soubor.size()) return uriznuty;
    for (std::uint64_t i = 0; i < zaznamu; ++i) {
        std::uint32_t delka = 0, hodnota = 0;
        cteni.Slovo(prvni + i * kDelkaZaznamu + 8, delka);
        cteni.Slovo(prvni + i * kDelkaZaznamu + 12, hodnota);
        // A value of 4 bytes or less sits in the entry itself and needs no check.
        if (delka > kNejvicVHodnote && zacatek + hodnota + delka > soubor.size())
            return uriznuty;
    }
    return {};
}

} // namespace

std::string KontrolaPredLibRaw(std::span<const std::uint8_t> soubor)
{
    const auto hlavicka = soubor.first(std::min(soubor.size(), kHledanaHlavicka));
    // In LibRaw's order of search.
    for (const char* znacka : {"MMMM", "IIII"}) {
        const auto nalez = std::search(hlavicka.begin(), hlavicka.end(), znacka, znacka + 4);
        if (nalez != hlavicka.end()) return KontrolaPhaseOne(soubor, static_cast<std::size_t>(nalez - hlavicka.begin()));
    }
    return {};
}

} // namespace kveldor
