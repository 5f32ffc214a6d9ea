// The stretch options shared by the verbs that draw an image as the viewer
// shows it (render, export): levels or the automatic stretch, gamma,
// inversion, colour-filter pattern, superpixel, orientation, JPEG quality.
#pragma once

#include "ZpracovaniObrazu.h"

#include "engine/Gamma.h"

#include <optional>
#include <string>

namespace kveldor::cli {

struct VolbyVykresleni {
    VolbyNacteni nacteni;
    TNastaveniZobrazeni nastaveni;
    std::optional<std::pair<double, double>> urovne; // --levels L U (file values)
    std::optional<std::pair<double, double>> procenta;   // --auto [MIN MAX]
    std::optional<std::int32_t> maska;                   // --bayer, else the file's own
    TTabulkaGamma gamma;
    long long uhel = 0;
    std::string zrcadlo;
    int kvalita = 90;
};

// Removes the options from the arguments; usage errors throw ChybaPouziti.
// The result is not copied: `nastaveni.Gamma` points into it.
void CtiVolbyVykresleni(Argumenty& argumenty, VolbyVykresleni& volby);

// Loads `cesta`, turns it and maps it into z.zobrazeni with the chosen
// levels; false (with the reason on stderr) when the file cannot be loaded.
bool Vykresli(ZpracovaniObrazu& z, const std::string& cesta, VolbyVykresleni& volby, TBitmapa* bmpHst = nullptr);

} // namespace kveldor::cli
