#include "DataNahledu.h"

#include "PrumerBloku.h"

#include "formats/CteniSouboru.h"
#include "formats/FitsKonverze.h"
#include "formats/FitsReader.h"
#include "formats/FitsRozsireni.h"
#include "formats/NacteniSouboru.h"
#include "formats/ZdrojFits.h"
#include "formats/NactiRaw.h"
#include "formats/SER_format.h"
#include "formats/definice.h"
#include "formats/jpeg.h"
#include "formats/pripony.h"
#include "formats/runlog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kveldor {

namespace {

constexpr double kNejvyssi32 = 4294967295.0;

// Integer samples: bytes × 256, words as they are, 32-bit values' upper half
// (the value is lifted by 8 bits, then dropped by Posun).
template <typename T, unsigned Posun> void Presun(const std::uint8_t* zdroj, std::vector<std::uint16_t>& cil)
{
    for (std::size_t i = 0; i < cil.size(); ++i) {
        T v;
        std::memcpy(&v, zdroj + i * sizeof(T), sizeof v);
        cil[i] = static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) << 8 >> Posun);
    }
}

// Floats and 64-bit samples: onto the 32-bit scale by the reader's own rules
// over the samples taken (non-finite ones become the lowest value, a range
// of 0 gives 0), clamped, then the upper 16 bits.
template <typename T> void Normalizuj(std::uint32_t kod, std::uint8_t* data, std::vector<std::uint16_t>& cil)
{
    T* vzorky = reinterpret_cast<T*>(data);
    Extremy extremy;
    for (std::size_t i = 0; i < cil.size(); ++i) {
        const double v = static_cast<double>(vzorky[i]);
        if (!std::isfinite(v)) {
            ++extremy.nekonecnych;
            continue;
        }
        extremy.minimum = std::min(extremy.minimum, v);
        extremy.maximum = std::max(extremy.maximum, v);
    }
    const bool prazdne = extremy.Prazdne();
    const std::uint64_t pixelu = cil.size() / VzorkuNaPixel(kod);
    PreskalujNaRozsah32(data, kod, pixelu, prazdne ? 0 : extremy.minimum, prazdne ? 0 : extremy.maximum,
                        extremy.nekonecnych != 0, nullptr, nullptr);
    for (std::size_t i = 0; i < cil.size(); ++i) {
        double v = static_cast<double>(vzorky[i]);
        v = std::isfinite(v) ? std::clamp(v, 0.0, kNejvyssi32) : 0.0;
        cil[i] = static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) >> 16);
    }
}

// Converts the gathered pixels of one code to thumbnail samples; false for
// the codes without a conversion.
bool PrevedNa16(std::uint32_t kod, std::vector<std::uint8_t>& sebrane, std::vector<std::uint16_t>& cil)
{
    const std::uint8_t* data = sebrane.data();
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy:
    case kU8Barva:
    case kRawNahled: Presun<std::uint8_t, 0>(data, cil); return true;
    case kU16Sedy:
    case kS16Sedy:
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: Presun<std::uint16_t, 8>(data, cil); return true;
    case kU32Sedy:
    case kS32Sedy:
    case kU32Barva: Presun<std::uint32_t, 24>(data, cil); return true;
    case kF32Sedy:
    case kF32Barva: Normalizuj<float>(kod, sebrane.data(), cil); return true;
    case kS64Sedy: Normalizuj<std::int64_t>(kod, sebrane.data(), cil); return true;
    case kF64Sedy: Normalizuj<double>(kod, sebrane.data(), cil); return true;
    default: return false;
    }
}

bool MaPrevod(std::uint32_t kod) { return kod <= kF64Sedy && kod != kU64Sedy; }

// Codes whose samples are held as words already on the thumbnail's scale.
bool JeSestnactibitovy(std::uint32_t kod)
{
    return kod == kU16Sedy || kod == kS16Sedy || kod == kU16Barva || kod == kS16Barva || kod == kRawDekodovany;
}

std::shared_ptr<const TVzorkyNahledu> Zmensi(const TUlozeniRadku& ulozeni, std::uint32_t sirka, std::uint32_t vyska,
                                             TRozmerNahledu cil, FunkceRadku dejRadky)
{
    const std::uint32_t kod = ulozeni.Kod;
    if (!(MaPrevod(kod) || kod == kRawDekodovany || kod == kRawNahled) || sirka == 0 || vyska == 0 ||
        cil.Sirka == 0 || cil.Vyska == 0 || cil.Sirka > sirka || cil.Vyska > vyska)
        return nullptr;
    auto vzorky = std::make_shared<TVzorkyNahledu>();
    vzorky->Sirka = cil.Sirka;
    vzorky->Vyska = cil.Vyska;
    vzorky->Barevny = JeBarevnyKod(kod) || kod == kRawDekodovany || kod == kRawNahled;
    vzorky->Vzorky.resize(std::size_t(cil.Sirka) * cil.Vyska * (vzorky->Barevny ? 3 : 1));
    if (JeSestnactibitovy(kod))
        return PrumerujBloky(ulozeni, sirka, vyska, cil.Sirka, cil.Vyska, dejRadky,
                             reinterpret_cast<std::uint8_t*>(vzorky->Vzorky.data()))
                   ? vzorky
                   : nullptr;
    std::vector<std::uint8_t> prumery(std::size_t(cil.Sirka) * cil.Vyska * BajtuNaPixel(kod));
    if (!PrumerujBloky(ulozeni, sirka, vyska, cil.Sirka, cil.Vyska, dejRadky, prumery.data()) ||
        !PrevedNa16(kod, prumery, vzorky->Vzorky))
        return nullptr;
    return vzorky;
}

// Float samples the load put on the 32-bit scale go back to the file's values
// (its map undone) and those that were NaN or infinite become NaN again, so
// that the block means and their scale are those of the file read band by band.
template <typename T> void VratHodnotySouboru(TVysledekNacteni& obraz)
{
    T* vzorky = reinterpret_cast<T*>(obraz.Data.data());
    const HodnotySouboru& h = obraz.Hodnoty;
    const std::uint64_t n = obraz.PocetPrvku * VzorkuNaPixel(obraz.TypDat);
    for (std::uint64_t i = 0; i < n; ++i) vzorky[i] = static_cast<T>(h.A * static_cast<double>(vzorky[i]) + h.B);
    if (h.Mista)
        for (const TMistaNekonecnych::Beh& beh : h.Mista->Behy())
            std::fill_n(vzorky + beh.od, beh.pocet, std::numeric_limits<T>::quiet_NaN());
}

// The thumbnail of a whole load, in the file's values.
std::shared_ptr<const TVzorkyNahledu> ZmensiNacteny(TVysledekNacteni& obraz)
{
    if (obraz.TypDat == kF32Sedy || obraz.TypDat == kF32Barva) VratHodnotySouboru<float>(obraz);
    if (obraz.TypDat == kF64Sedy) VratHodnotySouboru<double>(obraz);
    return ZmensiNaNahled(obraz.TypDat, obraz.Data.data(), obraz.Sirka, obraz.Vyska,
                          RozmerNahledu(obraz.Sirka, obraz.Vyska));
}

// An image in an extension (tile-compressed ones among them) is loaded whole,
// its tiles decompressed, and then reduced; a failure of that load is the
// file's, and `selhani` tells it.
std::shared_ptr<const TVzorkyNahledu> DataRozsireni(const ZdrojFits& zdroj, const TFitsReader& primarni,
                                                    TSelhaniNahledu& selhani)
{
    TVysledekNacteni obraz;
    if (primarni.Naxis != 0 ||
        !NactiFitsZRozsireni(obraz, zdroj, primarni.Hlavicka, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    if (obraz.Stav != kNacteno) {
        selhani = {obraz.Stav, obraz.Chyba};
        return nullptr;
    }
    return ZmensiNacteny(obraz);
}

// A primary image is read band by band, from the file or from the inflated
// copy of a gzip-compressed one.
std::shared_ptr<const TVzorkyNahledu> DataFitsu(const std::string& cesta, TSelhaniNahledu& selhani)
{
    const ZdrojFits zdroj(cesta);
    const auto primarni = zdroj.Ctecka();
    TFitsReader& ctecka = *primarni;
    if (!ctecka.CtiHlavicku()) return DataRozsireni(zdroj, ctecka, selhani);
    if (ctecka.BajtuVPameti() == 0) return nullptr; // 13, 15, 18: the header decides
    const std::uint32_t kod = ctecka.TypDat;
    const VolbaKonverze volba = VyberKonverzi(kod, ctecka.Bitpix, ctecka.BZero, ctecka.BScale);
    const std::uint64_t ohlaseno = ctecka.OhlasenychBajtu();
    const std::uint64_t poPosunu =
        ctecka.VelikostSouboru() - std::min<std::uint64_t>(ctecka.VelikostSouboru(), ctecka.PosunDat);
    if ((!volba.jadro && !volba.naMiste) || ohlaseno == 0 || ohlaseno > poPosunu ||
        ctecka.Naxis1 > std::numeric_limits<std::uint32_t>::max() ||
        ctecka.Naxis2 > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    const auto sirka = static_cast<std::uint32_t>(ctecka.Naxis1);
    const auto vyska = static_cast<std::uint32_t>(ctecka.Naxis2);
    const std::uint64_t rovin = JeBarevnyKod(kod) ? 3 : 1;
    const std::size_t bajtuUlozeneho = std::max(1, std::abs(int(ctecka.Bitpix)) / 8);
    const std::uint64_t bajtuRadku = std::uint64_t(sirka) * bajtuUlozeneho;
    const std::uint64_t bajtuRoviny = bajtuRadku * vyska;
    const TRozmerNahledu cil = RozmerNahledu(sirka, vyska);
    // Integer samples are averaged as they are stored, swapped on the way.
    TUlozeniRadku ulozeni{kod, true, 0, rovin == 3};
    if (JenProhozeni(kod, ctecka.Bitpix, ulozeni.Xor)) {
        auto ulozene = [&](std::uint32_t od, std::uint32_t po, unsigned rovina,
                           std::uint8_t* pamet) -> const std::uint8_t* {
            return ctecka.CtiUlozene(pamet, rovina * bajtuRoviny + od * bajtuRadku, (po - od) * bajtuRadku) ? pamet
                                                                                                             : nullptr;
        };
        return Zmensi(ulozeni, sirka, vyska, cil, ulozene);
    }
    // The others are converted band by band by the load's kernels (in place
    // when stored and held alike), colour from its planes.
    std::vector<std::uint8_t> ulozene;
    Extremy extremy;
    auto prevedene = [&](std::uint32_t od, std::uint32_t po, unsigned, std::uint8_t* pamet) -> const std::uint8_t* {
        const std::uint64_t radku = po - od;
        if (!volba.naMiste) ulozene.resize(rovin * radku * bajtuRadku);
        std::uint8_t* zdroj = volba.naMiste ? pamet : ulozene.data();
        for (std::uint64_t r = 0; r < rovin; ++r)
            if (!ctecka.CtiUlozene(zdroj + r * radku * bajtuRadku, r * bajtuRoviny + od * bajtuRadku, radku * bajtuRadku))
                return nullptr;
        if (volba.jadro)
            volba.jadro({zdroj, pamet, radku * sirka, ctecka.BZero, ctecka.BScale}, 0, radku * sirka, extremy);
        return pamet;
    };
    return Zmensi({kod}, sirka, vyska, cil, prevedene);
}

std::shared_ptr<const TVzorkyNahledu> DataSeru(const std::string& cesta)
{
    TSERsoubor ser;
    if (ser.Otevri(cesta) <= 0 || ser.Sirka == 0 || ser.Vyska == 0) return nullptr;
    const CteniSouboru soubor(cesta);
    const std::uint64_t bajtuRadku = std::uint64_t(ser.Sirka) * BajtuNaPixel(ser.TypDat);
    const std::uint64_t zacatek = ser.PoziceSnimku(0);
    auto dejRadky = [&](std::uint32_t od, std::uint32_t po, unsigned, std::uint8_t* pamet) -> const std::uint8_t* {
        // A frame cut short by the end of the file reads as zeros there.
        const std::uint64_t bajtu = (po - od) * bajtuRadku;
        const std::uint64_t n = soubor.Cti(zacatek + od * bajtuRadku, pamet, bajtu);
        std::memset(pamet + n, 0, bajtu - n);
        return pamet;
    };
    return Zmensi({ser.TypDat}, ser.Sirka, ser.Vyska, RozmerNahledu(ser.Sirka, ser.Vyska), dejRadky);
}

// The embedded JPEG decoded at the smallest scale that still holds every
// sample the thumbnail of the full preview takes.
std::shared_ptr<const TVzorkyNahledu> DataRawu(const std::string& cesta)
{
    std::vector<std::uint8_t> jpeg;
    std::uint32_t sirka = 0, vyska = 0;
    if (!CtiVlozenyJpeg(cesta, jpeg) || !RozmeryJpeg(jpeg, sirka, vyska)) return nullptr;
    const TRozmerNahledu cil = RozmerNahledu(sirka, vyska);
    unsigned delitel = 8;
    auto zmenseny = [](std::uint32_t n, unsigned d) { return (n + d - 1) / d; };
    while (delitel > 1 && (zmenseny(sirka, delitel) < cil.Sirka || zmenseny(vyska, delitel) < cil.Vyska)) delitel /= 2;
    SampleBuffer pixely;
    DekodovanyJpeg popis;
    if (!DekodujJpeg(jpeg, pixely, popis, delitel)) return nullptr;
    return ZmensiNaNahled(kRawNahled, pixely.data(), popis.sirka, popis.vyska, cil);
}

} // namespace

TRozmerNahledu RozmerNahledu(std::uint32_t sirka, std::uint32_t vyska)
{
    const std::uint32_t delsi = std::max(sirka, vyska);
    if (delsi == 0 || delsi <= 2 * kDelsiStranaNahledu) return {sirka, vyska};
    const double s = double(kDelsiStranaNahledu) / delsi;
    const auto kratsi = [s](std::uint32_t n) { return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(n * s)); };
    if (sirka >= vyska) return {kDelsiStranaNahledu, kratsi(vyska)};
    return {kratsi(sirka), kDelsiStranaNahledu};
}

std::shared_ptr<const TVzorkyNahledu> ZmensiNaNahled(std::uint32_t kod, const std::uint8_t* zdroj,
                                                     std::uint32_t sirka, std::uint32_t vyska, TRozmerNahledu cil)
{
    const std::uint64_t bajtuRadku = std::uint64_t(sirka) * BajtuNaPixel(kod);
    auto dejRadky = [&](std::uint32_t od, std::uint32_t, unsigned, std::uint8_t*) -> const std::uint8_t* {
        return zdroj + od * bajtuRadku;
    };
    return Zmensi({kod}, sirka, vyska, cil, dejRadky);
}

namespace {

// The file loaded whole by the core loader, quietly: the thumbnail runs
// write nothing into the run log.
std::shared_ptr<const TVzorkyNahledu> ZCelehoNacteni(const std::string& cesta, TSelhaniNahledu& selhani)
{
    NactenySoubor soubor;
    try {
        const TTichyLog ticho;
        NactiSoubor(cesta, VolbyNacteni{}, soubor);
    } catch (const std::exception& chyba) {
        soubor.obraz.Stav = kPoskozeny;
        soubor.obraz.Chyba = chyba.what();
    }
    selhani = {soubor.obraz.Stav, soubor.obraz.Chyba};
    if (soubor.obraz.Stav != kNacteno) return nullptr;
    auto vzorky = ZmensiNacteny(soubor.obraz);
    if (!vzorky) selhani.Chyba = "no thumbnail for pixel-format code " + std::to_string(soubor.obraz.TypDat);
    return vzorky;
}

} // namespace

std::shared_ptr<const TVzorkyNahledu> NactiDataNahledu(const std::string& cesta, TSelhaniNahledu* selhani)
{
    TSelhaniNahledu nezajima;
    TSelhaniNahledu& proc = selhani ? *selhani : nezajima;
    proc = {};
    std::shared_ptr<const TVzorkyNahledu> vzorky;
    try {
        if (JeFits(cesta)) vzorky = DataFitsu(cesta, proc);
        else if (JeRaw(cesta)) vzorky = DataRawu(cesta);
        else if (JeSer(cesta)) vzorky = DataSeru(cesta);
    } catch (...) {
        // An unreadable file is a broken thumbnail, not an error of the run.
    }
    // A whole load that failed already is not repeated.
    if (vzorky || proc.Stav != kNacteno) return vzorky;
    return ZCelehoNacteni(cesta, proc);
}

std::int32_t TridaDatSouboru(const std::string& cesta)
{
    try {
        if (JeFits(cesta)) {
            const std::int64_t kod = KodObrazuFits(cesta);
            return kod < 0 ? -1 : TridaDatKodu(static_cast<std::uint32_t>(kod));
        }
        if (JeRaw(cesta)) return 0;
        if (JeXisfTiffNeboPng(cesta)) {
            NactenySoubor soubor;
            NactiSoubor(cesta, VolbyNacteni{}, soubor);
            return soubor.obraz.Stav == kNacteno ? soubor.obraz.TridaDat : -1;
        }
        if (JeSer(cesta)) {
            TSERsoubor ser;
            return ser.Otevri(cesta) > 0 ? TridaDatKodu(ser.TypDat) : -1;
        }
    } catch (...) {
    }
    return -1;
}

} // namespace kveldor
