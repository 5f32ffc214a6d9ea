/*
 * Picks the line that sequence playback loads next. It clamps the selection into the list, then
 * walks in the playing direction and skips every line that jeSer reports. When the selection
 * already sits on the last line in that direction, it wraps to the other end only with opakovat.
 */
#include "KrokPrehravani.h"

#include <algorithm>

namespace kveldor {

std::int32_t DalsiRadekPrehravani(std::int32_t pocet, std::int32_t vybrany, bool vpred, bool opakovat,
                                  const std::function<bool(std::int32_t)>& jeSer)
{
    if (pocet <= 0) return kKonecPrehravani;
    // A selection past the end counts as the last line, so with pocet 5 and vybrany 7 a forward
    // step wraps or ends.
    const std::int32_t i = std::clamp(vybrany, std::int32_t(-1), pocet - 1);
    const std::int32_t krok = vpred ? 1 : -1;
    const std::int32_t posledni = vpred ? pocet - 1 : 0;
    if (vpred ? i < pocet - 1 : i >= 1) {
        // The loop stops before posledni, so posledni is returned even when it is SER.
        for (std::int32_t j = i + krok; j != posledni; j += krok)
            if (!jeSer(j)) return j;
        return posledni;
    }
    if (!opakovat) return kKonecPrehravani;
    return vpred ? 0 : pocet - 1;
}

} // namespace kveldor
