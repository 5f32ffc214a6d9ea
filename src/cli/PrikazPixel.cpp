/*
 * Prints the value of one pixel and, when the header gives a world coordinate system, that pixel's
 * sky position. All arguments are read and checked for leftovers before the file loads, so usage
 * errors come before any file work.
 */
#include "Prikazy.h"

#include "formats/HodnotaPixelu.h"
#include "formats/SouradniceSveta.h"

#include <iostream>

namespace kveldor::cli {

int PrikazPixel(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    const std::string cesta = argumenty.Dalsi("FILE");
    const long long x = Argumenty::CeleCislo(argumenty.Dalsi("X"), "X");
    const long long y = Argumenty::CeleCislo(argumenty.Dalsi("Y"), "Y");
    argumenty.Dokonceno();
    // Negative coordinates are a usage error. Coordinates past the image edge are reported only
    // after loading, because the size is not known before then.
    if (x < 0 || y < 0) throw ChybaPouziti("X and Y count from 0");

    NactenySoubor soubor;
    if (!NactiProPrikaz(cesta, volby, soubor)) return 1;
    const TVysledekNacteni& obraz = soubor.obraz;
    if (x >= obraz.Sirka || y >= obraz.Vyska) {
        std::cerr << cesta << ": " << x << ", " << y << " lies outside the image of " << obraz.Sirka << " x "
                  << obraz.Vyska << "\n";
        return 1;
    }
    // The sample index is row-major, y × width + x. For example, x 3 and y 2 in a 10-wide image
    // give 23. Both values are widened to 64 bits before the multiply.
    std::cout << TextHodnoty(obraz.Data.data(), obraz.TypDat, std::uint64_t(y) * obraz.Sirka + std::uint64_t(x),
                             obraz.Hodnoty)
              << "\n";
    const auto wcs = TSouradniceSveta::ZHlavicky(soubor.tabulka, obraz.Sirka, obraz.Vyska);
    // If there is no coordinate system, or the conversion fails, the ra and dec lines are skipped
    // and the command still returns 0.
    if (const auto nebe = wcs ? wcs->NaNebe(double(x), double(y)) : std::nullopt) {
        std::cout << "ra: " << PevneDesetinne(nebe->ra, 8) << " " << RektascenzeText(nebe->ra) << "\n";
        std::cout << "dec: " << PevneDesetinne(nebe->dec, 8) << " " << DeklinaceText(nebe->dec) << "\n";
    }
    return 0;
}

} // namespace kveldor::cli
