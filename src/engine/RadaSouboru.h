// A list of files measured one after another, each on all the workers: the
// reading of its samples and its measuring are both spread over them, so
// that only one file's samples are held at a time (memory stays that of
// the largest file). While one file is measured, the kernel is told that
// the next will be read, so that a disk's reading overlaps the measuring.
#pragma once

#include "VlaknaPrepoctu.h"

#include "formats/RozdelovacPrace.h"

#include <string>
#include <vector>

namespace kveldor {

class TRadaSouboru {
public:
    // `vlaken` workers (0: one per processor).
    explicit TRadaSouboru(unsigned vlaken);

    TVlaknaPrepoctu& Vlakna() { return vlakna_; }

    // Runs zmer(i), then hotovo(i), for i = 0, 1, ... on the calling thread.
    void Proved(const std::vector<std::string>& soubory, FunctionRef<void(std::size_t index)> zmer,
                FunctionRef<void(std::size_t index)> hotovo);

private:
    TVlaknaPrepoctu vlakna_;
};

} // namespace kveldor
