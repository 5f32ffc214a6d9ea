// A list of files measured in two lanes, so that one file's reading and
// page faults (work of a single thread) overlap the other's measuring
// instead of leaving the other workers waiting. Each lane owns half of the
// workers; results are handed over in the order of the list.
#pragma once

#include "VlaknaPrepoctu.h"

#include "formats/RozdelovacPrace.h"

#include <memory>
#include <vector>

namespace kveldor {

class TDvaProudy {
public:
    // `vlaken` workers in all (0: one per processor) for `souboru` files:
    // one lane when either is 1.
    TDvaProudy(unsigned vlaken, std::size_t souboru);
    ~TDvaProudy();

    unsigned Proudu() const { return static_cast<unsigned>(pooly_.size()); }
    TVlaknaPrepoctu& Vlakna(unsigned proud) { return *pooly_[proud]; }

    // Runs zmer(lane, i) for every i < souboru on the lanes' threads, and
    // hotovo(i) on the calling thread for i = 0, 1, ... as each is done.
    void Proved(FunctionRef<void(unsigned proud, std::size_t index)> zmer, FunctionRef<void(std::size_t index)> hotovo);

private:
    std::size_t souboru_;
    std::vector<std::unique_ptr<TVlaknaPrepoctu>> pooly_;
};

} // namespace kveldor
