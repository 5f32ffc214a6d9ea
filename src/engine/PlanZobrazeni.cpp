/*
 * Builds, once per display job, the kernel pointer and lookup tables that workers use to turn
 * samples into 32-bit display pixels. PripravPlan copies the levels, scale and clip outputs into
 * the plan, fills wNaVystup for the 16-bit intermediate, and for 8- and 16-bit codes precomputes
 * sample-to-output tables (and, for grey, sample-to-pixel). Wider and floating codes are mapped
 * per pixel through the Mapa structs. Each kernel walks its worker's slice [Od, Do), optionally
 * bins the samples into the data histogram, and writes pixels through ZapisujProudem. Frames with
 * a pattern go to MapujSMaskou instead.
 */
#include "PlanZobrazeni.h"

#include "BinyHistogramu.h"

#include <algorithm>
#include <immintrin.h>

namespace kveldor {

namespace {

using namespace biny;

// Comparisons and the 16-bit intermediate for the samples that are mapped
// per pixel, with the job's levels held in locals of their own type.
struct Vystupy {
    std::uint8_t nad, pod;
    const std::uint8_t* w;
    explicit Vystupy(const TPlanZobrazeni& p) : nad(p.nadHorni), pod(p.podDolni), w(p.wNaVystup.data()) {}
};
// v − L is taken unsigned only after both clip tests, so it is at least 1 and never wraps. The
// product is then turned into a wNaVystup index by PosunNa16.
struct Mapa32 : Vystupy { // codes 7, 8, 9: words read as unsigned
    std::uint64_t L, U;
    float M;
    explicit Mapa32(const TPlanZobrazeni& p) : Vystupy(p), L(p.spodniMez), U(p.horniMez), M(p.meritko) {}
    std::uint8_t operator()(std::uint32_t v) const
    {
        // Testing the upper level first means that when L equals U, a sample at that level yields
        // nad.
        if (v >= U) return nad;
        if (v <= L) return pod;
        return w[PosunNa16(static_cast<float>(static_cast<std::int64_t>(v - L)) * M)];
    }
};
struct MapaSingle : Vystupy { // codes 10, 11: a NaN fails both clip tests
    float L, U, M;
    explicit MapaSingle(const TPlanZobrazeni& p)
        : Vystupy(p), L(static_cast<float>(p.spodniMez)), U(static_cast<float>(p.horniMez)), M(p.meritko)
    {
    }
    std::uint8_t operator()(float v) const
    {
        if (v >= U) return nad;
        if (v <= L) return pod;
        // A NaN passes both tests, so the product is NaN, PosunNa16 gives 0, and the pixel takes
        // w[0].
        return w[PosunNa16((v - L) * M)];
    }
};
// After the clamp, both levels are at least 0, so every negative sample is at or below L and
// yields pod.
struct Mapa64 : Vystupy { // code 12, held on the 32-bit scale
    std::int64_t L, U;
    float M;
    explicit Mapa64(const TPlanZobrazeni& p)
        : Vystupy(p), L(static_cast<std::int64_t>(std::min<std::uint64_t>(p.spodniMez, INT64_MAX))),
          U(static_cast<std::int64_t>(std::min<std::uint64_t>(p.horniMez, INT64_MAX))), M(p.meritko)
    {
    }
    std::uint8_t operator()(std::int64_t v) const
    {
        if (v >= U) return nad;
        if (v <= L) return pod;
        return w[PosunNa16(static_cast<float>(v - L) * M)];
    }
};
struct MapaDouble : Vystupy { // code 14, held on the 32-bit scale
    double L, U;
    float M;
    explicit MapaDouble(const TPlanZobrazeni& p)
        : Vystupy(p), L(static_cast<double>(p.spodniMez)), U(static_cast<double>(p.horniMez)), M(p.meritko)
    {
    }
    std::uint8_t operator()(double v) const
    {
        if (v >= U) return nad;
        if (v <= L) return pod;
        // The difference is formed in double and only then narrowed to float, so a large sample
        // keeps its distance from L. A NaN ends at w[0] here too.
        return w[PosunNa16(static_cast<float>(v - L) * M)];
    }
};

constexpr std::uint32_t Sedy(std::uint32_t o) { return Pixel(o, o, o); }

// Writes pixel(i) for i in [od, po) to vystup[0 ..] with streaming stores
// where the output is aligned: the display bitmap is not read back soon, so
// its cache lines need not be fetched first (a third less memory traffic).
template <typename Pixel>
void ZapisujProudem(std::uint32_t* vystup, std::int64_t od, std::int64_t po, Pixel pixel)
{
    std::int64_t i = od;
    // _mm_stream_si128 needs a 16-byte-aligned address, so single pixels are written until the
    // output is aligned. For example, an address ending in 0x8 takes two scalar pixels first.
    for (; i < po && (reinterpret_cast<std::uintptr_t>(vystup) & 15) != 0; ++i) *vystup++ = pixel(i);
    for (; i + 4 <= po; i += 4, vystup += 4) {
        const std::uint32_t a = pixel(i), b = pixel(i + 1), c = pixel(i + 2), d = pixel(i + 3);
        // _mm_set_epi32 takes its lanes from highest to lowest, so passing d, c, b, a puts pixel i
        // at the lowest address.
        _mm_stream_si128(reinterpret_cast<__m128i*>(vystup),
                         _mm_set_epi32(static_cast<int>(d), static_cast<int>(c), static_cast<int>(b), static_cast<int>(a)));
    }
    for (; i < po; ++i) *vystup++ = pixel(i);
    // The fence orders the streaming stores ahead of any later stores, so the finished bitmap is
    // complete once the job reports completion.
    _mm_sfence();
}

// Signed codes are read through the unsigned type, so every table is indexed by the sample's bit
// pattern. Output counts are not kept here because the plan derives them from the sample counts.
template <typename T, typename Bin, bool Pocitat>
void TabulkaSeda(const TPlanZobrazeni& plan, TVlaknoPrepoctu& v)
{
    const T* vzorky = reinterpret_cast<const T*>(v.Data);
    const std::uint32_t* pixely = plan.vzorekNaPixel.data();
    auto& citace = v.HistogramDat.Kanal[0];
    auto pixel = [&](std::int64_t i) {
        const T s = vzorky[i];
        if constexpr (Pocitat) {
            std::uint32_t bin;
            Bin::Bin(s, bin);
            ++citace[bin];
        }
        return pixely[s];
    };
    ZapisujProudem(reinterpret_cast<std::uint32_t*>(v.Vystup), v.Od, v.Do, pixel);
}

template <typename T, typename Bin, bool Pocitat>
void TabulkaBarva(const TPlanZobrazeni& plan, TVlaknoPrepoctu& v)
{
    const T* vzorky = reinterpret_cast<const T*>(v.Data);
    const std::uint8_t* tab = plan.vzorekNaVystup.data();
    // The three interleaved samples of a pixel share a single vzorekNaVystup table but are binned
    // into separate channels.
    auto pixel = [&](std::int64_t i) {
        const T* p = vzorky + i * 3;
        if constexpr (Pocitat) {
            for (unsigned k = 0; k < 3; ++k) {
                std::uint32_t bin;
                Bin::Bin(p[k], bin);
                ++v.HistogramDat.Kanal[k][bin];
            }
        }
        return Pixel(tab[p[0]], tab[p[1]], tab[p[2]]);
    };
    ZapisujProudem(reinterpret_cast<std::uint32_t*>(v.Vystup), v.Od, v.Do, pixel);
}

// Without a table, the output byte of each pixel is counted directly. A sample enters the data
// histogram only when Bin::Bin accepts it.
template <typename T, typename Mapa, typename Bin, bool Pocitat>
void VypoctenaSeda(const TPlanZobrazeni& plan, TVlaknoPrepoctu& v)
{
    const Mapa mapa(plan);
    const T* vzorky = reinterpret_cast<const T*>(v.Data);
    auto& vystupy = v.HistogramVystupu[0];
    auto pixel = [&](std::int64_t i) {
        const T s = vzorky[i];
        const std::uint8_t o = mapa(s);
        ++vystupy[o];
        if constexpr (Pocitat) {
            std::uint32_t bin;
            if (Bin::Bin(s, bin)) ++v.HistogramDat.Kanal[0][bin];
        }
        return Sedy(o);
    };
    ZapisujProudem(reinterpret_cast<std::uint32_t*>(v.Vystup), v.Od, v.Do, pixel);
}

template <typename T, typename Mapa, typename Bin, bool Pocitat>
void VypoctenaBarva(const TPlanZobrazeni& plan, TVlaknoPrepoctu& v)
{
    const Mapa mapa(plan);
    const T* vzorky = reinterpret_cast<const T*>(v.Data);
    auto pixel = [&](std::int64_t i) {
        std::uint8_t o[3];
        for (unsigned k = 0; k < 3; ++k) {
            const T s = vzorky[i * 3 + k];
            o[k] = mapa(s);
            ++v.HistogramVystupu[k][o[k]];
            if constexpr (Pocitat) {
                std::uint32_t bin;
                if (Bin::Bin(s, bin)) ++v.HistogramDat.Kanal[k][bin];
            }
        }
        return Pixel(o[0], o[1], o[2]);
    };
    ZapisujProudem(reinterpret_cast<std::uint32_t*>(v.Vystup), v.Od, v.Do, pixel);
}

// The run-time flag picks one of two instantiations, so the per-pixel histogram test is resolved
// at compile time.
template <template <bool> class Kernel> TPlanZobrazeni::Jadro Vyber(bool pocitat)
{
    return pocitat ? &Kernel<true>::Spust : &Kernel<false>::Spust;
}
// These wrappers fix every template argument except the flag, so that each kernel family can be
// handed to Vyber as a template<bool> class.
template <typename T, typename Bin> struct TabulkaSedaK {
    template <bool P> struct K {
        static void Spust(const TPlanZobrazeni& p, TVlaknoPrepoctu& v) { TabulkaSeda<T, Bin, P>(p, v); }
    };
};
template <typename T, typename Bin> struct TabulkaBarvaK {
    template <bool P> struct K {
        static void Spust(const TPlanZobrazeni& p, TVlaknoPrepoctu& v) { TabulkaBarva<T, Bin, P>(p, v); }
    };
};
template <typename T, typename Mapa, typename Bin> struct SedaK {
    template <bool P> struct K {
        static void Spust(const TPlanZobrazeni& p, TVlaknoPrepoctu& v) { VypoctenaSeda<T, Mapa, Bin, P>(p, v); }
    };
};
template <typename T, typename Mapa, typename Bin> struct BarvaK {
    template <bool P> struct K {
        static void Spust(const TPlanZobrazeni& p, TVlaknoPrepoctu& v) { VypoctenaBarva<T, Mapa, Bin, P>(p, v); }
    };
};

TPlanZobrazeni::Jadro VyberJadro(std::uint32_t kod, std::int32_t maska, bool pocitat)
{
    // With a pattern, 8-bit grey codes take the byte kernel and every other code takes the 16-bit
    // one.
    if (maska != 0) return kod == kU8Sedy || kod == kS8Sedy ? &MapujSMaskou<std::uint8_t> : &MapujSMaskou<std::uint16_t>;
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy: return Vyber<TabulkaSedaK<std::uint8_t, Bajt>::K>(pocitat);
    case kU16Sedy:
    case kS16Sedy: return Vyber<TabulkaSedaK<std::uint16_t, Slovo>::K>(pocitat);
    case kU8Barva:
    case kRawNahled: return Vyber<TabulkaBarvaK<std::uint8_t, Bajt>::K>(pocitat);
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: return Vyber<TabulkaBarvaK<std::uint16_t, Slovo>::K>(pocitat);
    case kU32Sedy:
    case kS32Sedy: return Vyber<SedaK<std::uint32_t, Mapa32, Slovo32>::K>(pocitat);
    case kU32Barva: return Vyber<BarvaK<std::uint32_t, Mapa32, Slovo32>::K>(pocitat);
    case kF32Sedy: return Vyber<SedaK<float, MapaSingle, Desetinne>::K>(pocitat);
    case kF32Barva: return Vyber<BarvaK<float, MapaSingle, Desetinne>::K>(pocitat);
    case kS64Sedy: return Vyber<SedaK<std::int64_t, Mapa64, Cele64>::K>(pocitat);
    case kF64Sedy: return Vyber<SedaK<double, MapaDouble, Desetinne>::K>(pocitat);
    // Any code not listed leaves the plan without a kernel.
    default: return nullptr;
    }
}

// x = trunc((v − L) × Meritko) in single precision, for v above L.
std::int64_t Soucin(std::uint64_t v, std::uint64_t spodni, float meritko)
{
    // The difference becomes a float and is multiplied in single precision, then truncated. For
    // example, v 300, lower level 100 and scale 0.5 give x = 100.
    return static_cast<std::int64_t>(static_cast<float>(static_cast<std::int64_t>(v - spodni)) * meritko);
}

// A sample of an 8-bit colour code (or an interpolated byte): without gamma
// the byte x itself, with gamma the table at x × 255.
std::uint8_t Barva8(std::uint64_t v, std::uint64_t spodni, std::uint64_t horni, const TPlanZobrazeni& p,
                    const TTabulkaGamma* gamma, bool inverze)
{
    if (v >= horni) return p.nadHorni;
    if (v <= spodni) return p.podDolni;
    const std::int64_t x = Soucin(v, spodni, p.meritko);
    // With gamma, x × 255 is capped at the table's last index and the table's high byte is used.
    // For example, x = 10 reads entry 2550. Without gamma, x is capped at 255.
    const unsigned hodnota = gamma ? gamma->Hodnota[std::min<std::int64_t>(x * 255, 65535)] >> 8
                                   : static_cast<unsigned>(std::min<std::int64_t>(x, 255));
    return static_cast<std::uint8_t>(inverze ? 255 - hodnota : hodnota);
}

// A sample whose intermediate w is x × nasobek (8-bit grey: 255; 16-bit: 1).
std::uint8_t PresW(std::uint64_t v, const TPlanZobrazeni& p, std::int64_t nasobek)
{
    if (v >= p.horniMez) return p.nadHorni;
    if (v <= p.spodniMez) return p.podDolni;
    // For example, 8-bit grey with x = 3 reads w = 765. The cap keeps the index inside the
    // 65536-entry table.
    return p.wNaVystup[std::min<std::int64_t>(Soucin(v, p.spodniMez, p.meritko) * nasobek, 65535)];
}

} // namespace

void PripravPlan(TPlanZobrazeni& plan, std::uint32_t kod, std::int32_t tridaDat, std::int32_t maska,
                 const TNastaveniZobrazeni& nastaveni, bool pocitatVzorky)
{
    plan.kod = kod;
    plan.maska = maska;
    plan.spodniMez = nastaveni.SpodniMez;
    plan.horniMez = nastaveni.HorniMez;
    plan.meritko = MeritkoZobrazeni(nastaveni.SpodniMez, nastaveni.HorniMez, tridaDat);
    const bool inverze = nastaveni.Inverze;
    // Inversion swaps the outputs for samples past either level.
    plan.nadHorni = inverze ? 0 : 255;
    plan.podDolni = inverze ? 255 : 0;
    plan.pocitatVzorky = pocitatVzorky;
    plan.jadro = VyberJadro(kod, maska, pocitatVzorky);

    const TTabulkaGamma* gamma = nastaveni.Gamma;
    // wNaVystup and the clip outputs must be set before the sample tables below, because PresW and
    // Barva8 read them.
    for (unsigned w = 0; w < 65536; ++w) {
        const unsigned g = gamma ? gamma->Hodnota[w] : w;
        // For example, g = 0x1234 gives 0x12, or with inversion 0xEDCB gives 0xED.
        plan.wNaVystup[w] = static_cast<std::uint8_t>((inverze ? 65535 - g : g) >> 8);
    }

    plan.vystupZTabulky = false;
    // The pattern case fills only 256 byte entries and returns with vystupZTabulky false, so
    // vzorekNaPixel is not filled.
    if (maska != 0) {
        // 16-bit samples are interpolated by their high byte and compared with
        // the levels' high bytes.
        const bool slova = kod == kU16Sedy || kod == kS16Sedy;
        // For example, a 16-bit lower level of 0x1A40 becomes 0x1A, to be compared with the
        // interpolated byte.
        const std::uint64_t spodni = slova ? (plan.spodniMez >> 8) & 0xFF : plan.spodniMez;
        const std::uint64_t horni = slova ? (plan.horniMez >> 8) & 0xFF : plan.horniMez;
        for (unsigned b = 0; b < 256; ++b) plan.vzorekNaVystup[b] = Barva8(b, spodni, horni, plan, gamma, inverze);
        return;
    }
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy:
        for (unsigned v = 0; v < 256; ++v) plan.vzorekNaVystup[v] = PresW(v, plan, 255);
        break;
    case kU16Sedy:
    case kS16Sedy:
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany:
        for (unsigned v = 0; v < 65536; ++v) plan.vzorekNaVystup[v] = PresW(v, plan, 1);
        break;
    case kU8Barva:
    case kRawNahled:
        for (unsigned v = 0; v < 256; ++v)
            plan.vzorekNaVystup[v] = Barva8(v, plan.spodniMez, plan.horniMez, plan, gamma, inverze);
        break;
    // Other codes return with vystupZTabulky still false, so their per-pixel kernels count the
    // output histogram themselves.
    default: return;
    }
    plan.vystupZTabulky = true;
    if (!JeBarevnyKod(kod)) {
        // Grey codes get a whole-pixel table over every 8- or 16-bit value. Colour codes keep the
        // per-channel byte table.
        const unsigned hodnot = BajtuNaVzorek(kod) == 1 ? 256 : 65536;
        for (unsigned v = 0; v < hodnot; ++v) plan.vzorekNaPixel[v] = Sedy(plan.vzorekNaVystup[v]);
    }
}

} // namespace kveldor
