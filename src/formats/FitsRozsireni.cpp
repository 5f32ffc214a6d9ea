#include "FitsRozsireni.h"

#include "FitsKomprese.h"
#include "FitsObraz.h"
#include "ZdrojFits.h"
#include "pripony.h"

#include <cstring>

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
    LONGLONG zacatek = 0, data = 0, konec = 0;
    int stavPrimarni = 0;
    fits_get_hduaddrll(soubor, &zacatek, &data, &konec, &stavPrimarni);
    for (int hdu = 2;; ++hdu) {
        int stav = 0, typ = 0, rozmeru = 0;
        if (fits_movabs_hdu(soubor, hdu, &typ, &stav) != 0) {
            // The end of the file, unless a started extension was cut off.
            if (stav == END_OF_FILE && !ZacinaRozsireni(zdroj, static_cast<std::uint64_t>(konec)))
                return Hledani::Zadny;
            chyba = TextCfitsio(stav);
            return Hledani::Poskozeny;
        }
        fits_get_hduaddrll(soubor, &zacatek, &data, &konec, &stav);
        if (stav == 0 && typ == IMAGE_HDU) fits_get_img_dim(soubor, &rozmeru, &stav);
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
        if (fits_is_compressed_image(soubor, &stav)) {
            char typKomprese[FLEN_VALUE] = {};
            fits_read_key(soubor, TSTRING, "ZCMPTYPE", typKomprese, nullptr, &stav);
            obraz.komprese = stav == 0 ? typKomprese : "?";
        }
        return Hledani::Nalezeno;
    }
}

// The header of a compressed image as cfitsio rebuilds it, as FITS blocks.
bool ObnovenaHlavicka(fitsfile* soubor, std::string& bloky, std::string& chyba)
{
    int stav = 0;
    fitsfile* pametovy = nullptr;
    fits_create_file(&pametovy, "mem://", &stav);
    const CfitsioSoubor vystup(pametovy);
    char* karty = nullptr;
    int pocet = 0;
    if (stav == 0) fits_img_decompress_header(soubor, vystup.get(), &stav);
    if (stav == 0) fits_hdr2str(vystup.get(), 0, nullptr, 0, &karty, &pocet, &stav);
    if (stav != 0) {
        if (karty) fits_free_memory(karty, &stav);
        chyba = TextCfitsio(stav);
        return false;
    }
    bloky.assign(karty, std::strlen(karty));
    fits_free_memory(karty, &stav);
    bloky.resize((bloky.size() + kBlok - 1) / kBlok * kBlok, ' ');
    return true;
}

// The table must hold a row for every tile that ZNAXISn and ZTILEn make:
// otherwise the image it announces is not in the file.
bool DlazdiceVTabulce(fitsfile* soubor, std::string& chyba)
{
    int stav = 0, os = 0;
    LONGLONG radku = 0;
    fits_read_key(soubor, TINT, "ZNAXIS", &os, nullptr, &stav);
    fits_read_key(soubor, TLONGLONG, "NAXIS2", &radku, nullptr, &stav);
    unsigned __int128 dlazdic = 1;
    for (int i = 1; i <= os && stav == 0; ++i) {
        LONGLONG delka = 0, dlazdice = 1;
        int bezDlazdice = 0;
        fits_read_key(soubor, TLONGLONG, ("ZNAXIS" + std::to_string(i)).c_str(), &delka, nullptr, &stav);
        fits_read_key(soubor, TLONGLONG, ("ZTILE" + std::to_string(i)).c_str(), &dlazdice, nullptr, &bezDlazdice);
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
    return true;
}

std::uint64_t VyskaDlazdice(fitsfile* soubor)
{
    int stav = 0;
    long vyska = 1;
    fits_read_key(soubor, TLONG, "ZTILE2", &vyska, nullptr, &stav);
    return stav == 0 && vyska > 0 ? static_cast<std::uint64_t>(vyska) : 1;
}

// Rebuilt headers end in blank cards that cfitsio keeps in reserve.
void OrizniPrazdne(std::vector<TFitHeaderLine>& karty)
{
    while (!karty.empty() && karty.back().Klic.empty() && karty.back().Hodnota.empty()) karty.pop_back();
}

} // namespace

bool NactiFitsZRozsireni(TVysledekNacteni& vysledek, const ZdrojFits& zdroj,
                         const std::vector<TFitHeaderLine>& primarniKarty, UkazatelPrubehu* ukazatel,
                         TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    int stav = 0;
    const CfitsioSoubor soubor = zdroj.OtevriCfitsio(stav);
    if (!soubor) return false; // not a FITS file cfitsio can read either
    NalezenyObraz obraz;
    switch (NajdiObraz(zdroj, soubor.get(), obraz, vysledek.Chyba)) {
    case Hledani::Zadny: return false;
    case Hledani::Poskozeny:
        vysledek.Data.Release();
        vysledek.PocetPrvku = 0;
        vysledek.Stav = kPoskozeny;
        return true;
    case Hledani::Nalezeno: break;
    }
    vysledek.Puvod.hdu = static_cast<std::uint32_t>(obraz.hdu - 1);
    vysledek.Puvod.komprese = obraz.komprese;

    std::unique_ptr<TFitsReader> hlavicka;
    std::string obnovena;
    bool prijata = false;
    if (obraz.komprese.empty()) {
        hlavicka = zdroj.Ctecka();
        prijata = hlavicka->CtiHlavicku(obraz.zacatek);
    } else if (DlazdiceVTabulce(soubor.get(), vysledek.Chyba) &&
               ObnovenaHlavicka(soubor.get(), obnovena, vysledek.Chyba)) {
        hlavicka = std::make_unique<TFitsReader>(reinterpret_cast<const std::uint8_t*>(obnovena.data()),
                                                 obnovena.size());
        prijata = hlavicka->CtiHlavicku();
        OrizniPrazdne(hlavicka->Hlavicka);
    }
    if (prijata) {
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
    } else {
        // An image of one axis, or a header the primary reader would refuse.
        vysledek.Data.Release();
        vysledek.PocetPrvku = 0;
        vysledek.Stav = kPoskozeny;
    }
    return true;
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
