// Conversion of big-endian FITS samples into the in-memory layout of their
// pixel-format code. One kernel is chosen per image; it then runs over any
// slice of pixel indices, so the work can be spread over threads.
#pragma once

#include "definice.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>

namespace kveldor {

// Indicator updates: considered four times per pass, at most one per 200 ms.
class PrubehKonverze {
public:
    explicit PrubehKonverze(UkazatelPrubehu* ukazatel) : ukazatel_(ukazatel) {}
    void Ctvrtina(int procent)
    {
        if (!ukazatel_) return;
        const auto ted = std::chrono::steady_clock::now();
        if (ted - posledni_ < std::chrono::milliseconds(200)) return;
        posledni_ = ted;
        ukazatel_->NastavPozici(procent);
    }

private:
    UkazatelPrubehu* ukazatel_;
    std::chrono::steady_clock::time_point posledni_{};
};

struct KonverzniUloha {
    const std::uint8_t* zdroj = nullptr; // stored samples, plane after plane
    void* cil = nullptr;                 // converted samples, interleaved for colour
    std::uint64_t pixelu = 0;            // pixels per plane
    double bzero = 0;
    double bscale = 1;
};

// Smallest and largest finite converted value of a slice, and how many
// samples of each plane were NaN or infinite.
struct Extremy {
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    std::uint64_t nekonecnych = 0;
    std::array<std::uint64_t, 3> nekonecnychVRovine{};
    void Pridej(const Extremy& jine);
    bool Prazdne() const { return minimum > maximum; }
};

using KonverzniJadro = void (*)(const KonverzniUloha&, std::uint64_t od, std::uint64_t po, Extremy&);

// The kernel for a code read from a BITPIX; null for combinations that are
// not read. `naMiste` tells whether it may convert the stored bytes where
// they lie (same sample size, one plane).
struct VolbaKonverze {
    KonverzniJadro jadro = nullptr;
    bool naMiste = false;
    bool meriExtremy = false;
};
VolbaKonverze VyberKonverzi(std::uint32_t kod, int bitpix, double bzero, double bscale);

// True for the integer codes whose kernels only swap each stored sample and
// then flip its bits `xorBitu` (the sign bit of those held unsigned), so
// that a reader of stored rows may do that itself; false for the others.
bool JenProhozeni(std::uint32_t kod, int bitpix, std::uint32_t& xorBitu);

} // namespace kveldor
