#include "RozbalGzip.h"

#include "CteniSouboru.h"

#include <isa-l/igzip_lib.h>

#include <cstring>
#include <vector>

namespace kveldor {

namespace {

// Deflate cannot expand data by more than about 1032 : 1.
constexpr std::uint64_t kNejvyssiPomer = 1032;
constexpr std::uint64_t kKus = 4u << 20;

const char* TextChyby(int kod)
{
    switch (kod) {
    case ISAL_INVALID_BLOCK: return "invalid deflate block";
    case ISAL_INVALID_SYMBOL: return "invalid deflate symbol";
    case ISAL_INVALID_LOOKBACK: return "invalid deflate distance";
    case ISAL_INVALID_WRAPPER: return "not in gzip format";
    case ISAL_UNSUPPORTED_METHOD: return "unsupported compression method";
    case ISAL_INCORRECT_CHECKSUM: return "CRC check failed";
    default: return "cannot inflate";
    }
}

} // namespace

bool RozbalGzip(const std::string& cesta, SampleBuffer& cil, std::string& chyba)
{
    const CteniSouboru soubor(cesta);
    const std::uint64_t velikost = soubor.Velikost();
    std::uint8_t paticka[4] = {};
    if (velikost < 18 || soubor.Cti(velikost - 4, paticka, 4) != 4) {
        chyba = "gzip: file too short";
        return false;
    }
    // ISIZE: the inflated size modulo 2^32, little-endian.
    const std::uint64_t ohlaseno = std::uint64_t(paticka[0]) | std::uint64_t(paticka[1]) << 8 |
                                   std::uint64_t(paticka[2]) << 16 | std::uint64_t(paticka[3]) << 24;
    if (ohlaseno > velikost * kNejvyssiPomer) {
        chyba = "gzip: announced size " + std::to_string(ohlaseno) + " is beyond what " + std::to_string(velikost) +
                " compressed bytes can hold";
        return false;
    }
    if (!cil.Reserve(ohlaseno)) {
        chyba = "gzip: no memory for " + std::to_string(ohlaseno) + " bytes";
        return false;
    }
    inflate_state stav;
    isal_inflate_init(&stav);
    stav.crc_flag = ISAL_GZIP;
    stav.next_out = cil.data();
    stav.avail_out = static_cast<std::uint32_t>(ohlaseno);
    std::vector<std::uint8_t> vstup(kKus);
    std::uint64_t pozice = 0;
    while (stav.block_state != ISAL_BLOCK_FINISH) {
        if (stav.avail_in == 0) {
            if (pozice == velikost) {
                chyba = "gzip: unexpected end of file";
                return false;
            }
            const std::uint64_t precteno = soubor.Cti(pozice, vstup.data(), kKus);
            pozice += precteno;
            stav.next_in = vstup.data();
            stav.avail_in = static_cast<std::uint32_t>(precteno);
        }
        const std::uint32_t vstupPred = stav.avail_in, vystupPred = stav.avail_out;
        const int kod = isal_inflate(&stav);
        if (kod < 0) {
            chyba = std::string("gzip: ") + TextChyby(kod);
            return false;
        }
        if (stav.block_state != ISAL_BLOCK_FINISH && stav.avail_in == vstupPred && stav.avail_out == vystupPred) {
            chyba = stav.avail_out == 0 ? "gzip: inflates beyond the announced " + std::to_string(ohlaseno) + " bytes"
                                        : std::string("gzip: cannot inflate");
            return false;
        }
    }
    if (stav.total_out != ohlaseno) {
        chyba = "gzip: inflated " + std::to_string(stav.total_out) + " bytes, " + std::to_string(ohlaseno) +
                " announced";
        return false;
    }
    return true;
}

} // namespace kveldor
