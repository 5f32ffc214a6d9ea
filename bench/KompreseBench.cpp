// The load of a tile-compressed FITS image on pools of 1 and 2 workers:
// every worker decompresses its own bands of tiles through its own cfitsio
// handle, so the ratio of the two shows how far the decompression scales.
// The file is named by KVELDOR_BENCH_FZ (bench/komprese.sh writes it).
#include "engine/Vlakna.h"
#include "formats/FitsReader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace kveldor {
namespace {

template <unsigned Pocet> TPracovniVlakna& Pool()
{
    static TPracovniVlakna vlakna;
    static const bool vytvoreno = (vlakna.VytvorVlakna(Pocet), true);
    (void)vytvoreno;
    return vlakna;
}

void BM_NacteniKomprimovaneho(benchmark::State& state)
{
    const char* soubor = std::getenv("KVELDOR_BENCH_FZ");
    if (!soubor) {
        state.SkipWithError("KVELDOR_BENCH_FZ names no file");
        return;
    }
    TPracovniVlakna& vlakna = state.range(0) == 1 ? Pool<1>() : Pool<2>();
    TVysledekNacteni vysledek;
    for (auto _ : state) {
        NactiFits(vysledek, soubor, nullptr, nullptr, &vlakna.VlaknaPrepoctu);
        if (vysledek.Stav != kNacteno) state.SkipWithError("the file does not load");
        benchmark::DoNotOptimize(vysledek.Data.data());
    }
}
BENCHMARK(BM_NacteniKomprimovaneho)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kveldor

BENCHMARK_MAIN();
