// The viewer's FITS load: header, size checks, data, rescale, header table.
#include "FitsReader.h"
#include "FitsObraz.h"
#include "FitsRozsireni.h"
#include "FitsProudGzip.h"
#include "pripony.h"
#include "ZdrojFits.h"
#include "Stranky.h"
#include "runlog.h"

#include <cmath>
#include <exception>
#include <limits>

namespace kveldor {

namespace {

constexpr double kRozsah32 = 4294967296.0;

struct Preskalovani {
    double posun = 0;
    double faktor = 1;
    double nejnizsi = 0; // what NaN and infinite samples become
};

// `mista`: where the non-finite samples were, or null when none are expected.
template <typename T>
void PreskalujUsek(T* vzorky, std::uint64_t od, std::uint64_t po, const Preskalovani& p, TMistaNekonecnych* mista)
{
    for (std::uint64_t i = od; i < po; ++i) {
        const double v = static_cast<double>(vzorky[i]);
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isfinite(v)) {
                vzorky[i] = static_cast<T>((v + p.posun) * p.faktor);
                continue;
            }
            if (mista) mista->Pridej(i, *DruhNekonecna(v));
            vzorky[i] = static_cast<T>(p.nejnizsi);
        } else {
            vzorky[i] = static_cast<T>(std::llround((v + p.posun) * p.faktor));
        }
    }
}

// Slices are whole pixels, so that the observer sees pixels. Returns where
// the non-finite samples were when `maNekonecne`.
template <typename T>
std::shared_ptr<const TMistaNekonecnych> PreskalujVse(T* vzorky, std::uint32_t kod, std::uint64_t pixelu,
                                                      const Preskalovani& p, bool maNekonecne,
                                                      UkazatelPrubehu* ukazatel, RozdelovacPrace& rozdel,
                                                      SledovacVzorku* sledovac)
{
    const std::uint64_t naPixel = VzorkuNaPixel(kod);
    std::vector<TMistaNekonecnych> mistaUseku(maNekonecne ? rozdel.PocetUseku() : 0);
    for (int ctvrtina = 0; ctvrtina < 4; ++ctvrtina) {
        const std::uint64_t od = pixelu * ctvrtina / 4, po = pixelu * (ctvrtina + 1) / 4;
        rozdel.Proved(po - od, [&](unsigned usek, std::uint64_t a, std::uint64_t b) {
            PreskalujUsek(vzorky, (od + a) * naPixel, (od + b) * naPixel, p,
                          maNekonecne ? &mistaUseku[usek] : nullptr);
            if (sledovac) sledovac->Vzorky(usek, reinterpret_cast<const std::uint8_t*>(vzorky), kod, od + a, od + b);
        });
        if (ukazatel) {
            ukazatel->NastavPozici(50 + 50 * (ctvrtina + 1) / 4);
            ukazatel->ZpracujZpravy();
        }
    }
    if (!maNekonecne) return nullptr;
    auto mista = std::make_shared<TMistaNekonecnych>();
    mista->Spoj(mistaUseku);
    return mista;
}

bool Preskalovany(std::uint32_t kod) { return kod == kF32Sedy || kod == kF32Barva || kod == kS64Sedy || kod == kF64Sedy; }

} // namespace

HodnotySouboru PreskalujNaRozsah32(void* data, std::uint32_t kod, std::uint64_t pixelu, double minimum,
                                   double maximum, bool maNekonecne, UkazatelPrubehu* ukazatel,
                                   RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    const bool single = kod == kF32Sedy || kod == kF32Barva;
    Preskalovani p;
    double mx = maximum;
    if (single) {
        // Single precision, as the samples themselves are held.
        const float mn = static_cast<float>(minimum);
        const float posun = mn < 0 ? -mn : 0.0f;
        p.posun = posun;
        const float soucet = static_cast<float>(maximum) + posun;
        // A range wider than single precision holds is measured in double.
        mx = std::isfinite(soucet) ? static_cast<double>(soucet) : maximum + p.posun;
    } else {
        p.posun = minimum < 0 ? -minimum : 0.0;
        mx = maximum + p.posun;
    }
    if (mx > kRozsah32)
        p.faktor = kRozsah32 / mx; // an integer factor would be 0 and blank the image
    else if (mx > 0)
        p.faktor = std::floor(kRozsah32 / mx);
    p.nejnizsi = (minimum + p.posun) * p.faktor;
    HodnotySouboru zpet;
    zpet.A = 1 / p.faktor;
    zpet.B = 0.0 - p.posun; // no "-0" for an image that did not move
    if (p.posun == 0 && p.faktor == 1 && !maNekonecne) return zpet;

    SekvencniRozdelovac sekvencne;
    RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
    if (kod == kF64Sedy && (std::isinf(mx) || std::isinf(p.faktor))) {
        // Doubles whose range is wider than double holds would all become 0,
        // those whose range lies below 2^32 / DBL_MAX need a factor beyond
        // double (infinite or NaN samples): they are first scaled by an exact
        // power of two, halved or lifted.
        const double zdvih = std::isinf(mx) ? 0.5 : 0x1p600;
        const Preskalovani predem{0, zdvih, minimum * zdvih};
        auto mista = PreskalujVse(static_cast<double*>(data), kod, pixelu, predem, maNekonecne, nullptr, rozdel,
                                  nullptr);
        zpet = PreskalujNaRozsah32(data, kod, pixelu, minimum * zdvih, maximum * zdvih, false, ukazatel, rozdelovac,
                                   sledovac);
        // The power of two is undone exactly.
        zpet.A /= zdvih;
        zpet.B /= zdvih;
        zpet.Mista = std::move(mista);
        return zpet;
    }

    if (ukazatel) ukazatel->Zobraz();
    switch (kod) {
    case kF32Sedy:
    case kF32Barva:
        zpet.Mista = PreskalujVse(static_cast<float*>(data), kod, pixelu, p, maNekonecne, ukazatel, rozdel, sledovac);
        break;
    case kF64Sedy:
        zpet.Mista = PreskalujVse(static_cast<double*>(data), kod, pixelu, p, maNekonecne, ukazatel, rozdel, sledovac);
        break;
    case kS64Sedy:
        PreskalujVse(static_cast<std::int64_t*>(data), kod, pixelu, p, false, ukazatel, rozdel, sledovac);
        break;
    default: break;
    }
    return zpet;
}

namespace {

void Selhani(TVysledekNacteni& vysledek, std::uint8_t stav)
{
    vysledek.Data.Release();
    vysledek.PocetPrvku = 0;
    vysledek.Stav = stav;
}

// The map from the samples as they are held to the file's values, for the
// codes that are not rescaled.
HodnotySouboru HodnotyUlozenych(std::uint32_t kod, double bzero)
{
    HodnotySouboru h;
    switch (kod) {
    case kS8Sedy: h.B = -128; break;
    case kU16Sedy:
    case kU16Barva:
    case kS16Sedy:
    case kS16Barva: h.B = bzero - 32768; break; // held with the sign bit inverted
    default: break;
    }
    return h;
}

} // namespace

bool NactiFitsObraz(TVysledekNacteni& vysledek, TFitsReader& ctecka, CteniVzorku& cteni, UkazatelPrubehu* ukazatel,
                    RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    vysledek.BZero = ctecka.BZero;
    vysledek.BScale = ctecka.BScale;
    vysledek.TypDat = ctecka.TypDat;
    // Everything is checked before anything is allocated: a damaged
    // header announcing gigabytes must cost nothing.
    const std::uint64_t vPameti = ctecka.BajtuVPameti();
    if (vPameti == 0 || ctecka.Naxis1 > std::numeric_limits<std::uint32_t>::max() ||
        ctecka.Naxis2 > std::numeric_limits<std::uint32_t>::max() || !cteni.Ulozeno()) {
        Selhani(vysledek, kPoskozeny);
        return false;
    }
    vysledek.PocetPrvku = ctecka.Naxis1 * ctecka.Naxis2;
    vysledek.TridaDat = TridaDatKodu(ctecka.TypDat);
    const std::uint32_t kod = ctecka.TypDat;
    if (!vysledek.Data.Reserve(vPameti)) {
        Selhani(vysledek, kPoskozeny);
        return false;
    }
    NabidniVelkeStranky(vysledek.Data.data(), vPameti);
    // The observer sees the samples of the last pass that writes them.
    if (!cteni.Cti(vysledek.Data.data(), ukazatel, rozdelovac, Preskalovany(kod) ? nullptr : sledovac)) {
        Selhani(vysledek, kPoskozeny);
        return false;
    }
    vysledek.Hodnoty = Preskalovany(kod) ? PreskalujNaRozsah32(vysledek.Data.data(), kod, vysledek.PocetPrvku,
                                                             ctecka.Minimum, ctecka.Maximum,
                                                             ctecka.NekonecnychVzorku != 0, ukazatel, rozdelovac,
                                                             sledovac)
                                         : HodnotyUlozenych(kod, ctecka.BZero);
    vysledek.Hodnoty.Nekonecnych = ctecka.NekonecnychVKanalu;
    vysledek.Sirka = static_cast<std::uint32_t>(ctecka.Naxis1);
    vysledek.Vyska = static_cast<std::uint32_t>(ctecka.Naxis2);
    vysledek.Stav = kNacteno;
    return true;
}

bool CteniPrimarnichDat::Ulozeno() const
{
    const std::uint64_t ohlaseno = ctecka_.OhlasenychBajtu();
    const std::uint64_t velikost = ctecka_.VelikostSouboru();
    const std::uint64_t poPosunu = velikost - std::min<std::uint64_t>(velikost, ctecka_.PosunDat);
    return ohlaseno != 0 && ohlaseno <= poPosunu;
}

bool CteniPrimarnichDat::Cti(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac,
                             SledovacVzorku* sledovac)
{
    return ctecka_.CtiData(cil, ukazatel, rozdelovac, sledovac) != 0;
}

namespace {

// The file itself, or the whole inflated copy of a .gz.
void NactiZeZdroje(TVysledekNacteni& vysledek, const std::string& jmenoSouboru, UkazatelPrubehu* ukazatel,
                   TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    const ZdrojFits zdroj(jmenoSouboru);
    vysledek.Puvod.gzip = zdroj.Gzip();
    const auto ctecka = zdroj.Ctecka();
    if (ctecka->CtiHlavicku()) {
        CteniPrimarnichDat cteni(*ctecka);
        if (NactiFitsObraz(vysledek, *ctecka, cteni, ukazatel, rozdelovac, sledovac) && tabulka)
            tabulka->assign(ctecka->Hlavicka.begin(), ctecka->Hlavicka.end());
    } else if (ctecka->Naxis != 0 ||
               !NactiFitsZRozsireni(vysledek, zdroj, ctecka->Hlavicka, ukazatel, tabulka, rozdelovac, sledovac)) {
        // No image anywhere: the primary header's own verdict.
        Selhani(vysledek, ctecka->Extend ? kRozsirenaData : kPoskozeny);
    }
}

} // namespace

void NactiFits(TVysledekNacteni& vysledek, const std::string& jmenoSouboru, UkazatelPrubehu* ukazatel,
               TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    ZapisDoLogu("Načítám surová data FITu");
    const Stopky stopky;
    vysledek.Puvod = {};
    vysledek.Hodnoty = {};
    try {
        // A primary image of a .gz is inflated straight into its buffer.
        if (!JeFitsGz(jmenoSouboru) ||
            !NactiFitsGzProudem(vysledek, jmenoSouboru, ukazatel, tabulka, rozdelovac, sledovac))
            NactiZeZdroje(vysledek, jmenoSouboru, ukazatel, tabulka, rozdelovac, sledovac);
    } catch (const std::exception& chyba) {
        vysledek.Chyba = chyba.what();
        Selhani(vysledek, kPoskozeny);
        return;
    }
    if (vysledek.Stav == kNacteno) ZapisDoLoguF("Načtení surových dat FITu trvalo %.3f ms", stopky.Ms());
}

} // namespace kveldor
