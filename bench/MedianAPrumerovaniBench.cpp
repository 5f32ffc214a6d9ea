// The exact median of a 24-Mpixel 16-bit image (compare with numpy.median of
// the same kind of array: bench/numpy_median.py) and the averaging reduction
// of a 6000 x 4000 display bitmap by 8 against one pass that only reads it.
#include "engine/Vlakna.h"
#include "engine/Zmenseni.h"
#include "engine/vypocet_medianu.h"
#include "formats/definice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace kveldor {
namespace {

constexpr std::uint32_t kSirka = 6000, kVyska = 4000;

TPracovniVlakna& Vlakna()
{
    static TPracovniVlakna vlakna;
    static const bool vytvoreno = (vlakna.VytvorVlakna(), true);
    (void)vytvoreno;
    return vlakna;
}

template <typename T> const std::vector<T>& NahodnaData(std::size_t pocet)
{
    static std::vector<T> data = [pocet] {
        std::vector<T> v(pocet);
        std::mt19937 gen(1);
        for (T& x : v) x = static_cast<T>(gen());
        return v;
    }();
    return data;
}

// Peak resident memory of the process in bytes; `vynuluj` first makes the
// current size the new peak.
std::int64_t SpickaPameti(bool vynuluj)
{
    if (vynuluj) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    std::string slovo;
    while (status >> slovo)
        if (slovo == "VmHWM:") {
            std::int64_t kB = 0;
            status >> kB;
            return kB * 1024;
        }
    return 0;
}

void BM_MedianU16_6000x4000(benchmark::State& state)
{
    const std::vector<std::uint16_t>& data = NahodnaData<std::uint16_t>(std::size_t(kSirka) * kVyska);
    TPracovniVlakna& vlakna = Vlakna();
    TVysledekMedianu v;
    SpocitejMedian(v, kU16Sedy, data.size(), kSirka, kVyska, data.data(), vlakna.VlaknaPrepoctu); // warm-up
    const std::int64_t pred = SpickaPameti(true);
    for (auto _ : state) {
        SpocitejMedian(v, kU16Sedy, data.size(), kSirka, kVyska, data.data(), vlakna.VlaknaPrepoctu);
        benchmark::ClobberMemory();
    }
    state.counters["median_value"] = v.MedianR;
    state.counters["extra_bytes"] = double(SpickaPameti(false) - pred);
    state.counters["sample_bytes"] = double(data.size() * sizeof(std::uint16_t));
    state.counters["threads"] = vlakna.PocetVlaken;
}
BENCHMARK(BM_MedianU16_6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wider keys: a 24-Mpixel 32-bit float image.
void BM_MedianF32_6000x4000(benchmark::State& state)
{
    std::vector<float> data(std::size_t(kSirka) * kVyska);
    const std::vector<std::uint32_t>& bity = NahodnaData<std::uint32_t>(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = float(bity[i]);
    TVysledekMedianu v;
    for (auto _ : state) {
        SpocitejMedian(v, kF32Sedy, data.size(), kSirka, kVyska, data.data(), Vlakna().VlaknaPrepoctu);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MedianF32_6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<std::uint8_t>& Bitmapa() { return NahodnaData<std::uint8_t>(std::size_t(kSirka) * kVyska * 4); }

void BM_PrumerovaniK8_6000x4000(benchmark::State& state)
{
    const std::vector<std::uint8_t>& zdroj = Bitmapa();
    std::vector<std::uint8_t> cil(std::size_t(kSirka / 8) * (kVyska / 8) * 4);
    for (auto _ : state) {
        PrekresliPrumerovanim(cil.data(), zdroj.data(), kVyska / 8, kSirka / 8, 8, kSirka, Vlakna().VlaknaPrumerovani);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrumerovaniK8_6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the window scales the image to a 721 x 480 view: blocks by 8, stretched
// to the view in the same pass.
void BM_PrumerovaniDoPohledu_6000x4000(benchmark::State& state)
{
    const std::vector<std::uint8_t>& zdroj = Bitmapa();
    const TPohled pohled{721, 480};
    std::vector<std::uint8_t> cil(std::size_t(pohled.Sirka) * pohled.Vyska * 4);
    for (auto _ : state) {
        PrekresliPrumerovanim(cil.data(), zdroj.data(), kVyska / 8, kSirka / 8, 8, kSirka, Vlakna().VlaknaPrumerovani,
                              pohled);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrumerovaniDoPohledu_6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreskakovaniK8_6000x4000(benchmark::State& state)
{
    const std::vector<std::uint8_t>& zdroj = Bitmapa();
    std::vector<std::uint8_t> cil(std::size_t(kSirka / 8) * (kVyska / 8) * 4);
    for (auto _ : state) {
        PrekresliPreskakovanim(cil.data(), zdroj.data(), kVyska / 8, kSirka / 8, 8, kSirka,
                               Vlakna().VlaknaPreskakovani);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PreskakovaniK8_6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the averaging: one pass over the same pool that reads
// every byte of the source bitmap and does nothing else with it.
void BM_CteniBitmapy_6000x4000(benchmark::State& state)
{
    const std::vector<std::uint8_t>& zdroj = Bitmapa();
    const std::size_t radek = std::size_t(kSirka) * 4;
    std::vector<std::uint64_t> soucty(Vlakna().VlaknaPrumerovani.PocetUseku());
    for (auto _ : state) {
        Vlakna().VlaknaPrumerovani.Proved(kVyska, [&](unsigned u, std::uint64_t od, std::uint64_t po) {
            std::uint64_t s = 0;
            for (std::uint64_t i = od * radek; i < po * radek; i += 8) {
                std::uint64_t slovo;
                std::memcpy(&slovo, &zdroj[i], 8);
                s ^= slovo;
            }
            soucty[u] = s;
        });
        benchmark::DoNotOptimize(soucty.data());
    }
}
BENCHMARK(BM_CteniBitmapy_6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kveldor

BENCHMARK_MAIN();
