#include "FitsRozsireni.h"

#include "DlazdicovyObraz.h"
#include "FitsKomprese.h"
#include "FitsObraz.h"
#include "HduFits.h"
#include "ZdrojFits.h"
#include "pripony.h"

#include <memory>

namespace kveldor {

namespace {

constexpr std::uint64_t kBlok = 2880;

struct NalezenyObraz {
    std::uint32_t hdu = 0; // 0: the primary HDU
    HduFits hlavicka;
    bool komprimovany = false;
    std::string komprese;
};

enum class Hledani { Nalezeno, Zadny, Poskozeny };

// Walks the extensions to the first image with at least one axis: an IMAGE
// extension, or a binary table that holds a tile-compressed image.
Hledani NajdiObraz(const ZdrojFits& zdroj, NalezenyObraz& obraz, std::string& chyba)
{
    // A primary header that cannot be walked keeps the primary reader's
    // verdict, without a reason of this search.
    HduFits hdu;
    std::string primarni;
    if (CtiHdu(zdroj, 0, true, hdu, primarni) != CteniHdu::Precteno) return Hledani::Zadny;
    for (std::uint32_t cislo = 1;; ++cislo) {
        const std::uint64_t dalsi = hdu.Dalsi();
        switch (CtiHdu(zdroj, dalsi, false, hdu, chyba)) {
        case CteniHdu::Zadne: return Hledani::Zadny;
        case CteniHdu::Poskozeno: return Hledani::Poskozeny;
        case CteniHdu::Precteno: break;
        }
        const std::string typ = hdu.Text("XTENSION").value_or("");
        const bool komprimovany = typ == "BINTABLE" && hdu.Logicka("ZIMAGE") == true;
        const bool obrazovy = typ == "IMAGE" && hdu.Cele("NAXIS").value_or(0) > 0;
        if (komprimovany && !hdu.Karta("ZNAXIS")) {
            chyba = "HDU " + std::to_string(cislo) + " has no ZNAXIS";
            return Hledani::Poskozeny;
        }
        if (!obrazovy && !(komprimovany && hdu.Cele("ZNAXIS") != 0)) continue;
        if (hdu.data + hdu.bajtuDat > (zdroj.Velikost() + kBlok - 1) / kBlok * kBlok) {
            chyba = "HDU " + std::to_string(cislo) + " announces more data than the file holds";
            return Hledani::Poskozeny;
        }
        obraz.hdu = cislo;
        obraz.komprimovany = komprimovany;
        obraz.komprese = komprimovany ? hdu.Text("ZCMPTYPE").value_or("?") : "";
        obraz.hlavicka = std::move(hdu);
        return Hledani::Nalezeno;
    }
}

// Rebuilt headers end in blank cards kept in reserve.
void OrizniPrazdne(std::vector<TFitHeaderLine>& karty)
{
    while (!karty.empty() && karty.back().Klic.empty() && karty.back().Hodnota.empty()) karty.pop_back();
}

// The found image's header as the load reads it: the extension's own, or a
// compressed image's rebuilt from its table's (kept in `obnovena`, which
// the reader reads in place, with the tiles' description in `dlazdice`).
// Null when it is refused.
std::unique_ptr<TFitsReader> HlavickaObrazu(const ZdrojFits& zdroj, const NalezenyObraz& obraz,
                                            DlazdicovyObraz& dlazdice, std::string& obnovena, std::string& chyba)
{
    if (!obraz.komprimovany) {
        auto hlavicka = zdroj.Ctecka();
        return hlavicka->CtiHlavicku(obraz.hlavicka.zacatek) ? std::move(hlavicka) : nullptr;
    }
    if (!PopisDlazdic(obraz.hlavicka, zdroj.Velikost(), dlazdice, chyba)) return nullptr;
    obnovena = ObnovenaHlavicka(obraz.hlavicka, dlazdice);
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
    NalezenyObraz obraz;
    switch (NajdiObraz(zdroj, obraz, vysledek.Chyba)) {
    case Hledani::Zadny: return false;
    case Hledani::Poskozeny: return Poskozeny(vysledek);
    case Hledani::Nalezeno: break;
    }
    vysledek.Puvod.hdu = obraz.hdu;
    vysledek.Puvod.komprese = obraz.komprese;

    std::string obnovena;
    DlazdicovyObraz dlazdice;
    const auto hlavicka = HlavickaObrazu(zdroj, obraz, dlazdice, obnovena, vysledek.Chyba);
    if (!hlavicka) {
        // An image of one axis, or a header the primary reader would refuse.
        return Poskozeny(vysledek);
    }
    bool nacteno = false;
    if (!obraz.komprimovany) {
        CteniPrimarnichDat cteni(*hlavicka);
        nacteno = NactiFitsObraz(vysledek, *hlavicka, cteni, ukazatel, rozdelovac, sledovac);
    } else {
        CteniKomprimovanych cteni(zdroj, dlazdice, *hlavicka, vysledek.Chyba);
        nacteno = NactiFitsObraz(vysledek, *hlavicka, cteni, ukazatel, rozdelovac, sledovac);
    }
    if (nacteno && tabulka) {
        tabulka->assign(primarniKarty.begin(), primarniKarty.end());
        tabulka->push_back({std::string(kOddelovacHdu) + " " + std::to_string(obraz.hdu) + " ---",
                            obraz.komprimovany ? obraz.komprese : "IMAGE"});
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
        NalezenyObraz obraz;
        std::string obnovena, chyba;
        DlazdicovyObraz dlazdice;
        if (NajdiObraz(zdroj, obraz, chyba) != Hledani::Nalezeno) return -1;
        const auto hlavicka = HlavickaObrazu(zdroj, obraz, dlazdice, obnovena, chyba);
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
        NalezenyObraz obraz;
        std::string chyba;
        if (NajdiObraz(zdroj, obraz, chyba) == Hledani::Nalezeno) {
            puvod.hdu = obraz.hdu;
            puvod.komprese = obraz.komprese;
        }
    } catch (const std::exception&) {
    }
    return puvod;
}

} // namespace kveldor
