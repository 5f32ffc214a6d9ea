// A current image built from given sample values, for the engine's tests.
#pragma once

#include "formats/definice.h"

#include <cstring>
#include <vector>

namespace kveldor::test {

template <typename T>
TStavSnimku Snimek(std::uint32_t kod, std::uint32_t sirka, std::uint32_t vyska, const std::vector<T>& hodnoty)
{
    TStavSnimku snimek;
    // Makes room for the samples' raw bytes and copies them as they are; 301 int16 values give 602
    // bytes.
    snimek.SurovaData.Reserve(hodnoty.size() * sizeof(T));
    std::memcpy(snimek.SurovaData.data(), hodnoty.data(), hodnoty.size() * sizeof(T));
    snimek.SirkaSnimku = sirka;
    snimek.VyskaSnimku = vyska;
    snimek.TypDatSnimku = kod;
    snimek.TridaDat = TridaDatKodu(kod);
    // When PocitaVzorky(kod) holds, the count is three values per pixel, so 4 by 2 gives 24;
    // otherwise it is one per pixel, giving 8.
    snimek.PocetPrvku = PocitaVzorky(kod) ? std::uint64_t(sirka) * vyska * 3 : std::uint64_t(sirka) * vyska;
    snimek.DruhSouboru = kDruhFits;
    return snimek;
}

} // namespace kveldor::test
