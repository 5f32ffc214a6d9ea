/*
 * Prepares a file for the frame metrics and measures it. CtiKlicoveHodnoty reads the saturation
 * level and filter flag from the header, and ObrazMetrik wraps a loaded frame's samples with them.
 * TMericMetrik::Zmer lets TMeric load and measure the file, and passes it a callback that measures
 * the metrics and the world-coordinate scale while the samples are still loaded. TextDuvoduSouboru
 * picks the reason to report.
 */
#include "MereniMetrik.h"

#include "formats/SouradniceSveta.h"

#include <charconv>
#include <cmath>

namespace kveldor {

namespace {

// The number a card's value starts with; none for text or a bad number.
std::optional<double> Cislo(const std::string& hodnota)
{
    // Leading spaces are skipped, and a leading '+' too, because from_chars does not accept one.
    // Text after the number is ignored, so " 65535.0 / max" gives 65535.
    std::size_t i = hodnota.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    if (hodnota[i] == '+') ++i;
    double v = 0;
    const auto [konec, chyba] = std::from_chars(hodnota.data() + i, hodnota.data() + hodnota.size(), v);
    // An infinite or NaN result is refused like a parse error.
    if (chyba != std::errc() || !std::isfinite(v)) return std::nullopt;
    (void)konec;
    return v;
}

// True only for a quoted value with non-blank text after the quote. "'RGGB'" is true, while "'
// '" and a bare number are false.
bool JeVzorBayer(const std::string& hodnota)
{
    const std::size_t i = hodnota.find_first_not_of(' ');
    if (i == std::string::npos || hodnota[i] != '\'') return false;
    const std::size_t j = hodnota.find_first_not_of(' ', i + 1);
    return j != std::string::npos && hodnota[j] != '\'';
}

} // namespace

TKlicoveHodnoty CtiKlicoveHodnoty(const TabulkaHlavicky& hlavicka)
{
    TKlicoveHodnoty k;
    std::optional<double> datamax;
    for (const RadekTabulky& r : hlavicka) {
        // An unparsable SATURATE or DATAMAX leaves its value empty, so a later card of the same
        // key can still set it. For BAYERPAT, the last card wins.
        if (r.Klic == "SATURATE" && !k.saturace)
            k.saturace = Cislo(r.Hodnota);
        else if (r.Klic == "DATAMAX" && !datamax)
            datamax = Cislo(r.Hodnota);
        else if (r.Klic == "BAYERPAT")
            k.bayer = JeVzorBayer(r.Hodnota);
    }
    // DATAMAX counts only when no SATURATE gave a number.
    if (!k.saturace) k.saturace = datamax;
    return k;
}

TObrazMetrik ObrazMetrik(const TStavSnimku& snimek, const TKlicoveHodnoty& klice)
{
    TObrazMetrik obraz;
    // The view points into snimek's samples, so it is valid only while snimek keeps SurovaData.
    obraz.Data = snimek.SurovaData.data();
    obraz.Kod = snimek.TypDatSnimku;
    obraz.Sirka = snimek.SirkaSnimku;
    obraz.Vyska = snimek.VyskaSnimku;
    obraz.PocetPrvku = snimek.PocetPrvku;
    obraz.Hodnoty = snimek.Hodnoty;
    obraz.Saturace = klice.saturace;
    obraz.Bayer = klice.bayer;
    return obraz;
}

TMetrikySouboru TMericMetrik::Zmer(const std::string& cesta, bool nahledRaw, std::vector<THvezda>* hvezdy)
{
    TMetrikySouboru vysledek;
    bool zmereno = false;
    // TMeric calls this callback only after a successful load. zmereno records whether it ran.
    const auto zmer = [&](const TStavSnimku& snimek, const TabulkaHlavicky& hlavicka) {
        vysledek.metriky = ZmerMetriky(ObrazMetrik(snimek, CtiKlicoveHodnoty(hlavicka)), nastaveni_, rozdelovac_, hvezdy);
        // meritko stays NaN when the header gives no world coordinates or no geometry.
        if (const auto wcs = TSouradniceSveta::ZHlavicky(hlavicka, snimek.SirkaSnimku, snimek.VyskaSnimku))
            if (const auto geometrie = wcs->Geometrie()) vysledek.meritko = geometrie->meritko;
        zmereno = true;
    };
    const TMeric::PoNacteni dale(zmer);
    vysledek.soubor = meric_.Zmer(cesta, nahledRaw, &dale);
    // A SER file or a failed load never reaches the callback, so its metrics are marked as having
    // no samples.
    if (!zmereno) vysledek.metriky.Duvod = TDuvodMetrik::BezVzorku;
    return vysledek;
}

std::string TextDuvoduSouboru(const TMetrikySouboru& m)
{
    // The load's reason takes precedence over the metrics' reason, and it is always given in
    // English.
    if (m.soubor.duvod != TDuvod::Zadny) return TextDuvodu(m.soubor.duvod, m.soubor, Jazyk::Anglictina);
    return TextDuvoduMetrik(m.metriky.Duvod);
}

} // namespace kveldor
