// The viewer's pipeline for the verbs that stretch and draw: load on the
// recalculation pool, histogram, automatic stretch, display mapping.
#pragma once

#include "Prikazy.h"

#include "engine/AutomatickeRoztazeni.h"
#include "engine/VzorFiltruSouboru.h"
#include "engine/Vlakna.h"
#include "engine/Zobrazeni.h"

#include <memory>

namespace kveldor::cli {

// --auto's percentages when none are given: the settings' defaults.
constexpr double kVychoziMinimum = 1.0;
constexpr double kVychoziMaximum = 99.0;

struct ZpracovaniObrazu {
    ZpracovaniObrazu();

    // Loads as the viewer does and sizes the output bitmap; prints the
    // status message on failure.
    bool Nacti(const std::string& cesta, VolbyNacteni volby);
    // `ZjistiHistogram` unless the samples are counted already.
    void ZajistiHistogram();
    // The level search of the automatic stretch (histogram included),
    // starting from the sliders at 0 and the class's full range.
    TUrovne AutomatickeUrovne(double proMinimum, double proMaximum);
    // The colour-filter pattern the loaded file names (none when it names none).
    std::int32_t MaskaSouboru() const { return vzor.Maska; }
    // `PrekresliObraz` with the given settings (levels included).
    void Prekresli(const TNastaveniZobrazeni& nastaveni, TBitmapa* bmpHst = nullptr);

    TPracovniVlakna vlakna;
    TStavSnimku snimek;
    THistogramSnimku histogram;
    TZobrazeni zobrazeni;
    TVzorFiltruSouboru vzor;
};

// Reads "--auto [MIN MAX]" (defaults 1.0 and 99.0); nullopt when absent.
std::optional<std::pair<double, double>> CtiProcentaAuto(Argumenty& argumenty);

// --bayer RGGB|GRBG|GBRG|BGGR|none; nullopt when absent (the file's own
// pattern then applies).
std::optional<std::int32_t> CtiMasku(Argumenty& argumenty);
// --rotate 90|180|270 (clockwise degrees); 0 when absent.
long long CtiUhel(Argumenty& argumenty);
// --levels L U in the file's own values; nullopt when absent. The values are
// read when the option is found, so a bad number is a usage error before
// anything is loaded.
std::optional<std::pair<double, double>> CtiUrovne(Argumenty& argumenty);
// The levels L and U (file values) on the loaded image's stored scale.
void NastavUrovne(TNastaveniZobrazeni& nastaveni, const TStavSnimku& snimek, std::pair<double, double> urovne);
// Reads "--gamma G" (0.1 .. 9.9) into a new gamma table; null when absent.
std::shared_ptr<TTabulkaGamma> CtiGammu(Argumenty& argumenty);

// The arguments of the verbs that take only FILE and --auto MIN MAX.
struct SouborAProcenta {
    VolbyNacteni volby;
    double minimum = kVychoziMinimum;
    double maximum = kVychoziMaximum;
    std::string cesta;
};
SouborAProcenta CtiSouborAProcenta(Argumenty& argumenty);

} // namespace kveldor::cli
