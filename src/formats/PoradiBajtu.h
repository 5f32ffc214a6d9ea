// Byte order of stored samples: FITS keeps them big-endian, this machine
// reads them little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kveldor {

// A value of 1, 2, 4 or 8 bytes with its bytes in reverse order.
template <typename T> T ProhodBajty(T v)
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    if constexpr (sizeof(T) == 1) {
        return v;
    } else {
        using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                     std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
        U u;
        std::memcpy(&u, &v, sizeof u);
        if constexpr (sizeof(T) == 2) u = __builtin_bswap16(u); // one byte shuffle in vector code
        if constexpr (sizeof(T) == 4) u = __builtin_bswap32(u);
        if constexpr (sizeof(T) == 8) u = __builtin_bswap64(u);
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
}

// `pocet` big-endian samples of `sirka` bytes (1, 2, 4 or 8) into this
// machine's order, in place.
void ProhodBajtyNaMiste(void* data, std::uint64_t pocet, unsigned sirka);

} // namespace kveldor
