#include "Prikazy.h"

#include "engine/Vlakna.h"
#include "engine/vypocet_medianu.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace kveldor::cli {

namespace {

// As the median panel shows values: one decimal when there is a fraction.
std::string Hodnota(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, v == std::trunc(v) ? "%.0f" : "%.1f", v);
    return text;
}

void Radek(const char* kanal, double minimum, double maximum, double median)
{
    std::cout << kanal << ": " << Hodnota(minimum) << " " << Hodnota(maximum) << " " << Hodnota(median) << "\n";
}

} // namespace

int PrikazStats(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    const std::string cesta = argumenty.Dalsi("FILE");
    argumenty.Dokonceno();

    NactenySoubor soubor;
    if (!NactiProPrikaz(cesta, volby, soubor)) return 1;
    const TVysledekNacteni& obraz = soubor.obraz;
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();
    TVysledekMedianu v;
    SpocitejMedian(v, obraz.TypDat, obraz.PocetPrvku, obraz.Sirka, obraz.Vyska, obraz.Data.data(),
                   vlakna.VlaknaPrepoctu);
    if (!v.SpocitanoR) {
        std::cerr << cesta << ": no statistics for pixel-format code " << obraz.TypDat << "\n";
        return 1;
    }
    Radek("R", v.MinimumR, v.MaximumR, v.MedianR);
    if (v.SpocitanoG) Radek("G", v.MinimumG, v.MaximumG, v.MedianG);
    if (v.SpocitanoB) Radek("B", v.MinimumB, v.MaximumB, v.MedianB);
    return 0;
}

} // namespace kveldor::cli
