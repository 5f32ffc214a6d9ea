// Exact per-channel minimum, maximum and median on the recalculation pool.
#include "TestovaciVlakna.h"

#include "engine/vypocet_medianu.h"
#include "formats/definice.h"
#include "formats/runlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

namespace kveldor {
namespace {

// Cases run on the shared recalculation pool from test::TestovaciVlakna.
class MedianTest : public test::SPracovnimiVlakny {};

using Statistika = std::array<double, 3>; // minimum, maximum, median

// One table row: the sample bytes, the element count handed to SpocitejMedian, the image size and
// the expected statistics per channel.
struct Pripad {
    const char* popis;
    std::uint32_t kod;
    std::vector<std::uint8_t> data;
    std::uint64_t pocetPrvku;
    std::uint32_t sirka, vyska;
    std::vector<Statistika> kanaly; // empty: no statistics
};

// The memcpy is skipped for an empty vector, whose data pointer may be null. The element count is
// the sample count where PocitaVzorky(kod) holds, and width × height otherwise.
template <typename T>
Pripad Vytvor(const char* popis, std::uint32_t kod, std::vector<T> vzorky, std::uint32_t sirka,
              std::uint32_t vyska, std::vector<Statistika> kanaly)
{
    std::vector<std::uint8_t> bajty(vzorky.size() * sizeof(T));
    if (!bajty.empty()) std::memcpy(bajty.data(), vzorky.data(), bajty.size());
    const std::uint64_t pocetPrvku = PocitaVzorky(kod) ? vzorky.size() : std::uint64_t(sirka) * vyska;
    return {popis, kod, std::move(bajty), pocetPrvku, sirka, vyska, std::move(kanaly)};
}

// The record starts with SpocitanoR true and MedianG at 99, so a result can only pass if
// SpocitejMedian clears the whole record itself.
TVysledekMedianu Spocitej(std::uint32_t kod, const void* data, std::uint64_t pocetPrvku, std::uint32_t sirka,
                          std::uint32_t vyska)
{
    TVysledekMedianu v;
    v.SpocitanoR = true; // every call must start from a cleared record
    v.MedianG = 99;
    SpocitejMedian(v, kod, pocetPrvku, sirka, vyska, data, test::TestovaciVlakna().VlaknaPrepoctu);
    return v;
}

// Only the computed channels are collected, in R, G, B order, so an empty vector means no
// statistics at all.
std::vector<Statistika> Kanaly(const TVysledekMedianu& v)
{
    std::vector<Statistika> k;
    if (v.SpocitanoR) k.push_back({v.MinimumR, v.MaximumR, v.MedianR});
    if (v.SpocitanoG) k.push_back({v.MinimumG, v.MaximumG, v.MedianG});
    if (v.SpocitanoB) k.push_back({v.MinimumB, v.MaximumB, v.MedianB});
    return k;
}

// Even counts take the mean of the middle pair: 7, 1, 5, 3 sorts to 1, 3, 5, 7, giving (3 + 5) / 2
// = 4. In the float case, 16777216 + 16777218 rounds to 33554432 in single precision, and halving
// gives 16777216.
TEST_F(MedianTest, TableOfImages)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanf = std::numeric_limits<float>::quiet_NaN();
    // For decoded RAW, the six samples split by stride 3: R = 9, 1 → 5; G = 0, 2 → 1; B = 65535, 3
    // → 32769.
    const std::vector<Pripad> pripady{
        Vytvor<std::uint8_t>("even count: mean of the middle two", kU8Sedy, {7, 1, 5, 3}, 2, 2, {{1, 7, 4}}),
        Vytvor<std::uint16_t>("odd count: the middle sample", kU16Sedy, {1, 2, 3, 4, 5}, 5, 1, {{1, 5, 3}}),
        Vytvor<std::uint16_t>("even count with a half", kS16Sedy, {6, 1, 5, 2, 4, 3}, 3, 2, {{1, 6, 3.5}}),
        Vytvor<std::uint8_t>("code 2 keeps the stored bytes", kS8Sedy, {200, 10, 128}, 3, 1, {{10, 200, 128}}),
        Vytvor<std::int32_t>("code 8 orders signed values", kS32Sedy, {-5, 3, -1, 2000000000}, 2, 2,
                             {{-5, 2000000000, 1}}),
        Vytvor<std::uint32_t>("unsigned 32-bit", kU32Sedy, {4000000000u, 1, 2}, 1, 3, {{1, 4000000000.0, 2}}),
        Vytvor<float>("NaN samples are left out", kF32Sedy, {2.5f, nanf, -1.0f, 4.0f}, 2, 2, {{-1, 4, 2.5}}),
        // In double precision the mean would be 16777217.
        Vytvor<float>("single floats halve in single precision", kF32Sedy, {16777216.0f, 16777218.0f}, 2, 1,
                      {{16777216.0, 16777218.0, 16777216.0}}),
        Vytvor<std::int64_t>("signed 64-bit", kS64Sedy, {-3000000000000, 7, 5, 1099511627776}, 4, 1,
                             {{-3000000000000.0, 1099511627776.0, 6}}),
        Vytvor<double>("double", kF64Sedy, {0.25, -0.5, nan, -HUGE_VAL}, 2, 2, {{-HUGE_VAL, 0.25, -0.5}}),
        // The lower middle is the last of its value and the upper one lies
        // under another top digit: the upper one needs its own search.
        Vytvor<std::uint32_t>("wide keys, middle pair split across digits", kU32Sedy,
                              {0x00060000, 0x00010005, 0x00050000, 0x00010005}, 4, 1,
                              {{0x00010005, 0x00060000, (0x00010005 + 0x00050000) / 2.0}}),
        Vytvor<std::uint8_t>("colour: each channel its own", kU8Barva, {1, 10, 100, 2, 20, 200, 3, 30, 50}, 3, 1,
                             {{1, 3, 2}, {10, 30, 20}, {50, 200, 100}}),
        Vytvor<std::uint16_t>("decoded RAW counts samples", kRawDekodovany, {9, 0, 65535, 1, 2, 3}, 2, 1,
                              {{1, 9, 5}, {0, 2, 1}, {3, 65535, 32769}}),
        Vytvor<std::uint8_t>("RAW preview counts samples", kRawNahled, {5, 6, 7}, 1, 1, {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}}),
        Vytvor<float>("colour floats", kF32Barva, {1, -2, 3, 4, 5, -6}, 2, 1, {{1, 4, 2.5}, {-2, 5, 1.5}, {-6, 3, -1.5}}),
        Vytvor<std::uint8_t>("a single pixel", kU8Sedy, {42}, 1, 1, {{42, 42, 42}}),
        [] {
            // Four pixels are present, but the element count is cut to 2, so only 1 and 2 count
            // (median 1.5) and both 200s are ignored.
            Pripad p = Vytvor<std::uint8_t>("only pixels covered by the element count", kU8Sedy, {1, 2, 200, 200},
                                            2, 2, {{1, 2, 1.5}});
            p.pocetPrvku = 2;
            return p;
        }(),
        Vytvor<float>("all samples NaN", kF32Sedy, {nanf, nanf}, 2, 1, {}),
        Vytvor<std::uint64_t>("code 13 has no statistics", kU64Sedy, {1, 2}, 2, 1, {}),
        Vytvor<std::uint8_t>("code 15 has no statistics", kF80Sedy, std::vector<std::uint8_t>(20, 1), 2, 1, {}),
        Vytvor<std::uint8_t>("code 18 has no samples", kNeznamy, {1}, 1, 1, {}),
        Vytvor<std::uint8_t>("an empty image", kU8Sedy, {}, 0, 5, {}),
    };
    for (const Pripad& p : pripady) {
        const TVysledekMedianu v = Spocitej(p.kod, p.data.data(), p.pocetPrvku, p.sirka, p.vyska);
        EXPECT_EQ(Kanaly(v), p.kanaly) << p.popis;
        // For a grey result, the 99 preset in MedianG must have been reset to 0.
        if (v.SpocitanoR && !v.SpocitanoG) {
            EXPECT_EQ(v.MedianG, 0) << p.popis;
        }
    }
    // A null data pointer yields no statistics even with a nonzero element count.
    EXPECT_FALSE(Spocitej(kU8Sedy, nullptr, 4, 2, 2).SpocitanoR);
}

// The formulas applied to a sorted copy: the reference for random images.
template <typename T> Statistika Reference(std::vector<T> kanal)
{
    // v != v holds only for NaN, so integer channels lose nothing here.
    std::erase_if(kanal, [](T v) { return v != v; });
    std::sort(kanal.begin(), kanal.end());
    const std::size_t n = kanal.size();
    // The indices (n−1)/2 and n/2 coincide for odd n and are the middle pair for even n: for n = 4
    // they are 1 and 2. At least one non-NaN sample must remain, or these reads index an empty
    // vector.
    T a = kanal[(n - 1) / 2], b = kanal[n / 2];
    double median;
    // Floats are averaged in single precision to match the halving the engine uses.
    if constexpr (std::is_same_v<T, float>)
        median = (a + b) / 2.0f;
    else
        median = (double(a) + double(b)) / 2.0;
    return {double(kanal.front()), double(kanal.back()), median};
}

// Splits the interleaved samples into channels by stride and passes the image as a single row of
// pixelu × 1.
template <typename T> void PorovnejSReferenci(const char* popis, std::uint32_t kod, const std::vector<T>& vzorky)
{
    const unsigned kanalu = JeBarevnyKod(kod) ? 3 : 1;
    const std::uint32_t pixelu = static_cast<std::uint32_t>(vzorky.size() / kanalu);
    std::vector<Statistika> ocekavane;
    for (unsigned c = 0; c < kanalu; ++c) {
        std::vector<T> kanal;
        for (std::size_t i = c; i < vzorky.size(); i += kanalu) kanal.push_back(vzorky[i]);
        ocekavane.push_back(Reference(kanal));
    }
    const std::uint64_t pocetPrvku = PocitaVzorky(kod) ? vzorky.size() : pixelu;
    EXPECT_EQ(Kanaly(Spocitej(kod, vzorky.data(), pocetPrvku, pixelu, 1)), ocekavane)
        << popis << ", code " << kod << ", " << pixelu << " pixels";
}

// Value generators: spread over the type, few distinct values, one narrow
// cluster (every digit of a wide key decides), and two far clusters (the
// middle pair often falls apart).
enum class Rozlozeni { Rozptyl, Opakovani, Shluk, DvaShluky };

// For floats, Rozptyl takes an integer from −1000 to 1000 and scales it by 2 to a power from −8 to
// 23, set by the top five bits. For integers, Rozptyl keeps the low bits of the 64. For uint8,
// Shluk gives 85..145 (255 / 3 + 0..60), and DvaShluky gives 70..76 or 225..233.
template <typename T> T NahodnaHodnota(Rozlozeni r, std::uint64_t bity)
{
    if constexpr (std::is_floating_point_v<T>) {
        switch (r) {
        case Rozlozeni::Rozptyl: return T(std::ldexp(double(bity % 2001) - 1000.0, int(bity >> 59) - 8));
        case Rozlozeni::Opakovani: return T(bity % 5 * 3);
        case Rozlozeni::Shluk: return T(1000000 + bity % 300);
        case Rozlozeni::DvaShluky: return (bity & 1) ? T(70 + bity % 7) : T(2e9 + double(bity % 9));
        }
    } else {
        constexpr T nejvic = std::numeric_limits<T>::max();
        switch (r) {
        case Rozlozeni::Rozptyl: return static_cast<T>(bity);
        case Rozlozeni::Opakovani: return T(bity % 5 * 3);
        case Rozlozeni::Shluk: return T(nejvic / 3 + T(bity % 61));
        case Rozlozeni::DvaShluky: return (bity & 1) ? T(70 + bity % 7) : T(nejvic / 10 * 9 + T(bity % 9));
        }
    }
    return T{};
}

template <typename T> std::vector<T> Nahodne(Rozlozeni r, std::size_t pocet, std::mt19937_64& gen)
{
    std::vector<T> v(pocet);
    for (T& x : v) x = NahodnaHodnota<T>(r, gen());
    return v;
}

// Every distribution meets counts of 1, 2, 9999 and 10000 pixels, odd and even, across eleven
// codes; colour codes get three samples per pixel. The fixed seed makes each run repeat the same
// data.
TEST_F(MedianTest, AgreesWithASortedCopyOnRandomImagesOfEveryType)
{
    std::mt19937_64 gen(20261215);
    for (Rozlozeni r : {Rozlozeni::Rozptyl, Rozlozeni::Opakovani, Rozlozeni::Shluk, Rozlozeni::DvaShluky}) {
        for (std::size_t pixelu : {1u, 2u, 9999u, 10000u}) {
            const char* popis = r == Rozlozeni::Rozptyl     ? "spread"
                                : r == Rozlozeni::Opakovani ? "repeated values"
                                : r == Rozlozeni::Shluk     ? "one cluster"
                                                            : "two clusters";
            PorovnejSReferenci(popis, kU8Sedy, Nahodne<std::uint8_t>(r, pixelu, gen));
            PorovnejSReferenci(popis, kU8Barva, Nahodne<std::uint8_t>(r, 3 * pixelu, gen));
            PorovnejSReferenci(popis, kU16Sedy, Nahodne<std::uint16_t>(r, pixelu, gen));
            PorovnejSReferenci(popis, kU16Barva, Nahodne<std::uint16_t>(r, 3 * pixelu, gen));
            PorovnejSReferenci(popis, kU32Sedy, Nahodne<std::uint32_t>(r, pixelu, gen));
            PorovnejSReferenci(popis, kS32Sedy, Nahodne<std::int32_t>(r, pixelu, gen));
            PorovnejSReferenci(popis, kU32Barva, Nahodne<std::uint32_t>(r, 3 * pixelu, gen));
            PorovnejSReferenci(popis, kF32Sedy, Nahodne<float>(r, pixelu, gen));
            PorovnejSReferenci(popis, kF32Barva, Nahodne<float>(r, 3 * pixelu, gen));
            PorovnejSReferenci(popis, kS64Sedy, Nahodne<std::int64_t>(r, pixelu, gen));
            PorovnejSReferenci(popis, kF64Sedy, Nahodne<double>(r, pixelu, gen));
        }
    }
}

// Up to 50 NaNs of both signs land at random positions in 1001 floats (odd count) and 1000 doubles
// (even). Index 3 of the floats is set to infinity after the NaNs, so it always holds it.
TEST_F(MedianTest, NaNAmongFloatsIsIgnoredWhereverItFalls)
{
    std::mt19937_64 gen(7);
    for (int opakovani = 0; opakovani < 20; ++opakovani) {
        std::vector<float> f = Nahodne<float>(Rozlozeni::Rozptyl, 1001, gen);
        std::vector<double> d = Nahodne<double>(Rozlozeni::Shluk, 1000, gen);
        for (int i = 0; i < 50; ++i) {
            f[gen() % f.size()] = (gen() & 1) ? std::numeric_limits<float>::quiet_NaN() : -std::nanf("7");
            d[gen() % d.size()] = (gen() & 1) ? std::numeric_limits<double>::quiet_NaN() : -std::nan("3");
        }
        f[3] = std::numeric_limits<float>::infinity();
        PorovnejSReferenci("floats with NaN", kF32Sedy, f);
        PorovnejSReferenci("doubles with NaN", kF64Sedy, d);
    }
}

// The last line of the log file must be the start message written by this computation.
TEST_F(MedianTest, EveryComputationIsLogged)
{
    const std::uint8_t vzorky[2]{1, 2};
    Spocitej(kU8Sedy, vzorky, 2, 2, 1);
    ASSERT_FALSE(CestaLogu().empty());
    std::ifstream log(CestaLogu());
    std::string radek, posledni;
    while (std::getline(log, radek)) posledni = radek;
    EXPECT_EQ(posledni, "Spuštění výpočtu mediánu");
}

// 7777 colour pixels in 16-bit must give the same three channels whether split sequentially or
// over the pool.
TEST_F(MedianTest, SequentialAndPooledRunsAgree)
{
    std::mt19937_64 gen(3);
    const std::vector<std::uint16_t> vzorky = Nahodne<std::uint16_t>(Rozlozeni::Rozptyl, 3 * 7777, gen);
    SekvencniRozdelovac sekvencne;
    TVysledekMedianu a, b;
    SpocitejMedian(a, kS16Barva, 7777, 7777, 1, vzorky.data(), sekvencne);
    SpocitejMedian(b, kS16Barva, 7777, 7777, 1, vzorky.data(), test::TestovaciVlakna().VlaknaPrepoctu);
    EXPECT_EQ(Kanaly(a), Kanaly(b));
    EXPECT_EQ(Kanaly(a).size(), 3u);
}

} // namespace
} // namespace kveldor
