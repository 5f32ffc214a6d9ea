// A hint to the kernel about large blocks of samples and pixels.
#pragma once

#include <cstdint>

namespace kveldor {

// Asks for huge pages for a block about to be written whole (far fewer page
// faults); harmless where the platform declines.
void NabidniVelkeStranky(void* blok, std::uint64_t bajtu);

} // namespace kveldor
