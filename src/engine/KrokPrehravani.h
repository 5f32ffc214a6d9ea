// The step rule of sequence playback: which line of the file list the slide
// show loads next. A plain function, so that the window, the command-line
// tool and the tests share it.
#pragma once

#include <cstdint>
#include <functional>

namespace kveldor {

inline constexpr std::int32_t kKonecPrehravani = -1;

// The line after `vybrany` in the playing direction whose file is not a SER
// video (`jeSer(i)` tells for line i); when only SER videos remain, the last
// line in that direction. At the end of the list: the first line of the
// other end with `opakovat`, otherwise kKonecPrehravani, which is also the
// answer for an empty list. A `vybrany` of -1 (nothing selected) starts
// before the first line.
std::int32_t DalsiRadekPrehravani(std::int32_t pocet, std::int32_t vybrany, bool vpred, bool opakovat,
                                  const std::function<bool(std::int32_t)>& jeSer);

} // namespace kveldor
