#include "FitsRozsireni.h"

#include "FitsKomprese.h"
#include "FitsObraz.h"
#include "ZdrojFits.h"
#include "pripony.h"

#include <cstring>
#include <memory>

namespace kveldor {

namespace {

constexpr std::uint64_t kBlok = 2880;

struct NalezenyObraz {
    int hdu = 0; // cfitsio's numbering: the primary HDU is 1
    std::string komprese;
    std::uint64_t zacatek = 0; // of the header
};

enum class Hledani { Nalezeno, Zadny, Poskozeny };

bool ZacinaRozsireni(const ZdrojFits& zdroj, std::uint64_t pozice)
{
    char klic[8] = {};
    return zdroj.Cti(pozice, klic, sizeof klic) && std::memcmp(klic, "XTENSION", 8) == 0;
}

// Walks the extensions to the first image with at least one axis.
Hledani NajdiObraz(const ZdrojFits& zdroj, fitsfile* soubor, NalezenyObraz& obraz, std::string& chyba)
{
    const TKnihovnaCfitsio& cf = Cfitsio();
    LONGLONG zacatek = 0, data = 0, konec = 0;
    int stavPrimarni = 0;
    cf.fits_get_hduaddrll(soubor, &zacatek, &data, &konec, &stavPrimarni);
    for (int hdu = 2;; ++hdu) {
        int stav = 0, typ = 0, rozmeru = 0;
        if (cf.fits_movabs_hdu(soubor, hdu, &typ, &stav) != 0) {
            // The end of the file, unless a started extension was cut off.
            if (stav == END_OF_FILE && !ZacinaRozsireni(zdroj, static_cast<std::uint64_t>(konec)))
                return Hledani::Zadny;
            chyba = TextCfitsio(stav);
            return Hledani::Poskozeny;
        }
        cf.fits_get_hduaddrll(soubor, &zacatek, &data, &konec, &stav);
        if (stav == 0 && typ == IMAGE_HDU) cf.fits_get_img_dim(soubor, &rozmeru, &stav);
        if (stav != 0) {
            chyba = TextCfitsio(stav);
            return Hledani::Poskozeny;
        }
        if (typ != IMAGE_HDU || rozmeru == 0) continue;
        if (static_cast<std::uint64_t>(konec) > (zdroj.Velikost() + kBlok - 1) / kBlok * kBlok) {
            chyba = "HDU " + std::to_string(hdu - 1) + " announces more data than the file holds";
            return Hledani::Poskozeny;
        }
        obraz.hdu = hdu;
        obraz.zacatek = static_cast<std::uint64_t>(zacatek);
        if (cf.fits_is_compressed_image(soubor, &stav)) {
            char typKomprese[FLEN_VALUE] = {};
            cf.fits_read_key(soubor, TSTRING, "ZCMPTYPE", typKomprese, nullptr, &stav);
            obraz.komprese = stav == 0 ? typKomprese : "?";
        }
        return Hledani::Nalezeno;
    }
}

// The header of a compressed image as cfitsio rebuilds it, as FITS blocks.
bool ObnovenaHlavicka(fitsfile* soubor, std::string& bloky, std::string& chyba)
{
    const TKnihovnaCfitsio& cf = Cfitsio();
    int stav = 0;
    fitsfile* pametovy = nullptr;
    cf.fits_create_file(&pametovy, "mem://", &stav);
    const CfitsioSoubor vystup(pametovy);
    char* karty = nullptr;
    int pocet = 0;
    if (stav == 0) cf.fits_img_decompress_header(soubor, vystup.get(), &stav);
    if (stav == 0) cf.fits_hdr2str(vystup.get(), 0, nullptr, 0, &karty, &pocet, &stav);
    // Closed with its NAXISn, the memory file would first be grown to the
    // whole image and zero-filled.
    int stavNaxis = 0;
    cf.fits_modify_key_lng(vystup.get(), "NAXIS", 0, "&", &stavNaxis);
    if (stav != 0) {
        if (karty) cf.fits_free_memory(karty, &stav);
        chyba = TextCfitsio(stav);
        return false;
    }
    bloky.assign(karty, std::strlen(karty));
    cf.fits_free_memory(karty, &stav);
    bloky.resize((bloky.size() + kBlok - 1) / kBlok * kBlok, ' ');
    return true;
}

// Every stored tile lies in the file: cfitsio sizes its buffer for a tile by
// the tile's descriptor, so a damaged one would have it ask for gigabytes.
// A descriptor counts at least a byte per element, which is all that is
// needed to tell one that reaches past the file's end.
bool PopisovaceVSouboru(fitsfile* soubor, std::uint64_t dlazdic, std::uint64_t velikost, std::string& chyba)
{
    const TKnihovnaCfitsio& cf = Cfitsio();
    int stav = 0, bezTheap = 0;
    LONGLONG zacatek = 0, data = 0, konec = 0, sirkaRadku = 0, radku = 0, heap = 0;
    cf.fits_get_hduaddrll(soubor, &zacatek, &data, &konec, &stav);
    cf.fits_read_key(soubor, TLONGLONG, "NAXIS1", &sirkaRadku, nullptr, &stav);
    cf.fits_read_key(soubor, TLONGLONG, "NAXIS2", &radku, nullptr, &stav);
    if (stav == 0 && __builtin_mul_overflow(sirkaRadku, radku, &heap)) stav = BAD_NAXIS;
    cf.fits_read_key(soubor, TLONGLONG, "THEAP", &heap, nullptr, &bezTheap);
    for (const char* nazev : {"COMPRESSED_DATA", "GZIP_COMPRESSED_DATA", "UNCOMPRESSED_DATA"}) {
        char jmeno[FLEN_VALUE] = {};
        std::strcpy(jmeno, nazev);
        int sloupec = 0, typ = 0, nenalezen = 0;
        LONGLONG opakovani = 0, sirka = 0;
        if (stav != 0 || cf.fits_get_colnum(soubor, CASEINSEN, jmeno, &sloupec, &nenalezen) != 0 ||
            cf.fits_get_coltypell(soubor, sloupec, &typ, &opakovani, &sirka, &stav) != 0 || typ >= 0)
            continue; // absent, or held in the rows themselves
        for (std::uint64_t radek = 1; radek <= dlazdic && stav == 0; ++radek) {
            LONGLONG delka = 0, posun = 0;
            cf.fits_read_descriptll(soubor, sloupec, static_cast<LONGLONG>(radek), &delka, &posun, &stav);
            std::uint64_t kde = 0;
            if (stav == 0 &&
                (delka < 0 || posun < 0 || heap < 0 ||
                 __builtin_add_overflow(static_cast<std::uint64_t>(data), static_cast<std::uint64_t>(heap), &kde) ||
                 __builtin_add_overflow(kde, static_cast<std::uint64_t>(posun), &kde) ||
                 __builtin_add_overflow(kde, static_cast<std::uint64_t>(delka), &kde) || kde > velikost)) {
                chyba = "tile " + std::to_string(radek) + " lies beyond the end of the file";
                return false;
            }
        }
    }
    if (stav != 0) chyba = TextCfitsio(stav);
    return stav == 0;
}

// The table must hold a row for every tile that ZNAXISn and ZTILEn make:
// otherwise the image it announces is not in the file.
bool DlazdiceVTabulce(fitsfile* soubor, std::uint64_t velikost, std::string& chyba)
{
    const TKnihovnaCfitsio& cf = Cfitsio();
    int stav = 0, os = 0;
    LONGLONG radku = 0;
    cf.fits_read_key(soubor, TINT, "ZNAXIS", &os, nullptr, &stav);
    cf.fits_read_key(soubor, TLONGLONG, "NAXIS2", &radku, nullptr, &stav);
    unsigned __int128 dlazdic = 1;
    for (int i = 1; i <= os && stav == 0; ++i) {
        LONGLONG delka = 0, dlazdice = 1;
        int bezDlazdice = 0;
        cf.fits_read_key(soubor, TLONGLONG, ("ZNAXIS" + std::to_string(i)).c_str(), &delka, nullptr, &stav);
        cf.fits_read_key(soubor, TLONGLONG, ("ZTILE" + std::to_string(i)).c_str(), &dlazdice, nullptr, &bezDlazdice);
        if (bezDlazdice != 0) dlazdice = i == 1 ? delka : 1; // rows by default
        if (delka <= 0 || dlazdice <= 0) stav = BAD_NAXIS;
        else dlazdic *= static_cast<unsigned __int128>((delka + dlazdice - 1) / dlazdice);
        if (dlazdic > static_cast<unsigned __int128>(radku)) break;
    }
    if (stav != 0) {
        chyba = TextCfitsio(stav);
        return false;
    }
    if (dlazdic > static_cast<unsigned __int128>(radku)) {
        chyba = "ZNAXISn announce more tiles than the table's " + std::to_string(radku) + " rows";
        return false;
    }
    return PopisovaceVSouboru(soubor, static_cast<std::uint64_t>(dlazdic), velikost, chyba);
}

std::uint64_t VyskaDlazdice(fitsfile* soubor)
{
    int stav = 0;
    long vyska = 1;
    Cfitsio().fits_read_key(soubor, TLONG, "ZTILE2", &vyska, nullptr, &stav);
    return stav == 0 && vyska > 0 ? static_cast<std::uint64_t>(vyska) : 1;
}

// Rebuilt headers end in blank cards that cfitsio keeps in reserve.
void OrizniPrazdne(std::vector<TFitHeaderLine>& karty)
{
    while (!karty.empty() && karty.back().Klic.empty() && karty.back().Hodnota.empty()) karty.pop_back();
}

// The found image's header as the load reads it: the extension's own, or a
// compressed image's as cfitsio rebuilds it (kept in `obnovena`, which the
// reader reads in place). Null when it is refused.
std::unique_ptr<TFitsReader> HlavickaObrazu(const ZdrojFits& zdroj, fitsfile* soubor, const NalezenyObraz& obraz,
                                            std::string& obnovena, std::string& chyba)
{
    if (obraz.komprese.empty()) {
        auto hlavicka = zdroj.Ctecka();
        return hlavicka->CtiHlavicku(obraz.zacatek) ? std::move(hlavicka) : nullptr;
    }
    if (!DlazdiceVTabulce(soubor, zdroj.Velikost(), chyba) || !ObnovenaHlavicka(soubor, obnovena, chyba))
        return nullptr;
    auto hlavicka =
        std::make_unique<TFitsReader>(reinterpret_cast<const std::uint8_t*>(obnovena.data()), obnovena.size());
    if (!hlavicka->CtiHlavicku()) return nullptr;
    OrizniPrazdne(hlavicka->Hlavicka);
    return hlavicka;
}

// A found image that cannot be read: status 1, the reason in the result.
bool Poskozeny(TVysledekNacteni& vysledek)
{
    vysledek.Data.Release();
    vysledek.PocetPrvku = 0;
    vysledek.Stav = kPoskozeny;
    return true;
}

} // namespace

bool NactiFitsZRozsireni(TVysledekNacteni& vysledek, const ZdrojFits& zdroj,
                         const std::vector<TFitHeaderLine>& primarniKarty, UkazatelPrubehu* ukazatel,
                         TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    if (!KnihovnaCfitsio()) {
        // A file that has no extension keeps the primary header's verdict.
        const auto primarni = zdroj.Ctecka();
        primarni->CtiHlavicku();
        if (!ZacinaRozsireni(zdroj, static_cast<std::uint64_t>(primarni->PosunDat))) return false;
        vysledek.Chyba = kBezCfitsio;
        return Poskozeny(vysledek);
    }
    int stav = 0;
    const CfitsioSoubor soubor = zdroj.OtevriCfitsio(stav);
    if (!soubor) return false; // not a FITS file cfitsio can read either
    NalezenyObraz obraz;
    switch (NajdiObraz(zdroj, soubor.get(), obraz, vysledek.Chyba)) {
    case Hledani::Zadny: return false;
    case Hledani::Poskozeny: return Poskozeny(vysledek);
    case Hledani::Nalezeno: break;
    }
    vysledek.Puvod.hdu = static_cast<std::uint32_t>(obraz.hdu - 1);
    vysledek.Puvod.komprese = obraz.komprese;

    std::string obnovena;
    const auto hlavicka = HlavickaObrazu(zdroj, soubor.get(), obraz, obnovena, vysledek.Chyba);
    if (!hlavicka) {
        // An image of one axis, or a header the primary reader would refuse.
        return Poskozeny(vysledek);
    }
    bool nacteno = false;
    if (obraz.komprese.empty()) {
        CteniPrimarnichDat cteni(*hlavicka);
        nacteno = NactiFitsObraz(vysledek, *hlavicka, cteni, ukazatel, rozdelovac, sledovac);
    } else {
        CteniKomprimovanych cteni(zdroj, obraz.hdu, *hlavicka, VyskaDlazdice(soubor.get()), vysledek.Chyba);
        nacteno = NactiFitsObraz(vysledek, *hlavicka, cteni, ukazatel, rozdelovac, sledovac);
    }
    if (nacteno && tabulka) {
        tabulka->assign(primarniKarty.begin(), primarniKarty.end());
        tabulka->push_back({std::string(kOddelovacHdu) + " " + std::to_string(obraz.hdu - 1) + " ---",
                            obraz.komprese.empty() ? "IMAGE" : obraz.komprese});
        tabulka->insert(tabulka->end(), hlavicka->Hlavicka.begin(), hlavicka->Hlavicka.end());
    }
    return true;
}

std::int64_t KodObrazuFits(const std::string& cesta)
{
    try {
        const ZdrojFits zdroj(cesta);
        const auto primarni = zdroj.Ctecka();
        if (primarni->CtiHlavicku()) return primarni->TypDat;
        if (primarni->Naxis != 0) return -1;
        int stav = 0;
        const CfitsioSoubor soubor = zdroj.OtevriCfitsio(stav);
        NalezenyObraz obraz;
        std::string obnovena, chyba;
        if (!soubor || NajdiObraz(zdroj, soubor.get(), obraz, chyba) != Hledani::Nalezeno) return -1;
        const auto hlavicka = HlavickaObrazu(zdroj, soubor.get(), obraz, obnovena, chyba);
        return hlavicka ? std::int64_t(hlavicka->TypDat) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

PuvodObrazu ZjistiPuvodFits(const std::string& cesta)
{
    PuvodObrazu puvod;
    if (JeFitsGz(cesta)) {
        puvod.gzip = true;
        return puvod;
    }
    try {
        const ZdrojFits zdroj(cesta);
        const auto primarni = zdroj.Ctecka();
        if (primarni->CtiHlavicku() || primarni->Naxis != 0) return puvod;
        int stav = 0;
        const CfitsioSoubor soubor = zdroj.OtevriCfitsio(stav);
        NalezenyObraz obraz;
        std::string chyba;
        if (soubor && NajdiObraz(zdroj, soubor.get(), obraz, chyba) == Hledani::Nalezeno) {
            puvod.hdu = static_cast<std::uint32_t>(obraz.hdu - 1);
            puvod.komprese = obraz.komprese;
        }
    } catch (const std::exception&) {
    }
    return puvod;
}

} // namespace kveldor
