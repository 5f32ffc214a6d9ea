// The table of damaged and hostile FITS files with the status each must end
// in: the reader's tests and the window's agreement with kveldor-cli share it.
#pragma once

#include <cstdint>
#include <vector>

namespace kveldor::test {

struct PripadPoskozeni {
    const char* popis;
    std::vector<std::uint8_t> bajty;
    std::uint8_t stav;
};

std::vector<PripadPoskozeni> PoskozeneFits();

} // namespace kveldor::test
