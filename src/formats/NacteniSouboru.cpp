#include "NacteniSouboru.h"

#include "FitsReader.h"
#include "NactiRaw.h"
#include "SER_format.h"
#include "pripony.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace kveldor {

namespace {

// Opens the SER file and reads the chosen frame into a buffer of one frame.
void NactiSer(const std::string& cesta, const VolbyNacteni& volby, NactenySoubor& soubor)
{
    TVysledekNacteni& obraz = soubor.obraz;
    obraz.Stav = kPoskozeny;
    TSERsoubor ser;
    try {
        soubor.pocetSnimku = static_cast<std::uint64_t>(ser.Otevri(cesta, &soubor.tabulka, volby.jazyk));
    } catch (const std::exception& chyba) {
        obraz.Chyba = chyba.what();
        return;
    }
    if (soubor.pocetSnimku == 0) return;
    soubor.colorId = ser.ColorId;
    if (volby.snimek < 1 || volby.snimek > soubor.pocetSnimku) {
        obraz.Chyba = "frame " + std::to_string(volby.snimek) + " of " + std::to_string(soubor.pocetSnimku);
        return;
    }
    const auto pixelu = static_cast<std::uint64_t>(ser.PixeluNaSnimek);
    if (!obraz.Data.Reserve(BajtuNaPixel(ser.TypDat) * pixelu) || !ser.CtiSnimek(volby.snimek - 1, obraz.Data.data()))
        return;
    obraz.Sirka = ser.Sirka;
    obraz.Vyska = ser.Vyska;
    obraz.TypDat = ser.TypDat;
    obraz.TridaDat = TridaDatKodu(ser.TypDat);
    obraz.PocetPrvku = pixelu;
    obraz.Stav = kNacteno;
}

// A failed load leaves no samples and no header rows behind.
void ZahodObraz(NactenySoubor& soubor)
{
    soubor.obraz.Data.Release();
    soubor.obraz.PocetPrvku = 0;
    soubor.tabulka.clear();
    soubor.orientaceExif = 0;
}

} // namespace

void NactiSoubor(const std::string& cesta, const VolbyNacteni& volby, NactenySoubor& soubor)
{
    soubor.obraz.Stav = kNacteno;
    soubor.obraz.Chyba.clear();
    soubor.obraz.Hodnoty = {};
    soubor.tabulka.clear();
    soubor.colorId = 0;
    soubor.orientaceExif = 0;
    soubor.pocetSnimku = 0;
    std::error_code chyba;
    if (!std::filesystem::exists(cesta, chyba)) {
        soubor.obraz.Stav = kNeexistuje;
        return;
    }
    if (JeFits(cesta)) {
        NactiFits(soubor.obraz, cesta, volby.ukazatel, &soubor.tabulka, volby.rozdelovac, volby.sledovac);
        if (soubor.obraz.Stav == kNacteno) soubor.druh = kDruhFits;
        return;
    }
    if (JeSer(cesta)) {
        NactiSer(cesta, volby, soubor);
        if (soubor.obraz.Stav == kNacteno) soubor.druh = kDruhSer;
        else ZahodObraz(soubor);
        return;
    }
    if (JeRaw(cesta)) {
        NactiRaw(soubor.obraz, cesta, volby.nahledRaw, volby.ukazatel, &soubor.tabulka, &soubor.orientaceExif);
        if (soubor.obraz.Stav == kNacteno) soubor.druh = kDruhRaw;
        else ZahodObraz(soubor);
        return;
    }
    soubor.druh = kDruhZadny;
    soubor.obraz.Stav = kPoskozeny;
}

const char* NazevDruhu(std::int32_t druh)
{
    switch (druh) {
    case kDruhFits: return "FITS";
    case kDruhSer: return "SER";
    case kDruhRaw: return "RAW";
    default: return "none";
    }
}

} // namespace kveldor
