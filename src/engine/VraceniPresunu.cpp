/*
 * Records move steps and undoes the newest one. Each listed file and each companion goes from the
 * folder's deleted-files subfolder back into the folder without overwriting. Any file that cannot
 * go back is reported together with its reason.
 */
#include "VraceniPresunu.h"

namespace kveldor {

namespace fs = std::filesystem;

void TKrokPresunu::Pridej(const std::string& obraz, const TPresun& presun)
{
    // Files that stayed are not recorded, and neither are their companions.
    if (!presun.presunut) return;
    obrazy.push_back(obraz);
    doprovodne.insert(doprovodne.end(), presun.doprovodne.begin(), presun.doprovodne.end());
}

void TZpetPresunu::Zaznamenej(TKrokPresunu krok)
{
    if (!krok.obrazy.empty()) kroky_.push_back(std::move(krok));
}

TVraceni TZpetPresunu::VratPosledni(Jazyk jazyk)
{
    TVraceni vraceni;
    if (kroky_.empty()) return vraceni;
    // The step is removed before any move, so files that fail to return are not retried by a later
    // undo; they appear only in `zustaly`.
    const TKrokPresunu krok = std::move(kroky_.back());
    kroky_.pop_back();
    vraceni.adresar = krok.adresar;
    const fs::path smazane = krok.adresar / kSlozkaSmazanych;
    const auto vrat = [&](const std::string& jmeno) {
        std::error_code chyba;
        if (PresunBezPrepsani(smazane / jmeno, krok.adresar / jmeno, chyba)) return true;
        std::string duvod = chyba.message();
        // A name already taken in the folder gets a message in the chosen language instead of the
        // system's text.
        if (chyba == std::errc::file_exists)
            duvod = jazyk == Jazyk::Cestina ? "ve složce už je soubor toho jména" : "a file of that name is in the folder";
        vraceni.zustaly.emplace_back(jmeno, duvod);
        return false;
    };
    for (const std::string& jmeno : krok.obrazy)
        if (vrat(jmeno)) vraceni.obrazy.push_back(jmeno);
    // Returned companions are only counted, not named.
    for (const std::string& jmeno : krok.doprovodne)
        if (vrat(jmeno)) ++vraceni.doprovodnych;
    return vraceni;
}

} // namespace kveldor
