#include "FitsKomprese.h"

#include "FitsKonverze.h"
#include "RiceDlazdice.h"
#include "ZdrojFits.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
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

constexpr std::uint64_t kOknoHeapu = 1u << 20;

// One worker's handle, opened on its first band and kept for the others.
struct Pracovnik {
    CfitsioSoubor soubor;
    std::vector<std::uint8_t> rovina;       // one plane of a band, colour images only
    // Stored Rice tiles, `vOkne` bytes from `okno` in the file; never
    // cleared, only overwritten.
    std::unique_ptr<std::uint8_t[]> komprimovane;
    std::uint64_t kapacita = 0, okno = 0, vOkne = 0;
    int stav = 0;
    std::string chyba;
};

// RICE_1 tiles of whole rows of a grey integer image are decoded by our own
// decoder straight into the image, in the layout of its code: cfitsio only
// tells where each tile lies in the heap.
struct PlanRice {
    unsigned bajtuPixelu = 0, blok = 32;
    std::uint32_t maska = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> dlazdice; // where in the file, how many bytes
};

// The width and sign-bit mask of the codes the decoder writes: the stored
// integers as they are, or with the sign bit inverted where cfitsio would be
// asked to add 2^15 or 2^31.
bool SirkaRice(std::uint32_t kod, unsigned& bajtu, std::uint32_t& maska)
{
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy: bajtu = 1, maska = 0; return true;
    case kU16Sedy:
    case kS16Sedy: bajtu = 2, maska = 0x8000; return true;
    case kU32Sedy: bajtu = 4, maska = 0x80000000u; return true;
    case kS32Sedy: bajtu = 4, maska = 0; return true;
    default: return false;
    }
}

// True when every tile can go through the decoder: RICE_1, tiles of whole
// rows, BYTEPIX equal to the code's width, every tile in COMPRESSED_DATA
// (no tiles stored otherwise, no per-tile scaling or blank columns) and
// within the file.
bool PripravRice(fitsfile* f, std::uint32_t kod, std::uint64_t sirka, std::uint64_t dlazdic,
                 std::uint64_t velikostSouboru, PlanRice& plan)
{
    const TKnihovnaCfitsio& cf = Cfitsio();
    if (!SirkaRice(kod, plan.bajtuPixelu, plan.maska)) return false;
    int stav = 0;
    char typ[FLEN_VALUE] = {};
    cf.fits_read_key(f, TSTRING, "ZCMPTYPE", typ, nullptr, &stav);
    LONGLONG sirkaDlazdice = static_cast<LONGLONG>(sirka);
    int bezKlice = 0;
    cf.fits_read_key(f, TLONGLONG, "ZTILE1", &sirkaDlazdice, nullptr, &bezKlice);
    if (stav != 0 || (std::strcmp(typ, "RICE_1") != 0 && std::strcmp(typ, "RICE_ONE") != 0) ||
        sirkaDlazdice != static_cast<LONGLONG>(sirka))
        return false;
    for (int i = 1;; ++i) {
        char nazev[FLEN_VALUE] = {};
        long hodnota = 0;
        cf.fits_read_key(f, TSTRING, ("ZNAME" + std::to_string(i)).c_str(), nazev, nullptr, &stav);
        cf.fits_read_key(f, TLONG, ("ZVAL" + std::to_string(i)).c_str(), &hodnota, nullptr, &stav);
        if (stav != 0) break;
        if (std::strcmp(nazev, "BLOCKSIZE") == 0) plan.blok = static_cast<unsigned>(std::clamp(hodnota, 0L, 1L << 16));
        if (std::strcmp(nazev, "BYTEPIX") == 0 && hodnota != static_cast<long>(plan.bajtuPixelu)) return false;
    }
    stav = 0;
    for (const char* jina : {"UNCOMPRESSED_DATA", "GZIP_COMPRESSED_DATA", "ZSCALE", "ZZERO", "ZBLANK"}) {
        int sloupec = 0, nenalezen = 0;
        char jmeno[FLEN_VALUE] = {};
        std::strcpy(jmeno, jina);
        if (cf.fits_get_colnum(f, CASEINSEN, jmeno, &sloupec, &nenalezen) == 0) return false;
    }
    char jmeno[] = "COMPRESSED_DATA";
    int sloupec = 0, typSloupce = 0;
    LONGLONG opakovani = 0, sirkaSloupce = 0, zacatek = 0, data = 0, konec = 0, radek = 0, heap = 0;
    cf.fits_get_colnum(f, CASEINSEN, jmeno, &sloupec, &stav);
    cf.fits_get_coltypell(f, sloupec, &typSloupce, &opakovani, &sirkaSloupce, &stav);
    cf.fits_get_hduaddrll(f, &zacatek, &data, &konec, &stav);
    cf.fits_read_key(f, TLONGLONG, "NAXIS1", &radek, nullptr, &stav);
    cf.fits_read_key(f, TLONGLONG, "NAXIS2", &heap, nullptr, &stav);
    // The heap follows the table's rows; a header that claims more rows
    // than 64 bits can count is no image.
    if (__builtin_mul_overflow(heap, radek, &heap)) return false;
    int bezTheap = 0;
    cf.fits_read_key(f, TLONGLONG, "THEAP", &heap, nullptr, &bezTheap);
    if (stav != 0 || typSloupce != -TBYTE || heap < 0) return false;
    plan.dlazdice.resize(dlazdic);
    for (std::uint64_t t = 0; t < dlazdic; ++t) {
        LONGLONG delka = 0, posun = 0;
        cf.fits_read_descriptll(f, sloupec, static_cast<LONGLONG>(t + 1), &delka, &posun, &stav);
        std::uint64_t kde = 0;
        const bool mimo =
            __builtin_add_overflow(static_cast<std::uint64_t>(data), static_cast<std::uint64_t>(heap), &kde) ||
            __builtin_add_overflow(kde, static_cast<std::uint64_t>(posun), &kde);
        if (stav != 0 || mimo || delka <= 0 || posun < 0 || kde > velikostSouboru ||
            static_cast<std::uint64_t>(delka) > velikostSouboru - kde)
            return false;
        plan.dlazdice[t] = {kde, static_cast<std::uint64_t>(delka)};
    }
    return true;
}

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

    PlanRice rice;
    bool ricem = false;
    {
        int stav = 0, typHdu = 0;
        const CfitsioSoubor f = zdroj_.OtevriCfitsio(stav);
        if (f && cf.fits_movabs_hdu(f.get(), hdu_, &typHdu, &stav) == 0)
            ricem = PripravRice(f.get(), kod, sirka, pasu, zdroj_.Velikost(), rice);
    }
    // Bands of tiles of whole rows, straight into the image. The stored
    // tiles are read a window of the heap at a time into a buffer that
    // stays in the cache.
    auto ctiRice = [&](Pracovnik& p, std::uint64_t prvniPas, std::uint64_t poPas) {
        for (std::uint64_t t = prvniPas; t < poPas; ++t) {
            const auto [kde, delka] = rice.dlazdice[t];
            if (kde < p.okno || kde + delka > p.okno + p.vOkne) {
                p.vOkne = std::min(std::max<std::uint64_t>(delka, kOknoHeapu), zdroj_.Velikost() - kde);
                p.okno = kde;
                if (p.kapacita < p.vOkne) {
                    p.komprimovane = std::make_unique_for_overwrite<std::uint8_t[]>(p.vOkne);
                    p.kapacita = p.vOkne;
                }
                if (!zdroj_.Cti(kde, p.komprimovane.get(), p.vOkne)) p.vOkne = 0;
            }
            const std::uint64_t r0 = t * dlazdice, r1 = std::min(vyska, r0 + dlazdice);
            if (p.vOkne == 0 || !RozbalRice(p.komprimovane.get() + (kde - p.okno), delka, rice.bajtuPixelu,
                                            rice.blok, cilBajty + r0 * sirka * bajtu, (r1 - r0) * sirka, rice.maska)) {
                p.chyba = "RICE_1: tile " + std::to_string(t + 1) + " is damaged";
                return false;
            }
        }
        return true;
    };
    auto ctiCfitsio = [&](Pracovnik& p, std::uint64_t od, std::uint64_t pocet) {
        if (!p.soubor) {
            p.soubor = zdroj_.OtevriCfitsio(p.stav);
            int typHdu = 0;
            if (p.soubor) cf.fits_movabs_hdu(p.soubor.get(), hdu_, &typHdu, &p.stav);
            if (p.soubor && typ.vlastniMeritko) cf.fits_set_bscale(p.soubor.get(), 1.0, typ.bzero, &p.stav);
        }
        if (barevne && p.stav == 0) p.rovina.resize(pocet * bajtu);
        for (unsigned kanal = 0; kanal < (barevne ? 3u : 1u) && p.stav == 0; ++kanal) {
            void* kam = barevne ? static_cast<void*>(p.rovina.data()) : cilBajty + od * bajtu;
            int nejakeNedefinovane = 0;
            cf.fits_read_img(p.soubor.get(), typ.typ, static_cast<LONGLONG>(kanal * pixelu + od + 1),
                             static_cast<LONGLONG>(pocet), nedefinovane, kam, &nejakeNedefinovane, &p.stav);
            if (barevne && p.stav == 0) ProlozRovinu(bajtu, p.rovina.data(), cil, od, pocet, kanal);
        }
        if (p.stav != 0) p.chyba = TextCfitsio(p.stav);
        return p.stav == 0;
    };

    auto pas = [&](unsigned usek, std::uint64_t prvniPas, std::uint64_t poPas) {
        Pracovnik& p = pracovnici[usek];
        if (selhalo.load(std::memory_order_relaxed) || !p.chyba.empty()) return;
        const std::uint64_t r0 = prvniPas * dlazdice, r1 = std::min(vyska, poPas * dlazdice);
        const std::uint64_t od = r0 * sirka, pocet = (r1 - r0) * sirka;
        if (ricem ? !ctiRice(p, prvniPas, poPas) : !ctiCfitsio(p, od, pocet)) {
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
        if (!p.chyba.empty()) {
            chyba_ = p.chyba;
            return false;
        }
    if (typ.meriExtremy) hlavicka_.PrevezmiExtremy(extremy);
    return true;
}

} // namespace kveldor
