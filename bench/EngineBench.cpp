// Histogram and display mapping of a 6000 x 4000 image on pools of 1 and 2
// workers: the ratio of the two shows that the pool really runs in parallel.
#include "engine/Histogram.h"
#include "engine/Vlakna.h"
#include "engine/Zobrazeni.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace kveldor {
namespace {

// The sizes of both the synthetic image and the output bitmap: 6000 × 4000 = 24,000,000 pixels.
constexpr std::uint32_t kSirka = 6000, kVyska = 4000;

// One pool for each worker count, created on its first call. The comma expression lets the
// one-time initialisation of a function-local static call VytvorVlakna exactly once. Later
// benchmark runs then reuse the running workers instead of creating threads inside a timed run.
template <unsigned Pocet> TPracovniVlakna& Pool()
{
    static TPracovniVlakna vlakna;
    static const bool vytvoreno = (vlakna.VytvorVlakna(Pocet), true);
    (void)vytvoreno;
    return vlakna;
}

// Every argument other than 1 gets the two-worker pool.
TPracovniVlakna& Vlakna(std::int64_t pocet) { return pocet == 1 ? Pool<1>() : Pool<2>(); }

// A sky-like 16-bit image: a smooth background with noise.
template <typename T> const TStavSnimku& Snimek(std::uint32_t kod)
{
    // Built once for each T on the first call. The `kod` of that first call fixes the image's type
    // code for every later call with the same T.
    static TStavSnimku snimek = [kod] {
        TStavSnimku s;
        const std::uint64_t pixelu = std::uint64_t(kSirka) * kVyska;
        s.SurovaData.Reserve(pixelu * sizeof(T));
        std::mt19937 gen(1);
        std::normal_distribution<float> sum(0, 300);
        T* v = s.SurovaData.as<T>();
        for (std::uint64_t i = 0; i < pixelu; ++i) {
            // The background rises by 2 per column and 1 per row. Pixel 6001 is row 1, column 1,
            // so it gets 1000 + 2 + 1 = 1003. The last pixel gets 1000 + 11998 + 3999 = 16997.
            const float pozadi = 1000.0f + float(i % kSirka) * 2 + float(i / kSirka);
            // Noise with a standard deviation of 300 is added and the result is clamped at 0. A
            // 4-byte T is scaled by 65536, which is why the float mapping uses an upper limit
            // 65536 times the 16-bit one.
            v[i] = static_cast<T>(std::max(0.0f, pozadi + sum(gen)) * (sizeof(T) == 4 ? 65536.0f : 1.0f));
        }
        s.SirkaSnimku = kSirka;
        s.VyskaSnimku = kVyska;
        s.TypDatSnimku = kod;
        s.TridaDat = TridaDatKodu(kod);
        s.PocetPrvku = pixelu;
        return s;
    }();
    return snimek;
}

void BM_Histogram16(benchmark::State& state)
{
    TPracovniVlakna& vlakna = Vlakna(state.range(0));
    const TStavSnimku& snimek = Snimek<std::uint16_t>(kU16Sedy);
    THistogramSnimku histogram;
    for (auto _ : state) {
        histogram.VzorkySpocitany = false; // count the samples every time
        ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, histogram, nullptr);
    }
}
// The argument is the worker count. Real time is measured because the work runs on pool threads,
// which the main thread's CPU time would miss.
BENCHMARK(BM_Histogram16)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A redraw after the levels moved: the sample counts are known.
template <typename T> void Mapovani(benchmark::State& state, std::uint32_t kod, std::uint64_t horni)
{
    TPracovniVlakna& vlakna = Vlakna(state.range(0));
    const TStavSnimku& snimek = Snimek<T>(kod);
    THistogramSnimku histogram;
    // Computed once, outside the timed loop, so the loop measures only PrekresliObraz.
    ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, histogram, nullptr);
    TZobrazeni zobrazeni;
    zobrazeni.VystupniBitmapa.NastavVelikost(kSirka, kVyska);
    TNastaveniZobrazeni nastaveni;
    // The lower limit is 1/50 of the upper. For 16 bits, 30000 gives 600; for float, 1966080000
    // gives 39321600.
    nastaveni.SpodniMez = horni / 50;
    nastaveni.HorniMez = horni;
    for (auto _ : state) PrekresliObraz(vlakna.VlaknaPrepoctu, snimek, nastaveni, histogram, zobrazeni, nullptr);
}
void BM_Mapovani16(benchmark::State& state) { Mapovani<std::uint16_t>(state, kU16Sedy, 30000); }
BENCHMARK(BM_Mapovani16)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// 30000 × 65536 = 1,966,080,000, which still fits in a 32-bit unsigned product.
void BM_MapovaniFloat(benchmark::State& state) { Mapovani<float>(state, kF32Sedy, 30000u * 65536u); }
BENCHMARK(BM_MapovaniFloat)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kveldor

BENCHMARK_MAIN();
