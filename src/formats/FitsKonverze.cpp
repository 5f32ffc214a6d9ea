/*
 * Picks and runs the kernels that turn stored big-endian FITS samples into the in-memory layout of
 * a pixel-format code. VyberKonverzi chooses one kernel per image from the code, BITPIX and
 * scaling. The caller then runs that kernel over slices of pixel indices, each slice filling its
 * own Extremy, which Pridej merges. Grey images whose stored and output samples are the same size
 * convert in the buffer the stored bytes were read into; colour images are interleaved from
 * separate planes.
 */
#include "FitsKonverze.h"

#include "PoradiBajtu.h"
#include "definice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kveldor {

// Merging keeps the widest range; an empty slice, with minimum +inf and maximum -inf, changes
// nothing.
void Extremy::Pridej(const Extremy& jine)
{
    minimum = std::min(minimum, jine.minimum);
    maximum = std::max(maximum, jine.maximum);
    nekonecnych += jine.nekonecnych;
    for (std::size_t k = 0; k < nekonecnychVRovine.size(); ++k) nekonecnychVRovine[k] += jine.nekonecnychVRovine[k];
}

namespace {

// The copy reads the sample at any byte offset, whatever its alignment.
template <typename T> T CtiBigEndian(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return ProhodBajty(v);
}

// Operations from a stored value to a value in memory.
struct Beze {
    template <typename T> T operator()(T v, const KonverzniUloha&) const { return v; }
};
struct InvertujHorniBit {
    template <typename T> T operator()(T v, const KonverzniUloha&) const
    {
        // Flips the top bit: a stored 16-bit -32768 (0x8000) becomes 0, and 0 becomes 32768.
        return static_cast<T>(v ^ (T(1) << (sizeof(T) * 8 - 1)));
    }
};
struct NaSingle {
    template <typename T> float operator()(T v, const KonverzniUloha& u) const
    {
        // The result is computed in double and only then narrowed to float.
        return static_cast<float>(u.bzero + u.bscale * static_cast<double>(v));
    }
};
struct NaDouble {
    template <typename T> double operator()(T v, const KonverzniUloha& u) const
    {
        return u.bzero + u.bscale * static_cast<double>(v);
    }
};
struct NaInt64 {
    template <typename T> std::int64_t operator()(T v, const KonverzniUloha& u) const
    {
        // Clamped: a BZERO of 2^63 must not make the conversion undefined.
        const double x = u.bzero + u.bscale * static_cast<double>(v);
        // The negated test also sends a NaN result to the smallest value; the bounds are ±2^63.
        if (!(x > -9223372036854775808.0)) return std::numeric_limits<std::int64_t>::min();
        if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(x);
    }
};

// Non-finite values arise only for float outputs; they are counted for their plane and kept out of
// the range.
template <typename Vystup> void Zapocti(Vystup v, int rovina, Extremy& ex)
{
    const double d = static_cast<double>(v);
    if constexpr (std::is_floating_point_v<Vystup>) {
        if (!std::isfinite(d)) {
            ++ex.nekonecnych;
            ++ex.nekonecnychVRovine[rovina];
            return;
        }
    }
    ex.minimum = std::min(ex.minimum, d);
    ex.maximum = std::max(ex.maximum, d);
}

// Plane p of the stored data starts p * pixelu samples in, and the output interleaves the planes.
// Example: in a colour image, pixel 5 of plane 1 is read from sample pixelu + 5 and written to
// index 16. Extremes are gathered locally and merged once per slice.
template <typename Ulozeny, typename Vystup, int Rovin, typename Operace, bool MerExtremy>
void Jadro(const KonverzniUloha& u, std::uint64_t od, std::uint64_t po, Extremy& ex)
{
    const Operace op;
    Vystup* cil = static_cast<Vystup*>(u.cil);
    Extremy mistni;
    for (int rovina = 0; rovina < Rovin; ++rovina) {
        const std::uint8_t* zdroj = u.zdroj + rovina * u.pixelu * sizeof(Ulozeny);
        for (std::uint64_t i = od; i < po; ++i) {
            const Vystup v = op(CtiBigEndian<Ulozeny>(zdroj + i * sizeof(Ulozeny)), u);
            cil[i * Rovin + rovina] = v;
            if constexpr (MerExtremy) Zapocti(v, rovina, mistni);
        }
    }
    if constexpr (MerExtremy) ex.Pridej(mistni);
}

// Same-size single-plane conversion: the stored bytes become the samples.
// Source and destination are one block, so the kernels work on one pointer
// (a loop over two pointers that might overlap is not vectorised).
template <typename U, U Xor> void ProhodNaMiste(const KonverzniUloha& u, std::uint64_t od, std::uint64_t po, Extremy&)
{
    U* p = static_cast<U*>(u.cil);
    // Each sample is swapped and then XORed: Xor is the sign bit for codes held unsigned, and 0
    // otherwise.
    for (std::uint64_t i = od; i < po; ++i) p[i] = static_cast<U>(ProhodBajty(p[i]) ^ Xor);
}

template <typename U, U Xor> VolbaKonverze NaMiste() { return {&ProhodNaMiste<U, Xor>, true, false}; }

// Stored singles without scaling: swapped in place, extremes of the finite
// values and a count of the others, in a form the compiler vectorises.
void SingleNaMiste(const KonverzniUloha& u, std::uint64_t od, std::uint64_t po, Extremy& ex)
{
    std::uint32_t* p = static_cast<std::uint32_t*>(u.cil);
    float mn = std::numeric_limits<float>::infinity(), mx = -std::numeric_limits<float>::infinity();
    std::uint64_t nekonecnych = 0;
    for (std::uint64_t i = od; i < po; ++i) {
        const std::uint32_t bity = ProhodBajty(p[i]);
        p[i] = bity;
        const float v = std::bit_cast<float>(bity);
        // A sample whose exponent bits are all set is an infinity or NaN.
        const bool konecne = (bity & 0x7F800000u) != 0x7F800000u;
        nekonecnych += !konecne;
        mn = konecne && v < mn ? v : mn;
        mx = konecne && v > mx ? v : mx;
    }
    Extremy mistni;
    // With no finite value, mn stays above mx, so the slice is left empty and does not widen the
    // range.
    if (mn <= mx) {
        mistni.minimum = mn;
        mistni.maximum = mx;
    }
    // One plane only, so every non-finite sample counts for plane 0.
    mistni.nekonecnych = mistni.nekonecnychVRovine[0] = nekonecnych;
    ex.Pridej(mistni);
}

template <typename Ulozeny, typename Vystup, typename Operace>
VolbaKonverze Meri(bool barevne)
{
    // Only a grey image whose stored and output samples are the same size may convert in place,
    // because each output then overwrites exactly its own stored sample.
    const bool naMiste = !barevne && sizeof(Ulozeny) == sizeof(Vystup);
    return {barevne ? &Jadro<Ulozeny, Vystup, 3, Operace, true> : &Jadro<Ulozeny, Vystup, 1, Operace, true>, naMiste,
            true};
}

// Maps BITPIX to the stored sample type; any other BITPIX gives an empty choice with no kernel.
template <typename Vystup, typename Operace> VolbaKonverze ZeVsechBitpix(int bitpix, bool barevne)
{
    switch (bitpix) {
    case 8: return Meri<std::uint8_t, Vystup, Operace>(barevne);
    case 16: return Meri<std::int16_t, Vystup, Operace>(barevne);
    case 32: return Meri<std::int32_t, Vystup, Operace>(barevne);
    case 64: return Meri<std::int64_t, Vystup, Operace>(barevne);
    case -32: return Meri<float, Vystup, Operace>(barevne);
    case -64: return Meri<double, Vystup, Operace>(barevne);
    default: return {};
    }
}

} // namespace

VolbaKonverze VyberKonverzi(std::uint32_t kod, int bitpix, double bzero, double bscale)
{
    // Identity scaling lets the float and 64-bit codes skip the multiply.
    const bool identita = bzero == 0 && bscale == 1;
    switch (kod) {
    case kU8Sedy:
    // No kernel, in place: the stored bytes already are the samples.
    case kS8Sedy: return {nullptr, true, false}; // the bytes are the samples
    case kU8Barva: return {&Jadro<std::uint8_t, std::uint8_t, 3, Beze, false>, false, false};
    case kU16Sedy:
    case kS16Sedy: return NaMiste<std::uint16_t, 0x8000>();
    case kU16Barva:
    case kS16Barva: return {&Jadro<std::uint16_t, std::uint16_t, 3, InvertujHorniBit, false>, false, false};
    case kU32Sedy: return NaMiste<std::uint32_t, 0x80000000u>();
    case kS32Sedy: return NaMiste<std::uint32_t, 0>();
    case kU32Barva: return {&Jadro<std::uint32_t, std::uint32_t, 3, InvertujHorniBit, false>, false, false};
    case kF32Sedy:
    case kF32Barva: {
        const bool barevne = kod == kF32Barva;
        if (bitpix == -32 && identita) return barevne ? Meri<float, float, Beze>(true) : VolbaKonverze{&SingleNaMiste, true, true};
        // Stored 64-bit values, integer or double, are not read into a single-precision code.
        if (bitpix == 64 || bitpix == -64) return {};
        return ZeVsechBitpix<float, NaSingle>(bitpix, barevne);
    }
    case kS64Sedy:
        if (bitpix == 64 && identita) return Meri<std::int64_t, std::int64_t, Beze>(false);
        // A float BITPIX is refused for the 64-bit integer code.
        if (bitpix < 0) return {};
        return ZeVsechBitpix<std::int64_t, NaInt64>(bitpix, false);
    case kF64Sedy:
        if (bitpix == -64 && identita) return Meri<double, double, Beze>(false);
        // The double code is read only from 64-bit stored samples.
        if (bitpix != 64 && bitpix != -64) return {};
        return ZeVsechBitpix<double, NaDouble>(bitpix, false);
    default: return {};
    }
}

// Reports, with its XOR, each integer code whose kernel is only a byte swap plus that XOR. Returns
// false when BITPIX differs from the code's sample size, and always for the float and 64-bit
// codes.
bool JenProhozeni(std::uint32_t kod, int bitpix, std::uint32_t& xorBitu)
{
    // The kernels VyberKonverzi gives these codes.
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy:
    case kU8Barva: xorBitu = 0; return bitpix == 8;
    case kU16Sedy:
    case kS16Sedy:
    case kU16Barva:
    case kS16Barva: xorBitu = 0x8000; return bitpix == 16;
    case kU32Sedy:
    case kU32Barva: xorBitu = 0x80000000u; return bitpix == 32;
    case kS32Sedy: xorBitu = 0; return bitpix == 32;
    default: return false;
    }
}

} // namespace kveldor
