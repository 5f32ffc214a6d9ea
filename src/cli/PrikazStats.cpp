/*
 * Prints the minimum, maximum and median of each computed channel of a loaded file, then the count
 * of non-finite values. With --stored, no value table is passed, so the statistics cover the
 * stored samples, and numbers print in the median panel's form. Otherwise they print as shortest
 * round-trip decimals.
 */
#include "Prikazy.h"

#include "engine/Vlakna.h"
#include "engine/vypocet_medianu.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace kveldor::cli {

namespace {

// As the median panel shows stored samples: one decimal when there is a fraction.
std::string UlozenyVzorek(double v)
{
    char text[64];
    // For example, 12.0 prints as "12" and 12.34 as "12.3".
    std::snprintf(text, sizeof text, v == std::trunc(v) ? "%.0f" : "%.1f", v);
    return text;
}

} // namespace

int PrikazStats(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    const bool ulozene = argumenty.Prepinac("stored");
    const std::string cesta = argumenty.Dalsi("FILE");
    argumenty.Dokonceno();

    NactenySoubor soubor;
    if (!NactiProPrikaz(cesta, volby, soubor)) return 1;
    const TVysledekNacteni& obraz = soubor.obraz;
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();
    TVysledekMedianu v;
    // Passing nullptr for --stored leaves out the file's value mapping.
    SpocitejMedian(v, obraz.TypDat, obraz.PocetPrvku, obraz.Sirka, obraz.Vyska, obraz.Data.data(),
                   vlakna.VlaknaPrepoctu, ulozene ? nullptr : &obraz.Hodnoty);
    // When no R statistics were computed, the pixel format is taken as unsupported and the command
    // exits 1.
    if (!v.SpocitanoR) {
        std::cerr << cesta << ": no statistics for pixel-format code " << obraz.TypDat << "\n";
        return 1;
    }
    auto radek = [&](const char* kanal, double minimum, double maximum, double median) {
        // The function pointer picks one format for all three numbers of a row.
        auto text = ulozene ? &UlozenyVzorek : &KratkeCislo;
        std::cout << kanal << ": " << text(minimum) << " " << text(maximum) << " " << text(median) << "\n";
    };
    radek("R", v.MinimumR, v.MaximumR, v.MedianR);
    // The G and B rows appear only for channels that were computed.
    if (v.SpocitanoG) radek("G", v.MinimumG, v.MaximumG, v.MedianG);
    if (v.SpocitanoB) radek("B", v.MinimumB, v.MaximumB, v.MedianB);
    std::cout << "nonfinite: " << obraz.Hodnoty.NekonecnychCelkem() << "\n";
    return 0;
}

} // namespace kveldor::cli
