#include "Bitmapa.h"

#include <sys/mman.h>

namespace kveldor {

namespace {

// Large display bitmaps fault in far faster as huge pages.
void NabidniVelkeStranky(void* blok, std::uint64_t bajtu)
{
    constexpr std::uintptr_t kStranka = 2u << 20;
    const auto adresa = reinterpret_cast<std::uintptr_t>(blok);
    const std::uintptr_t zacatek = (adresa + kStranka - 1) & ~(kStranka - 1);
    const std::uintptr_t konec = (adresa + bajtu) & ~(kStranka - 1);
    if (konec > zacatek) madvise(reinterpret_cast<void*>(zacatek), konec - zacatek, MADV_HUGEPAGE);
}

} // namespace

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
