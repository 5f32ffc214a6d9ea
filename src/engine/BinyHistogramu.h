// Sample value to histogram bin on the 16-bit scale, one struct per kind of
// sample. Bin returns false for a sample that is not counted (NaN).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kveldor::biny {

struct Bajt {
    static bool Bin(std::uint8_t v, std::uint32_t& bin)
    {
        bin = std::uint32_t(v) << 8;
        return true;
    }
};
struct Slovo {
    static bool Bin(std::uint16_t v, std::uint32_t& bin)
    {
        bin = v;
        return true;
    }
};
struct Slovo32 {
    static bool Bin(std::uint32_t v, std::uint32_t& bin)
    {
        bin = v >> 16;
        return true;
    }
};
// Codes 12 and 14 hold values rescaled onto the 32-bit scale at load; a
// value past it (2^32 itself) takes the last bin.
struct Cele64 {
    static bool Bin(std::int64_t v, std::uint32_t& bin)
    {
        bin = static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFF) >> 16);
        return true;
    }
};
struct Desetinne {
    template <typename F> static bool Bin(F v, std::uint32_t& bin)
    {
        if (std::isnan(v)) return false;
        // 4294967295 as a float is 2^32: the bin is limited after the shift.
        const F omezeno = std::clamp<F>(v, F(0), F(4294967295.0));
        bin = static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(omezeno) >> 16, 65535));
        return true;
    }
};

template <typename T> inline T Cti(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace kveldor::biny
