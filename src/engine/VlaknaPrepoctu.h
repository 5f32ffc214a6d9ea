// The recalculation workers (histogram, display mapping, slice jobs such as
// the median's plane copy) and the two downscaling pools' workers.
#pragma once

#include "PoolUloh.h"
#include "TypyHistogramu.h"

#include "formats/definice.h"

namespace kveldor {

// Job descriptor and private result store of one recalculation worker. The
// driver writes the descriptor before the job; the worker writes only its
// own counters and its own slice of the output.
class TVlaknoPrepoctu final : public TVlaknoUlohy {
public:
    using TVlaknoUlohy::TVlaknoUlohy;

    std::int32_t Sirka = 0;
    std::int32_t Vyska = 0;
    const std::uint8_t* Data = nullptr; // samples, read only
    std::uint32_t TypDat = 0;
    std::uint64_t HorniMez = 0;
    std::uint64_t SpodniMez = 0;
    std::int32_t TypMasky = 0; // 0 none, 1 RGGB, 2 GRBG, 3 GBRG, 4 BGGR
    float Meritko = 1;
    bool Inverze = false;
    std::uint8_t* Vystup = nullptr; // first output pixel of the slice, 4 bytes each
    bool RezimHistogram = false;

    // The image fields and the slice of a job over the current image.
    void NastavSnimek(const TStavSnimku& snimek, std::uint64_t od, std::uint64_t po)
    {
        Data = snimek.SurovaData.data();
        Sirka = static_cast<std::int32_t>(snimek.SirkaSnimku);
        Vyska = static_cast<std::int32_t>(snimek.VyskaSnimku);
        TypDat = snimek.TypDatSnimku;
        Od = static_cast<std::int64_t>(od);
        Do = static_cast<std::int64_t>(po);
    }

    std::array<std::array<std::uint64_t, kSkupinHistogramu>, kKanaluHistogramu> HistogramVystupu{};
    // Not zero-filled here: every job that counts clears the channels it
    // counts, and a pool that never counts never touches its pages.
    THistogram HistogramDat;
};

// Downscaling workers: their jobs are slice functions handed over through
// the pool's RozdelovacPrace interface.
class TVlaknoPrepoctuPrumerovanim final : public TVlaknoUlohy {
public:
    using TVlaknoUlohy::TVlaknoUlohy;
};
class TVlaknoPrepoctuPreskakovanim final : public TVlaknoUlohy {
public:
    using TVlaknoUlohy::TVlaknoUlohy;
};

using TVlaknaPrepoctu = TPool<TVlaknoPrepoctu>;
using TVlaknaPrumerovani = TPool<TVlaknoPrepoctuPrumerovanim>;
using TVlaknaPreskakovani = TPool<TVlaknoPrepoctuPreskakovanim>;

} // namespace kveldor
