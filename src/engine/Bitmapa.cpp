/*
 * Sizes the buffer at 4 bytes per pixel; only a block that is new, or that the size outgrows, goes
 * to NabidniVelkeStranky.
 */
#include "Bitmapa.h"

#include "formats/Stranky.h"

namespace kveldor {

bool TBitmapa::NastavVelikost(std::uint32_t w, std::uint32_t h)
{
    const std::uint64_t bajtu = std::uint64_t(w) * h * 4;
    const bool novyBlok = bajtu > Pixely.capacity() || Pixely.data() == nullptr;
    if (!Pixely.Reserve(bajtu)) {
        Sirka = Vyska = 0;
        return false;
    }
    if (novyBlok) NabidniVelkeStranky(Pixely.data(), bajtu);
    Sirka = w;
    Vyska = h;
    return true;
}

} // namespace kveldor
