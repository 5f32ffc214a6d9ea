#include "PlioDlazdice.h"

#include <algorithm>

namespace kveldor {

// The list: a header, then instructions of a 4-bit opcode and 12 bits of
// data. The old header is three words, the third the list's length; the
// new one says its own length in its second word, has a negative third and
// the list's length in the fourth and fifth (15 bits each). The value being
// drawn (`hodnota`) and the position (`x`, from 1) carry from one
// instruction to the next.
bool RozbalPlio(const std::int16_t* seznam, std::size_t slov, std::int32_t* cil, std::size_t pixelu)
{
    if (slov < 3) return false;
    std::int64_t delka = seznam[2], prvni = 3;
    if (delka <= 0) {
        if (slov < 5) return false;
        delka = std::int64_t(seznam[4]) * 32768 + seznam[3];
        prvni = seznam[1];
    }
    if (delka <= 0 || static_cast<std::uint64_t>(delka) != slov || prvni < 3) return false;
    std::size_t op = 0;                // next pixel written
    std::uint64_t x = 1;               // position of the next run
    std::uint32_t hodnota = 1;         // wraps as the 32-bit arithmetic it stands for
    auto beh = [&](std::uint64_t n, int opcode) {
        // A run of n pixels from x: zeros, the value, or zeros ending in it.
        const std::uint64_t konec = x + n - 1; // last position of the run
        if (x <= pixelu && n > 0) {
            const std::size_t po = static_cast<std::size_t>(std::min<std::uint64_t>(konec, pixelu));
            const std::int32_t v = opcode == 4 ? static_cast<std::int32_t>(hodnota) : 0;
            std::fill(cil + op, cil + po, v);
            if (opcode == 5 && konec <= pixelu) cil[po - 1] = static_cast<std::int32_t>(hodnota);
            op = po;
        }
        x = konec + 1;
    };
    for (std::int64_t ip = prvni; ip < delka && x <= pixelu; ++ip) {
        const std::int32_t slovo = seznam[ip];
        const int opcode = slovo / 4096; // negative words are no instruction
        const std::uint32_t data = static_cast<std::uint32_t>(slovo & 4095);
        switch (opcode) {
        case 0:
        case 4:
        case 5: beh(data, opcode); break;
        case 1:
            if (ip + 1 >= delka) return false;
            hodnota = (static_cast<std::uint32_t>(static_cast<std::int32_t>(seznam[ip + 1])) << 12) + data;
            ++ip;
            break;
        case 2: hodnota += data; break;
        case 3: hodnota -= data; break;
        case 6:
        case 7:
            hodnota = opcode == 6 ? hodnota + data : hodnota - data;
            if (x <= pixelu) cil[op++] = static_cast<std::int32_t>(hodnota);
            ++x;
            break;
        default: break;
        }
    }
    std::fill(cil + op, cil + pixelu, 0);
    return true;
}

} // namespace kveldor
