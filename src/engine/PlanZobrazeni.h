// What a display-mapping job decides once before its workers start: the
// kernel for the code and pattern, and the tables that turn samples (or the
// 16-bit intermediate) into output bytes with gamma and inversion applied.
#pragma once

#include "Gamma.h"
#include "VlaknaPrepoctu.h"
#include "Zobrazeni.h"

#include <array>

namespace kveldor {

struct TPlanZobrazeni {
    using Jadro = void (*)(const TPlanZobrazeni& plan, TVlaknoPrepoctu& vlakno);

    std::uint32_t kod = 0;
    std::int32_t maska = 0;       // adjusted pattern, 0 when not interpolated
    std::uint64_t spodniMez = 0;  // the levels the kernels compare with
    std::uint64_t horniMez = 0;
    float meritko = 1;
    std::uint8_t nadHorni = 255;  // output of a sample at or above the upper level
    std::uint8_t podDolni = 0;    // output of a sample at or below the lower level
    bool pocitatVzorky = true;
    // The output counts follow from the sample counts through vzorekNaVystup
    // (8- and 16-bit codes without a pattern) instead of being counted.
    bool vystupZTabulky = false;
    Jadro jadro = nullptr;

    // 16-bit intermediate w to output byte: gamma, then inversion, then >> 8.
    std::array<std::uint8_t, 65536> wNaVystup{};
    // Sample value (8- or 16-bit, or an interpolated byte) to output byte.
    std::array<std::uint8_t, 65536> vzorekNaVystup{};
    // Grey 8- and 16-bit codes: sample value to the whole pixel.
    std::array<std::uint32_t, 65536> vzorekNaPixel{};
};

// Fills the plan for one job; `maska` is the pattern after the orientation.
void PripravPlan(TPlanZobrazeni& plan, std::uint32_t kod, std::int32_t tridaDat, std::int32_t maska,
                 const TNastaveniZobrazeni& nastaveni, bool pocitatVzorky);

// The filter-pattern kernel for grey 8-bit (T = uint8) or 16-bit samples.
template <typename T> void MapujSMaskou(const TPlanZobrazeni& plan, TVlaknoPrepoctu& vlakno);

// Turns the 32-bit product x = d × Meritko into the 16-bit intermediate
// (x >> 16, limited to 0..65535; a NaN gives 0).
inline std::uint32_t PosunNa16(float x)
{
    if (!(x > 0)) return 0;
    if (x >= 4294967296.0f) return 65535;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(x) >> 16);
}

} // namespace kveldor
