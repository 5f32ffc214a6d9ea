// Where a float file held NaN or infinite samples. Memory holds them as the
// image's lowest sample (the display and the histogram need a number); the
// read-out names them from these runs of sample indices.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kveldor {

enum class TNekonecno : std::uint8_t { NaN, Plus, Minus };

// The kind of a non-finite value; nullopt for a finite one.
template <typename T> std::optional<TNekonecno> DruhNekonecna(T v)
{
    if (std::isnan(v)) return TNekonecno::NaN;
    if (!std::isinf(v)) return std::nullopt;
    return v > 0 ? TNekonecno::Plus : TNekonecno::Minus;
}

class TMistaNekonecnych {
public:
    struct Beh {
        std::uint64_t od = 0;
        std::uint64_t pocet = 0;
        TNekonecno druh = TNekonecno::NaN;
    };

    // Samples are added in rising order; a neighbour of the same kind
    // lengthens the last run.
    void Pridej(std::uint64_t vzorek, TNekonecno druh);
    // The runs of other slices, in any order: sorted and joined.
    void Spoj(std::vector<TMistaNekonecnych>& useky);
    std::optional<TNekonecno> Najdi(std::uint64_t vzorek) const;
    bool Prazdne() const { return behy_.empty(); }
    const std::vector<Beh>& Behy() const { return behy_; }

private:
    std::vector<Beh> behy_; // by `od`, disjoint
};

} // namespace kveldor
