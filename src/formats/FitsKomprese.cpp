#include "FitsKomprese.h"

#include "FitsKonverze.h"
#include "ZdrojFits.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace kveldor {

namespace {

// What cfitsio is asked for, per pixel-format code: its data type, and for
// the codes that keep stored integers the scaling that turns them into our
// layout (bit 15 or 31 inverted is the stored value plus 2^15 or 2^31).
struct CfitsioTyp {
    int typ = 0;
    bool vlastniMeritko = false;
    double bzero = 0;
    bool meriExtremy = false;
};

bool VyberTyp(std::uint32_t kod, CfitsioTyp& t)
{
    switch (kod) {
    case kU8Sedy:
    case kU8Barva:
    case kS8Sedy: t = {TBYTE, true, 0, false}; return true;
    case kU16Sedy:
    case kU16Barva:
    case kS16Sedy:
    case kS16Barva: t = {TUSHORT, true, 32768.0, false}; return true;
    case kU32Sedy:
    case kU32Barva: t = {TUINT, true, 2147483648.0, false}; return true;
    case kS32Sedy: t = {TINT, true, 0, false}; return true;
    case kF32Sedy:
    case kF32Barva: t = {TFLOAT, false, 0, true}; return true;
    case kS64Sedy: t = {TLONGLONG, false, 0, true}; return true;
    case kF64Sedy: t = {TDOUBLE, false, 0, true}; return true;
    default: return false;
    }
}

template <typename T> void Prolozit(const void* rovina, void* cil, std::uint64_t od, std::uint64_t pocet, unsigned kanal)
{
    const T* z = static_cast<const T*>(rovina);
    T* c = static_cast<T*>(cil) + od * 3 + kanal;
    for (std::uint64_t i = 0; i < pocet; ++i) c[i * 3] = z[i];
}

// Puts one plane's pixels [od, od + pocet) into their place in RGB triplets.
void ProlozRovinu(unsigned bajtu, const void* rovina, void* cil, std::uint64_t od, std::uint64_t pocet, unsigned kanal)
{
    switch (bajtu) {
    case 1: Prolozit<std::uint8_t>(rovina, cil, od, pocet, kanal); break;
    case 2: Prolozit<std::uint16_t>(rovina, cil, od, pocet, kanal); break;
    default: Prolozit<std::uint32_t>(rovina, cil, od, pocet, kanal); break;
    }
}

// Samples [od, po) of whole pixels of `kanalu` interleaved channels.
template <typename T> void Zmer(const void* data, std::uint64_t od, std::uint64_t po, unsigned kanalu, Extremy& ex)
{
    const T* v = static_cast<const T*>(data);
    Extremy mistni;
    double mn = mistni.minimum, mx = mistni.maximum;
    for (std::uint64_t i = od; i < po; ++i) {
        const double d = static_cast<double>(v[i]);
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(d)) {
                ++mistni.nekonecnychVRovine[kanalu == 1 ? 0 : i % kanalu];
                continue;
            }
        }
        mn = std::min(mn, d);
        mx = std::max(mx, d);
    }
    mistni.minimum = mn;
    mistni.maximum = mx;
    for (const std::uint64_t n : mistni.nekonecnychVRovine) mistni.nekonecnych += n;
    ex.Pridej(mistni);
}

void ZmerExtremy(std::uint32_t kod, const void* data, std::uint64_t od, std::uint64_t po, Extremy& ex)
{
    const unsigned kanalu = VzorkuNaPixel(kod);
    switch (kod) {
    case kF32Sedy:
    case kF32Barva: Zmer<float>(data, od, po, kanalu, ex); break;
    case kF64Sedy: Zmer<double>(data, od, po, kanalu, ex); break;
    default: Zmer<std::int64_t>(data, od, po, kanalu, ex); break;
    }
}

// One worker's handle, opened on its first band and kept for the others.
struct Pracovnik {
    CfitsioSoubor soubor;
    std::vector<std::uint8_t> rovina; // one plane of a band, colour images only
    int stav = 0;
};

} // namespace

bool CteniKomprimovanych::Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac,
                              SledovacVzorku* sledovac)
{
    const TKnihovnaCfitsio& cf = Cfitsio();
    const std::uint32_t kod = hlavicka_.TypDat;
    CfitsioTyp typ;
    if (!VyberTyp(kod, typ)) {
        chyba_ = "pixel format " + std::to_string(kod) + " is not read from compressed images";
        return false;
    }
    const std::uint64_t sirka = hlavicka_.Naxis1, vyska = hlavicka_.Naxis2, pixelu = sirka * vyska;
    const bool barevne = JeBarevnyKod(kod);
    const unsigned bajtu = BajtuNaVzorek(kod);
    const std::uint64_t dlazdice = std::max<std::uint64_t>(1, std::min(vyskaDlazdice_, vyska));
    const std::uint64_t pasu = (vyska + dlazdice - 1) / dlazdice;

    SekvencniRozdelovac sekvencne;
    RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
    std::vector<Pracovnik> pracovnici(rozdel.PocetUseku());
    std::vector<Extremy> extremy(rozdel.PocetUseku());
    std::atomic<bool> selhalo{false};
    auto* cilBajty = static_cast<std::uint8_t*>(cil);
    float nanF = std::numeric_limits<float>::quiet_NaN();
    double nanD = std::numeric_limits<double>::quiet_NaN();
    // Undefined pixels of float images (ZBLANK, NaN tiles) stay NaN; integer
    // samples are read as stored, without a null check.
    void* nedefinovane = typ.typ == TFLOAT ? static_cast<void*>(&nanF) : typ.typ == TDOUBLE ? &nanD : nullptr;

    auto pas = [&](unsigned usek, std::uint64_t prvniPas, std::uint64_t poPas) {
        Pracovnik& p = pracovnici[usek];
        if (selhalo.load(std::memory_order_relaxed) || p.stav != 0) return;
        if (!p.soubor) {
            p.soubor = zdroj_.OtevriCfitsio(p.stav);
            int typHdu = 0;
            if (p.soubor) cf.fits_movabs_hdu(p.soubor.get(), hdu_, &typHdu, &p.stav);
            if (p.soubor && typ.vlastniMeritko) cf.fits_set_bscale(p.soubor.get(), 1.0, typ.bzero, &p.stav);
        }
        const std::uint64_t r0 = prvniPas * dlazdice, r1 = std::min(vyska, poPas * dlazdice);
        const std::uint64_t od = r0 * sirka, pocet = (r1 - r0) * sirka;
        if (barevne && p.stav == 0) p.rovina.resize(pocet * bajtu);
        for (unsigned kanal = 0; kanal < (barevne ? 3u : 1u) && p.stav == 0; ++kanal) {
            void* kam = barevne ? static_cast<void*>(p.rovina.data()) : cilBajty + od * bajtu;
            int nejakeNedefinovane = 0;
            cf.fits_read_img(p.soubor.get(), typ.typ, static_cast<LONGLONG>(kanal * pixelu + od + 1),
                          static_cast<LONGLONG>(pocet), nedefinovane, kam, &nejakeNedefinovane, &p.stav);
            if (barevne && p.stav == 0) ProlozRovinu(bajtu, p.rovina.data(), cil, od, pocet, kanal);
        }
        if (p.stav != 0) {
            selhalo = true;
            return;
        }
        if (typ.meriExtremy) ZmerExtremy(kod, cil, od * (barevne ? 3 : 1), (od + pocet) * (barevne ? 3 : 1), extremy[usek]);
        if (sledovac) sledovac->Vzorky(usek, cilBajty, kod, od, od + pocet);
    };

    PrubehKonverze prubeh(ukazatel);
    for (int ctvrtina = 0; ctvrtina < 4 && !selhalo; ++ctvrtina) {
        const std::uint64_t od = pasu * ctvrtina / 4, po = pasu * (ctvrtina + 1) / 4;
        rozdel.Proved(po - od, [&](unsigned usek, std::uint64_t a, std::uint64_t b) { pas(usek, od + a, od + b); });
        prubeh.Ctvrtina((ctvrtina + 1) * 25);
    }
    for (const Pracovnik& p : pracovnici)
        if (p.stav != 0) {
            chyba_ = TextCfitsio(p.stav);
            return false;
        }
    if (typ.meriExtremy) hlavicka_.PrevezmiExtremy(extremy);
    return true;
}

} // namespace kveldor
