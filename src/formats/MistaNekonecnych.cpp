/*
 * Records where non-finite samples sit as runs of consecutive indices of one kind, kept sorted by
 * start and disjoint. A single writer appends in rising order through Pridej. Per-slice recorders
 * are merged through Spoj by sorting on start and joining touching runs of equal kind. Najdi
 * binary-searches for the run that covers a sample.
 */
#include "MistaNekonecnych.h"

#include <algorithm>

namespace kveldor {

void TMistaNekonecnych::Pridej(std::uint64_t vzorek, TNekonecno druh)
{
    if (!behy_.empty()) {
        Beh& posledni = behy_.back();
        // Only an exact continuation lengthens the run: with a run starting at 10 and 3 long,
        // sample 13 of the same kind makes it 4 long, while 14 starts a new run.
        if (posledni.druh == druh && posledni.od + posledni.pocet == vzorek) {
            ++posledni.pocet;
            return;
        }
    }
    behy_.push_back({vzorek, 1, druh});
}

void TMistaNekonecnych::Spoj(std::vector<TMistaNekonecnych>& useky)
{
    for (TMistaNekonecnych& usek : useky) {
        behy_.insert(behy_.end(), usek.behy_.begin(), usek.behy_.end());
        usek.behy_.clear();
    }
    std::sort(behy_.begin(), behy_.end(), [](const Beh& a, const Beh& b) { return a.od < b.od; });
    std::vector<Beh> spojene;
    spojene.reserve(behy_.size());
    for (const Beh& b : behy_) {
        if (!spojene.empty() && spojene.back().druh == b.druh && spojene.back().od + spojene.back().pocet == b.od)
            spojene.back().pocet += b.pocet;
        else
            spojene.push_back(b);
    }
    behy_ = std::move(spojene);
}

std::optional<TNekonecno> TMistaNekonecnych::Najdi(std::uint64_t vzorek) const
{
    // The run just before the first one that starts after `vzorek` is the only one that can cover
    // it; its start is at most `vzorek`, so the subtraction below cannot wrap.
    auto za = std::upper_bound(behy_.begin(), behy_.end(), vzorek,
                               [](std::uint64_t v, const Beh& b) { return v < b.od; });
    if (za == behy_.begin()) return std::nullopt;
    const Beh& b = *std::prev(za);
    if (vzorek - b.od < b.pocet) return b.druh;
    return std::nullopt;
}

} // namespace kveldor
