// Hints to the kernel about large blocks of samples and pixels.
#pragma once

#include <cstdint>

namespace kveldor {

// Asks for huge pages for a block about to be written whole (far fewer page
// faults); harmless where the platform declines.
void NabidniVelkeStranky(void* blok, std::uint64_t bajtu);

// Faults the pages of a new block in with one call, instead of one fault per
// page at first touch, which costs microseconds each; for blocks that are
// written whole straight away. Harmless where the platform declines.
void PredpripravStranky(void* blok, std::uint64_t bajtu);

} // namespace kveldor
