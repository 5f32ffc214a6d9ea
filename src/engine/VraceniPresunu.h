// Undo of the moves into "_smazano_": each action that moved listed files
// aside (Delete, the bulk move, a rejection in the culling table) records
// one step; taking a step back moves its files, companions included, back
// into their folder, newest step first. A name taken there meanwhile is
// never replaced: that file stays in "_smazano_" and the reason is given.
#pragma once

#include "PresunSouboru.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kveldor {

struct TKrokPresunu {
    std::filesystem::path adresar;
    std::vector<std::string> obrazy;     // the listed files moved
    std::vector<std::string> doprovodne; // their companions moved with them

    // Adds a file as PresunDoSmazanych left it (nothing when it stayed).
    void Pridej(const std::string& obraz, const TPresun& presun);
};

struct TVraceni {
    std::filesystem::path adresar;
    std::vector<std::string> obrazy;                          // listed files back in the folder
    std::size_t doprovodnych = 0;                             // companions back with them
    std::vector<std::pair<std::string, std::string>> zustaly; // files left in _smazano_, and why
};

class TZpetPresunu {
public:
    // Records a finished step; one that moved nothing is not kept.
    void Zaznamenej(TKrokPresunu krok);
    bool Prazdny() const { return kroky_.empty(); }
    std::size_t Kroku() const { return kroky_.size(); }
    // Moves the newest step's files back and forgets the step.
    TVraceni VratPosledni(Jazyk jazyk);

private:
    std::vector<TKrokPresunu> kroky_;
};

} // namespace kveldor
