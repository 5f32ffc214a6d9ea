/*
 * Moves each rejected file into the deleted-files folder beside it and reports on standard error
 * what moved and what stayed. Any file that did not move, or any companion left behind, makes the
 * result false.
 */
#include "PresunOdmitnutych.h"

#include "engine/PresunSouboru.h"

#include <filesystem>
#include <iostream>

namespace kveldor::cli {

bool PresunOdmitnute(const std::vector<std::string>& cesty)
{
    namespace fs = std::filesystem;
    std::size_t presunuto = 0;
    bool cele = true;
    for (const std::string& cesta : cesty) {
        const fs::path soubor(cesta);
        const std::string nazev = soubor.filename().string();
        // A bare file name has no parent path, so its folder is the current directory.
        const fs::path adresar = soubor.has_parent_path() ? soubor.parent_path() : fs::path(".");
        const TPresun presun = PresunDoSmazanych(adresar, nazev, Jazyk::Anglictina);
        if (!presun.presunut) {
            cele = false;
            std::cerr << "stayed: " << cesta << ": " << presun.chyba << "\n";
            // A file that stays is still counted in the total of the summary line below.
            continue;
        }
        ++presunuto;
        std::cerr << "moved: " << cesta << " into " << (adresar / kSlozkaSmazanych).string() << "\n";
        // The main file did move, but each companion that stayed still makes the whole run
        // incomplete.
        for (const auto& [doprovodny, duvod] : presun.zustaly) {
            cele = false;
            std::cerr << "stayed: " << (adresar / doprovodny).string() << " (beside " << nazev << "): " << duvod << "\n";
        }
    }
    std::cerr << "moved " << presunuto << " of " << cesty.size() << " rejected files\n";
    return cele;
}

} // namespace kveldor::cli
