/*
 * Draws a file as the viewer would and writes the display bitmap, and optionally the histogram
 * panel, as PNG or JPEG. All options are removed before Dokonceno, so leftover arguments fail
 * before any loading.
 */
#include "Prikazy.h"
#include "VolbyVykresleni.h"
#include "ZapisObrazku.h"

#include "engine/VykresleniHistogramu.h"

#include <iostream>

namespace kveldor::cli {

int PrikazRender(Argumenty& argumenty)
{
    VolbyVykresleni volby;
    CtiVolbyVykresleni(argumenty, volby);
    const auto histogramPng = argumenty.Volba("histogram", 1);
    const std::string cesta = argumenty.Dalsi("FILE");
    const std::string vystup = argumenty.Dalsi("OUT");
    argumenty.Dokonceno();

    ZpracovaniObrazu z;
    TBitmapa bmpHst;
    // The histogram bitmap is sized only when it is asked for. Otherwise Vykresli receives
    // nullptr.
    if (histogramPng) bmpHst.NastavVelikost(kSirkaHistogramu, kVyskaHistogramu);
    if (!Vykresli(z, cesta, volby, histogramPng ? &bmpHst : nullptr)) return 1;

    // With --superpixel, the superpixel bitmap is written instead of the full output bitmap.
    const TBitmapa& obraz = volby.nastaveni.Superpixel ? z.zobrazeni.SuperpixelBitmapa : z.zobrazeni.VystupniBitmapa;
    std::string chyba;
    // The histogram is written only if the main picture succeeded. Either failure leaves its
    // reason in chyba.
    if (!ZapisObrazek(obraz, vystup, volby.kvalita, chyba) ||
        (histogramPng && !ZapisObrazek(bmpHst, (*histogramPng)[0], volby.kvalita, chyba))) {
        std::cerr << "kveldor-cli render: " << chyba << "\n";
        return 1;
    }
    return 0;
}

} // namespace kveldor::cli
