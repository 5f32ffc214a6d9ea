// Checks made before LibRaw sees a file: layouts that send its parser into a
// loop that cannot be stopped from outside. LibRaw's C interface offers no
// way to interrupt the parser: its progress callback runs only between
// stages and its cancel flag is read only inside the decoders, so a damaged
// file is refused here instead.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kveldor {

// Empty when LibRaw may parse the file, else why not. A PhaseOne file (IIQ)
// cut short makes LibRaw read counts past its end and loop over them for
// minutes: its directory and every value the directory places in the file
// must lie inside the file.
std::string KontrolaPredLibRaw(std::span<const std::uint8_t> soubor);

} // namespace kveldor
