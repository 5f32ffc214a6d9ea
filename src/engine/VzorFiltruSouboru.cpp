/*
 * Reads the Bayer pattern that a FITS header or a SER ColorID names, shifts a FITS pattern by odd
 * XBAYROFF / YBAYROFF offsets, and records which cards or field it came from. A loaded file is
 * dispatched by its kind, and only grey frames get a pattern.
 */
#include "VzorFiltruSouboru.h"

#include "formats/KartyFits.h"

#include <charconv>

namespace kveldor {

namespace {

constexpr const char* kNazvy[] = {"none", "RGGB", "GRBG", "GBRG", "BGGR"};

std::int32_t MaskaZNazvu(const std::string& nazev)
{
    // The mask values index kNazvy directly; a name that matches none exactly, case included,
    // gives kMaskaZadna.
    for (std::int32_t m = kRggb; m <= kBggr; ++m)
        if (nazev == kNazvy[m]) return m;
    return kMaskaZadna;
}

// The whole-number value of a card, 0 when absent or not a number.
long long CeleCislo(const TabulkaHlavicky& karty, std::string_view klic)
{
    for (const RadekTabulky& r : karty)
        if (r.Klic == klic) {
            const std::string text = HodnotaKarty(r.Hodnota);
            double v = 0;
            // The value is parsed as a double and truncated, so "1.0" counts as 1; a card that
            // does not parse lets the search go on to a later card with the same key.
            if (std::from_chars(text.data(), text.data() + text.size(), v).ec == std::errc()) return (long long)v;
        }
    return 0;
}

// The pattern seen one column (RGGB -> GRBG) or one row (RGGB -> GBRG) on.
std::int32_t Posun(std::int32_t maska, bool sloupec, bool radek)
{
    // Index bits: 0 = red in an even column, 1 = red in an odd row.
    static constexpr std::int32_t kZBitu[4] = {kRggb, kGrbg, kGbrg, kBggr};
    int bity = maska == kRggb ? 0 : maska == kGrbg ? 1 : maska == kGbrg ? 2 : 3;
    // Worked example: GBRG is 2, and an odd column offset flips bit 0 to give 3, which is BGGR.
    bity ^= (sloupec ? 1 : 0) | (radek ? 2 : 0);
    return kZBitu[bity];
}

} // namespace

TVzorFiltruSouboru VzorFiltruFits(const TabulkaHlavicky& karty)
{
    TVzorFiltruSouboru vzor;
    for (const RadekTabulky& r : karty)
        if (r.Klic == "BAYERPAT") {
            vzor.Maska = MaskaZNazvu(HodnotaKarty(r.Hodnota));
            break;
        }
    if (vzor.Maska == kMaskaZadna) return vzor;
    vzor.Zdroj = "BAYERPAT";
    // Only the parity of an offset matters: an offset of 3 shifts like 1, and 2 like 0.
    const bool sloupec = CeleCislo(karty, "XBAYROFF") % 2 != 0, radek = CeleCislo(karty, "YBAYROFF") % 2 != 0;
    if (sloupec) vzor.Zdroj += " + XBAYROFF";
    if (radek) vzor.Zdroj += " + YBAYROFF";
    vzor.Maska = Posun(vzor.Maska, sloupec, radek);
    return vzor;
}

TVzorFiltruSouboru VzorFiltruSer(std::int32_t colorId)
{
    // ColorID 10, for example, gives kRggb + 2 with the source "ColorID 10".
    if (colorId < 8 || colorId > 11) return {};
    return {kRggb + (colorId - 8), "ColorID " + std::to_string(colorId)};
}

TVzorFiltruSouboru VzorFiltruNacteneho(const NactenySoubor& soubor)
{
    if (soubor.obraz.Stav != kNacteno || JeBarevnyKod(soubor.obraz.TypDat) || PocitaVzorky(soubor.obraz.TypDat))
        return {};
    if (soubor.druh == kDruhFits) return VzorFiltruFits(soubor.tabulka);
    if (soubor.druh == kDruhSer) return VzorFiltruSer(soubor.colorId);
    return {};
}

const char* NazevMasky(std::int32_t maska) { return maska >= kRggb && maska <= kBggr ? kNazvy[maska] : kNazvy[0]; }

} // namespace kveldor
