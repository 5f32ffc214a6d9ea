/*
 * Reverses the bytes of each sample of a buffer in place, using the unsigned type of the sample's
 * width; widths other than 2, 4 and 8 leave the buffer unchanged.
 */
#include "PoradiBajtu.h"

namespace kveldor {

namespace {

template <typename U> void Prohod(std::uint8_t* b, std::uint64_t pocet)
{
    for (std::uint64_t i = 0; i < pocet; ++i) {
        U v;
        std::memcpy(&v, b + i * sizeof v, sizeof v);
        v = ProhodBajty(v);
        std::memcpy(b + i * sizeof v, &v, sizeof v);
    }
}

} // namespace

void ProhodBajtyNaMiste(void* data, std::uint64_t pocet, unsigned sirka)
{
    auto* b = static_cast<std::uint8_t*>(data);
    switch (sirka) {
    case 2: Prohod<std::uint16_t>(b, pocet); break;
    case 4: Prohod<std::uint32_t>(b, pocet); break;
    case 8: Prohod<std::uint64_t>(b, pocet); break;
    default: break;
    }
}

} // namespace kveldor
