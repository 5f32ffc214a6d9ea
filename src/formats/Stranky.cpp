/*
 * Passes hints about memory blocks to the Linux kernel through madvise and to the glibc allocator
 * through mallopt. Each call only advises, and its result is ignored.
 */
#include "Stranky.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kveldor {

void NabidniVelkeStranky(void* blok, std::uint64_t bajtu)
{
    // madvise works on whole huge pages: the part of the block that they cover.
    constexpr std::uintptr_t kStranka = 2u << 20;
    const auto adresa = reinterpret_cast<std::uintptr_t>(blok);
    // Rounds the start up and the end down to a 2 MiB boundary. For example, a 4 MiB block at
    // 0x1F0000 ends at 0x5F0000, so only 0x200000..0x400000 is advised, and a block smaller than
    // one huge page may advise nothing.
    const std::uintptr_t zacatek = (adresa + kStranka - 1) & ~(kStranka - 1);
    const std::uintptr_t konec = (adresa + bajtu) & ~(kStranka - 1);
    if (konec > zacatek) ::madvise(reinterpret_cast<void*>(zacatek), konec - zacatek, MADV_HUGEPAGE);
}

void PonechavejUvolneneBloky()
{
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

void PripravStranky(void* blok, std::uint64_t bajtu)
{
    const auto stranka = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto adresa = reinterpret_cast<std::uintptr_t>(blok);
    // madvise needs a page-aligned address, so the start is rounded down to its page and the
    // length grows by the same amount to still reach the block's end.
    const std::uintptr_t zacatek = adresa & ~(stranka - 1);
    ::madvise(reinterpret_cast<void*>(zacatek), adresa + bajtu - zacatek, MADV_POPULATE_WRITE);
}

} // namespace kveldor
