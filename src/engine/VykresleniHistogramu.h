// `VykresliHistogram`: draws 3 × 256 display groups as log-scaled bars into
// a 32-bit bitmap (255 × VyskaHistogramu in the viewer), shared by the window
// and the command-line tool.
#pragma once

#include "Bitmapa.h"
#include "TypyHistogramu.h"

namespace kveldor {

constexpr std::uint32_t kVyskaHistogramu = 100;
constexpr std::uint32_t kSirkaHistogramu = 255;

// Clears the bitmap to black and draws, for each group g from 255 down to 0,
// a bar of round(20 ln(group × H / M)) pixels rising from the bottom at
// x = g (group 255 falls outside a 255-pixel bitmap). Colour: channels 0, 1,
// 2 in red, green and blue, each pen merged into the pixels by bitwise OR;
// grey: channel 0 in white.
void VykresliHistogram(TBitmapa& bitmapa, const TSkupinyHistogramu& skupiny, bool barevny);

} // namespace kveldor
