// The sample histogram on the 16-bit scale: counting kernels per pixel-format
// code, the driver on the recalculation pool, and the merge.
#pragma once

#include "Bitmapa.h"
#include "TypyHistogramu.h"
#include "VlaknaPrepoctu.h"

#include "formats/FitsReader.h"
#include "formats/definice.h"

#include <vector>

namespace kveldor {

// Counts the samples of elements [od, po) of `data` into `citace`. Bins are
// always 0..65535: a value past the scale lands in the last bin, a NaN is
// not counted.
using PocitadloHistogramu = void (*)(const std::uint8_t* data, std::uint64_t od, std::uint64_t po,
                                     THistogram& citace);

// The kernel for a code; null for the codes that count nothing (13, 15, 18).
PocitadloHistogramu VyberPocitadlo(std::uint32_t kod);
// Channels the code counts into: 3 for colour codes, 1 otherwise.
unsigned KanaluKodu(std::uint32_t kod);
// Elements the work is split by: pixels (PocetPrvku / 3 for codes 16, 17).
std::uint64_t PixeluSnimku(const TStavSnimku& snimek);

// `ZjistiHistogram`: counts the current image on the pool into
// `histogram` (replacing it) and, when `bmpHstPuvodni` is given, draws its
// display groups there. Counts already taken while the samples were
// converted (histogram.VzorkySpocitany) are used as they are, and the
// workers' times of that pass are logged. Does nothing while
// snimek.ChybaSouboru is set. Returns the total milliseconds (CasPrepoctu).
double ZjistiHistogram(TVlaknaPrepoctu& vlakna, const TStavSnimku& snimek, THistogramSnimku& histogram,
                       TBitmapa* bmpHstPuvodni);

// Counts the histogram while the loader converts the samples (the loader's
// RozdelovacPrace must be this pool), into the workers' own counters.
class TPocitaniPriNacteni final : public SledovacVzorku {
public:
    explicit TPocitaniPriNacteni(TVlaknaPrepoctu& vlakna);
    void Vzorky(unsigned usek, const std::uint8_t* data, std::uint32_t kod, std::uint64_t od,
                std::uint64_t po) override;
    // After the load: when every pixel was seen, merges the counts into
    // `histogram` (VzorkySpocitany set), leaves each worker's counting time
    // in its DobaBehu and returns true; false otherwise (the loader had no
    // pass to show, the histogram must be computed).
    bool Dokonci(const TStavSnimku& snimek, THistogramSnimku& histogram);

private:
    TVlaknaPrepoctu& vlakna_;
    std::vector<std::uint64_t> videno_; // pixels seen per slice; counters cleared at the first
    std::vector<double> ms_;            // counting time per slice
};

// Adds every worker's HistogramDat channels into `histogram` (cleared first).
void SloucitHistogramyVlaken(TVlaknaPrepoctu& vlakna, unsigned kanalu, THistogram& histogram);

} // namespace kveldor
