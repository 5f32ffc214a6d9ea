/*
 * Maps each pixel-format code to its descriptor row, builds the status-bar and load-status texts
 * from those rows, and moves a finished load into the current-image state. Popis is the single
 * lookup that every inline helper of the header goes through, and it sends out-of-range codes to
 * the unknown row.
 */
#include "definice.h"

#include <array>

namespace kveldor {

namespace {

// Indexed by format code, so row n describes code n and the order must follow KodFormatu. The
// columns are samples per pixel, bytes per sample, data class, shown bits and the float flag.
constexpr std::array<PopisFormatu, 19> kPopisy{{
    {1, 1, 0, 8, false},   // 0
    {3, 1, 0, 8, false},   // 1
    {1, 1, 0, 8, false},   // 2
    {1, 2, 1, 16, false},  // 3
    {3, 2, 1, 16, false},  // 4
    {1, 2, 1, 16, false},  // 5
    {3, 2, 1, 16, false},  // 6
    {1, 4, 2, 32, false},  // 7
    {1, 4, 2, 32, false},  // 8
    {3, 4, 2, 32, false},  // 9
    {1, 4, 2, 32, true},   // 10
    {3, 4, 2, 32, true},   // 11
    {1, 8, 2, 64, false},  // 12
    {1, 8, 2, 64, false},  // 13
    {1, 8, 2, 64, true},   // 14
    {1, 10, 2, 80, true},  // 15
    {3, 2, 1, 16, false},  // 16
    {3, 1, 0, 8, false},   // 17
    {0, 0, -1, 0, false},  // 18
}};

} // namespace

const PopisFormatu& Popis(std::uint32_t kod)
{
    return kPopisy[kod < kPopisy.size() ? kod : kNeznamy];
}

std::string InfoTextFormatu(std::uint32_t kod, Jazyk jazyk)
{
    const PopisFormatu& p = Popis(kod);
    if (p.vzorkuNaPixel == 0) return "???";
    // Code 4 gives "16 bit RGB integer"; code 16 also has three samples per pixel but gives "16
    // bit integer".
    std::string text = std::to_string(p.bitu) + " bit ";
    // Only FITS colour codes say RGB; the RAW codes describe their samples.
    if (p.vzorkuNaPixel == 3 && !PocitaVzorky(kod)) text += "RGB ";
    const bool cz = jazyk == Jazyk::Cestina;
    text += p.desetinny ? (cz ? "desetinný" : "float") : (cz ? "celočíselný" : "integer");
    return text;
}

std::string_view ZpravaStavu(std::uint8_t stav, Jazyk jazyk)
{
    const bool cz = jazyk == Jazyk::Cestina;
    switch (stav) {
    case kPoskozeny:
        return cz ? "Soubor je poškozený nebo má nepodporovaný formát!"
                  : "File is corrupted or has an unsupported format!";
    case kChybiLibRaw: return cz ? "Nenalezena knihovna LibRAW" : "Library LibRAW not found";
    case kNeexistuje: return cz ? "Soubor nelze načíst" : "Cannot read file";
    case kRozsirenaData: return cz ? "Soubor obsahuje rozšířená data" : "File contains extended data";
    // kNacteno and any unlisted status give an empty text.
    default: return {};
    }
}

std::string OrizniNa255(std::string_view text)
{
    return std::string(text.substr(0, kMaxDelkaRetezce));
}

std::string PuvodObrazu::TextKomprese() const
{
    if (gzip) return komprese.empty() ? "gzip" : "gzip + " + komprese;
    return komprese.empty() ? "none" : komprese;
}

void TStavSnimku::Prevezmi(TVysledekNacteni& vysledek)
{
    // The samples are moved, leaving the result's buffer moved-from; the file kind, frame
    // counters, orientation and flags of the state keep their earlier values.
    SurovaData = std::move(vysledek.Data);
    PocetPrvku = vysledek.PocetPrvku;
    SirkaSnimku = vysledek.Sirka;
    VyskaSnimku = vysledek.Vyska;
    TypDatSnimku = vysledek.TypDat;
    TridaDat = vysledek.TridaDat;
    Puvod = vysledek.Puvod;
    Hodnoty = vysledek.Hodnoty;
}

void TStavSnimku::UvolniData()
{
    if (PocetPrvku != 0) {
        SurovaData.Release();
        PocetPrvku = 0;
    }
}

} // namespace kveldor
