// Hints to the kernel and the allocator about blocks of samples and pixels.
#pragma once

#include <cstdint>

namespace kveldor {

// Asks for huge pages for a block about to be written whole (far fewer page
// faults); harmless where the platform declines.
void NabidniVelkeStranky(void* blok, std::uint64_t bajtu);

// Faults the block's pages in now, writable and with their content left as
// it is, so that the thread that writes the block later does not take the
// page faults: another worker takes them while that one is busy. Harmless
// where the kernel does not offer it.
void PripravStranky(void* blok, std::uint64_t bajtu);

// Work that goes through many files (thumbnails, medians, a folder's
// playback) frees and takes blocks of the same sizes over and over, each
// below a megabyte: the allocator keeps them for the next file instead of
// handing them back, since every fresh page costs a fault. Blocks of a
// megabyte and more are mapped on their own (SampleBuffer) and unaffected.
void PonechavejUvolneneBloky();

} // namespace kveldor
