/*
 * Maps view pixels to the blocks under their centres: pixel i of n over b blocks takes block
 * floor((2i + 1) b / 2n), so 3 pixels over 6 blocks give blocks 1, 3 and 5.
 */
#include "Zmenseni.h"

#include <algorithm>

namespace kveldor {

std::vector<std::uint32_t> BlokyPodPixely(std::int32_t pixelu, std::int32_t bloku)
{
    std::vector<std::uint32_t> bloky(std::size_t(std::max(pixelu, 0)));
    const std::uint64_t n = std::uint64_t(std::max(pixelu, 1)), b = std::uint64_t(std::max(bloku, 0));
    for (std::size_t i = 0; i < bloky.size(); ++i) bloky[i] = static_cast<std::uint32_t>(((2 * i + 1) * b) / (2 * n));
    return bloky;
}

} // namespace kveldor
