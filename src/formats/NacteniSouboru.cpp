/*
 * Chooses a reader from the file name and fills one NactenySoubor from it. NactiSoubor resets
 * every field and reports a missing file. It tells the caller the kind, then dispatches to the
 * FITS, SER, RAW, XISF, TIFF or PNG reader, and records the kind only when the load succeeded. A
 * loaded SER file keeps its opened video in the result, so later frames can be read from it.
 */
#include "NacteniSouboru.h"

#include "FitsReader.h"
#include "NactiRaw.h"
#include "NactiPng.h"
#include "NactiTiff.h"
#include "NactiXisf.h"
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
    // Damaged until every step has passed; each early return below leaves this state with its
    // reason in Chyba.
    obraz.Stav = kPoskozeny;
    auto video = std::make_unique<TSERsoubor>();
    TSERsoubor& ser = *video;
    try {
        // Zero frames means the open failed with its reason in Duvod; a thrown exception carries
        // its own text instead.
        soubor.pocetSnimku = static_cast<std::uint64_t>(ser.Otevri(cesta, &soubor.tabulka, volby.jazyk));
    } catch (const std::exception& chyba) {
        obraz.Chyba = chyba.what();
        return;
    }
    if (soubor.pocetSnimku == 0) {
        obraz.Chyba = ser.Duvod;
        return;
    }
    soubor.colorId = ser.ColorId;
    // The requested frame is 1-based: of 5 frames, frame 1 is read as index 0 and frames 0 or 6
    // are refused.
    if (volby.snimek < 1 || volby.snimek > soubor.pocetSnimku) {
        obraz.Chyba = "frame " + std::to_string(volby.snimek) + " of " + std::to_string(soubor.pocetSnimku);
        return;
    }
    const auto pixelu = static_cast<std::uint64_t>(ser.PixeluNaSnimek);
    // Room for exactly one frame: bytes per pixel of the data type times the pixels of one frame.
    if (!obraz.Data.Reserve(BajtuNaPixel(ser.TypDat) * pixelu)) {
        obraz.Chyba = "no memory for a frame";
        return;
    }
    if (!ser.CtiSnimek(volby.snimek - 1, obraz.Data.data())) {
        obraz.Chyba = "frame " + std::to_string(volby.snimek) + " cannot be read";
        return;
    }
    obraz.Sirka = ser.Sirka;
    obraz.Vyska = ser.Vyska;
    obraz.TypDat = ser.TypDat;
    obraz.TridaDat = TridaDatKodu(ser.TypDat);
    obraz.PocetPrvku = pixelu;
    obraz.Stav = kNacteno;
    // The video is kept only after a successful read, so any failure leaves soubor.ser empty.
    soubor.ser = std::move(video);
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
    // Starts as loaded and lets the chosen reader overwrite the state on failure; the previous
    // file's SER video is dropped here.
    soubor.obraz.Stav = kNacteno;
    soubor.obraz.Chyba.clear();
    soubor.obraz.Hodnoty = {};
    soubor.tabulka.clear();
    soubor.colorId = 0;
    soubor.orientaceExif = 0;
    soubor.pocetSnimku = 0;
    soubor.ser.reset();
    std::error_code chyba;
    if (!std::filesystem::exists(cesta, chyba)) {
        soubor.obraz.Stav = kNeexistuje;
        return;
    }
    const std::int32_t druh = DruhPodleJmena(cesta);
    if (volby.predCtenim) volby.predCtenim(druh);
    switch (druh) {
    case kDruhFits:
        NactiFits(soubor.obraz, cesta, volby.ukazatel, &soubor.tabulka, volby.rozdelovac, volby.sledovac);
        break;
    case kDruhSer: NactiSer(cesta, volby, soubor); break;
    case kDruhRaw:
        NactiRaw(soubor.obraz, cesta, volby.nahledRaw, volby.ukazatel, &soubor.tabulka, &soubor.orientaceExif);
        break;
    case kDruhXisf:
        NactiXisf(soubor.obraz, cesta, &soubor.tabulka, volby.ukazatel, volby.rozdelovac, volby.sledovac);
        break;
    case kDruhTiff:
        NactiTiff(soubor.obraz, cesta, &soubor.tabulka, volby.ukazatel, volby.rozdelovac, volby.sledovac);
        break;
    case kDruhPng:
        NactiPng(soubor.obraz, cesta, &soubor.tabulka, volby.ukazatel, volby.rozdelovac, volby.sledovac);
        break;
    default:
        soubor.druh = kDruhZadny;
        soubor.obraz.Stav = kPoskozeny;
        soubor.obraz.Chyba = "not a FITS, XISF, SER, RAW, TIFF or PNG file name";
        break;
    }
    // After a failed FITS load, the samples and header table are left as the FITS reader set them;
    // every other kind is emptied.
    if (soubor.obraz.Stav == kNacteno) soubor.druh = druh;
    else if (druh != kDruhFits) ZahodObraz(soubor);
}

std::int32_t DruhPodleJmena(const std::string& cesta)
{
    // The first matching test wins, so a name that meets two tests gets the earlier kind.
    if (JeFits(cesta)) return kDruhFits;
    if (JeSer(cesta)) return kDruhSer;
    if (JeRaw(cesta)) return kDruhRaw;
    if (JeXisf(cesta)) return kDruhXisf;
    if (JeTiff(cesta)) return kDruhTiff;
    if (JePng(cesta)) return kDruhPng;
    return kDruhZadny;
}

std::string PopisDuvodu(std::string_view duvod, Jazyk jazyk)
{
    if (duvod.empty()) return {};
    return (jazyk == Jazyk::Cestina ? "Důvod: " : "Reason: ") + std::string(duvod);
}

const char* NazevDruhu(std::int32_t druh)
{
    switch (druh) {
    case kDruhFits: return "FITS";
    case kDruhSer: return "SER";
    case kDruhRaw: return "RAW";
    case kDruhXisf: return "XISF";
    case kDruhTiff: return "TIFF";
    case kDruhPng: return "PNG";
    default: return "none";
    }
}

} // namespace kveldor
