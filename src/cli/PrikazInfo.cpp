/*
 * Loads one file and prints its properties as "key: value" lines. Status and message are always
 * printed; image details, WCS, frame count, FITS origin and the colour-filter pattern only when
 * the image loaded. The header cards are printed in either case, ordered by an optional key-order
 * file. The exit status is 0 only for a loaded image.
 */
#include "Prikazy.h"

#include "engine/VzorFiltruSouboru.h"
#include "formats/PoradiKlicu.h"
#include "formats/SouradniceSveta.h"

#include <iostream>

namespace kveldor::cli {

int PrikazInfo(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    const auto poradi = argumenty.Volba("order", 1);
    const std::string cesta = argumenty.Dalsi("FILE");
    argumenty.Dokonceno();

    NactenySoubor soubor;
    NactiSoubor(cesta, volby, soubor);
    const TVysledekNacteni& obraz = soubor.obraz;
    const bool ok = obraz.Stav == kNacteno;
    // The status is printed as its numeric value, followed by the message for it in the option's
    // language.
    std::cout << "status: " << int(obraz.Stav) << "\n";
    std::cout << "message: " << ZpravaStavu(obraz.Stav, volby.jazyk) << "\n";
    if (!obraz.Chyba.empty()) std::cout << "error: " << obraz.Chyba << "\n";
    // A file that did not load reports no kind, even if its kind was recognized.
    std::cout << "kind: " << NazevDruhu(ok ? soubor.druh : kDruhZadny) << "\n";
    if (ok) {
        std::cout << "code: " << obraz.TypDat << "\n";
        std::cout << "class: " << obraz.TridaDat << "\n";
        std::cout << "width: " << obraz.Sirka << "\n";
        std::cout << "height: " << obraz.Vyska << "\n";
        std::cout << "value: " << KratkeCislo(obraz.Hodnoty.A) << " " << KratkeCislo(obraz.Hodnoty.B) << "\n";
        if (const auto wcs = TSouradniceSveta::ZHlavicky(soubor.tabulka, obraz.Sirka, obraz.Vyska)) {
            const auto geometrie = wcs->Geometrie();
            // The projection is printed even when no geometry can be derived; the geometry text is
            // appended only when present.
            std::cout << "wcs: " << wcs->Projekce() << (geometrie ? ", " + GeometrieText(*geometrie) : "") << "\n";
        }
        if (soubor.druh == kDruhSer) std::cout << "frames: " << soubor.pocetSnimku << "\n";
        if (soubor.druh == kDruhFits) {
            std::cout << "hdu: " << obraz.Puvod.hdu << "\n";
            std::cout << "compression: " << obraz.Puvod.TextKomprese() << "\n";
        }
        // The colour-filter pattern the file names, and where.
        const TVzorFiltruSouboru vzor = VzorFiltruNacteneho(soubor);
        std::cout << "bayer: " << NazevMasky(vzor.Maska);
        if (!vzor.Zdroj.empty()) std::cout << " (" << vzor.Zdroj << ")";
        std::cout << "\n";
    }
    // The header table as the viewer shows it under the preferred order.
    const TabulkaHlavicky tabulka =
        SeradPodlePoradiKlicu(soubor.tabulka, poradi ? NactiPoradiKlicu(poradi->front()) : std::vector<std::string>());
    for (const RadekTabulky& radek : tabulka)
        std::cout << "card: " << radek.Klic << " = " << radek.Hodnota << "\n";
    // Cards are listed even on failure, but the exit status still reports it.
    return ok ? 0 : 1;
}

} // namespace kveldor::cli
