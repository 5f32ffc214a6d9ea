#include "Stranky.h"

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older kernels refuse it with EINVAL
#endif

namespace kveldor {

namespace {

// madvise works on whole pages: the part of [blok, blok + bajtu) that they cover.
void PoradVRozsahu(void* blok, std::uint64_t bajtu, std::uintptr_t stranka, int rada)
{
    const auto adresa = reinterpret_cast<std::uintptr_t>(blok);
    const std::uintptr_t zacatek = (adresa + stranka - 1) & ~(stranka - 1);
    const std::uintptr_t konec = (adresa + bajtu) & ~(stranka - 1);
    if (konec > zacatek) ::madvise(reinterpret_cast<void*>(zacatek), konec - zacatek, rada);
}

} // namespace

void NabidniVelkeStranky(void* blok, std::uint64_t bajtu) { PoradVRozsahu(blok, bajtu, 2u << 20, MADV_HUGEPAGE); }

void PredpripravStranky(void* blok, std::uint64_t bajtu)
{
    PoradVRozsahu(blok, bajtu, std::uintptr_t(::sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
}

} // namespace kveldor
