/*
 * Turns a description of decoded samples into a held image through three calls that must come in
 * order. PripravObraz checks the sizes and reserves the buffer, PrevedRoviny copies the planes
 * into it, and DokonciObraz sets sizes and status and, for float codes, measures the finite
 * extremes and rescales. Pixel work is split into sections by a RozdelovacPrace, or done in one
 * sequential pass when none is given.
 */
#include "ObrazZeVzorku.h"

#include "FitsKonverze.h"
#include "Stranky.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace kveldor {

// Bytes of one sample; 0 for a value outside the enum, which BajtuVzorku then turns into its
// overflow result.
unsigned BajtuTypu(TypVzorku typ)
{
    switch (typ) {
    case TypVzorku::U8: return 1;
    case TypVzorku::U16: return 2;
    case TypVzorku::U32:
    case TypVzorku::F32: return 4;
    case TypVzorku::F64: return 8;
    }
    return 0;
}

std::uint64_t PopisVzorku::BajtuVzorku() const
{
    const std::uint64_t pixelu = Pixelu();
    const std::uint64_t naPixel = std::uint64_t(kanalu) * BajtuTypu(typ);
    // A zero width per pixel and a product past 64 bits both give 0, which PripravObraz rejects;
    // e.g. 4000 x 3000 RGB U16 is 12,000,000 x 6 = 72,000,000 bytes.
    if (naPixel == 0 || pixelu > std::numeric_limits<std::uint64_t>::max() / naPixel) return 0;
    return pixelu * naPixel;
}

std::uint32_t PopisVzorku::Kod() const
{
    const bool barva = kanalu == 3;
    switch (typ) {
    case TypVzorku::U8: return barva ? kU8Barva : kU8Sedy;
    case TypVzorku::U16: return barva ? kU16Barva : kU16Sedy;
    case TypVzorku::U32: return barva ? kU32Barva : kU32Sedy;
    case TypVzorku::F32: return barva ? kF32Barva : kF32Sedy;
    case TypVzorku::F64: return barva ? kF32Barva : kF64Sedy;
    }
    return kNeznamy;
}

void NeuspesneNacteni(TVysledekNacteni& vysledek, std::string duvod)
{
    // Releasing the buffer drops any reservation made before the failure, so a failed load holds
    // no samples.
    vysledek.Data.Release();
    vysledek.PocetPrvku = 0;
    vysledek.Stav = kPoskozeny;
    vysledek.Chyba = std::move(duvod);
}

bool PripravObraz(TVysledekNacteni& vysledek, const PopisVzorku& popis)
{
    if (popis.sirka == 0 || popis.vyska == 0 || (popis.kanalu != 1 && popis.kanalu != 3)) {
        NeuspesneNacteni(vysledek, "empty image or unsupported channel count");
        return false;
    }
    // Sized by the held code's bytes per pixel, not the stored type, since colour doubles are held
    // as singles.
    const std::uint64_t bajtu = popis.Pixelu() * BajtuNaPixel(popis.Kod());
    // BajtuVzorku being 0 catches an overflowing stored size, and the cap at half the largest
    // size_t rejects a size before Reserve is tried.
    if (popis.BajtuVzorku() == 0 || bajtu > std::uint64_t(std::numeric_limits<std::size_t>::max() / 2) ||
        !vysledek.Data.Reserve(bajtu)) {
        NeuspesneNacteni(vysledek, "the image's " + std::to_string(popis.sirka) + " x " + std::to_string(popis.vyska) +
                                       " pixels cannot be held in memory");
        return false;
    }
    NabidniVelkeStranky(vysledek.Data.data(), bajtu);
    return true;
}

namespace {

template <typename Z, typename C>
void ProlozUsek(const std::uint8_t* roviny, C* cil, std::uint64_t pixelu, unsigned kanalu, std::uint64_t od,
                std::uint64_t po)
{
    for (unsigned k = 0; k < kanalu; ++k) {
        // Plane k starts k whole planes in, and memcpy reads each sample because the stored bytes
        // need not be aligned for Z. Pixel i of plane k lands at i * kanalu + k, e.g. the second
        // channel of pixel 5 in RGB at 16.
        const std::uint8_t* rovina = roviny + std::uint64_t(k) * pixelu * sizeof(Z);
        for (std::uint64_t i = od; i < po; ++i) {
            Z v;
            std::memcpy(&v, rovina + i * sizeof(Z), sizeof v);
            cil[i * kanalu + k] = static_cast<C>(v);
        }
    }
}

template <typename Z, typename C>
void Proloz(const std::uint8_t* roviny, void* cil, const PopisVzorku& popis, RozdelovacPrace& rozdel,
            SledovacVzorku* sledovac)
{
    // Each section interleaves its own pixel range and only then hands those pixels to the
    // sampler, so it never sees them unwritten.
    rozdel.Proved(popis.Pixelu(), [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        ProlozUsek<Z, C>(roviny, static_cast<C*>(cil), popis.Pixelu(), popis.kanalu, od, po);
        if (sledovac) sledovac->Vzorky(usek, static_cast<const std::uint8_t*>(cil), popis.Kod(), od, po);
    });
}

template <typename T>
void MerUsek(const T* vzorky, unsigned kanalu, std::uint64_t od, std::uint64_t po, Extremy& ex)
{
    for (std::uint64_t i = od; i < po; ++i)
        for (unsigned k = 0; k < kanalu; ++k) {
            const double v = static_cast<double>(vzorky[i * kanalu + k]);
            // Non-finite samples are counted, overall and for their plane, and kept out of the
            // extremes.
            if (!std::isfinite(v)) {
                ++ex.nekonecnych;
                ++ex.nekonecnychVRovine[k];
                continue;
            }
            ex.minimum = std::min(ex.minimum, v);
            ex.maximum = std::max(ex.maximum, v);
        }
}

template <typename T> Extremy Zmer(const void* data, const PopisVzorku& popis, RozdelovacPrace& rozdel)
{
    // One Extremy per section, so no two sections write the same one; they are merged once every
    // section is done.
    std::vector<Extremy> useky(rozdel.PocetUseku());
    rozdel.Proved(popis.Pixelu(), [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        MerUsek(static_cast<const T*>(data), popis.kanalu, od, po, useky[usek]);
    });
    Extremy vse;
    for (const Extremy& e : useky) vse.Pridej(e);
    return vse;
}

} // namespace

void PrevedRoviny(const std::uint8_t* roviny, TVysledekNacteni& vysledek, const PopisVzorku& popis,
                  RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    // Float codes are rescaled in DokonciObraz, which passes the sampler on, so it must not see
    // the unscaled copy made here.
    if (Popis(popis.Kod()).desetinny) sledovac = nullptr; // it sees the rescaled samples
    SekvencniRozdelovac sekvencne;
    RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
    void* cil = vysledek.Data.data();
    // A single plane is already in the held layout, grey doubles included, so one copy of the
    // stored bytes suffices.
    if (popis.kanalu == 1) {
        std::memcpy(cil, roviny, popis.BajtuVzorku());
        return;
    }
    switch (popis.typ) {
    case TypVzorku::U8: Proloz<std::uint8_t, std::uint8_t>(roviny, cil, popis, rozdel, sledovac); break;
    case TypVzorku::U16: Proloz<std::uint16_t, std::uint16_t>(roviny, cil, popis, rozdel, sledovac); break;
    case TypVzorku::U32: Proloz<std::uint32_t, std::uint32_t>(roviny, cil, popis, rozdel, sledovac); break;
    case TypVzorku::F32: Proloz<float, float>(roviny, cil, popis, rozdel, nullptr); break;
    // Colour doubles are narrowed to singles while interleaving, matching the code Kod gives them.
    case TypVzorku::F64: Proloz<double, float>(roviny, cil, popis, rozdel, nullptr); break;
    }
}

void DokonciObraz(TVysledekNacteni& vysledek, const PopisVzorku& popis, UkazatelPrubehu* ukazatel,
                  RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    const std::uint32_t kod = popis.Kod();
    vysledek.TypDat = kod;
    vysledek.TridaDat = TridaDatKodu(kod);
    vysledek.Sirka = popis.sirka;
    vysledek.Vyska = popis.vyska;
    vysledek.PocetPrvku = popis.Pixelu();
    // The held samples are already the values, so no linear scale remains to apply.
    vysledek.BZero = 0;
    vysledek.BScale = 1;
    vysledek.Hodnoty = {};
    if (Popis(kod).desetinny) {
        SekvencniRozdelovac sekvencne;
        RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
        const Extremy ex = kod == kF64Sedy ? Zmer<double>(vysledek.Data.data(), popis, rozdel)
                                           : Zmer<float>(vysledek.Data.data(), popis, rozdel);
        // When no finite extremes were measured the range passed is 0 to 0; whether any sample was
        // non-finite goes along as a flag, and the per-plane counts are stored after the rescale's
        // map.
        vysledek.Hodnoty = PreskalujNaRozsah32(vysledek.Data.data(), kod, popis.Pixelu(), ex.Prazdne() ? 0 : ex.minimum,
                                               ex.Prazdne() ? 0 : ex.maximum, ex.nekonecnych != 0, ukazatel, rozdelovac,
                                               sledovac);
        vysledek.Hodnoty.Nekonecnych = ex.nekonecnychVRovine;
    }
    vysledek.Stav = kNacteno;
}

} // namespace kveldor
