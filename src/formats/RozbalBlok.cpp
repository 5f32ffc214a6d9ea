/*
 * Maps XISF codec names to one of three decoders and inflates a block into a buffer of exactly the
 * declared size, failing with a reason when the stream is damaged or yields more or fewer bytes.
 * Two bounds let a caller check sizes before decoding: the most a compressed size can inflate to,
 * and the most an uncompressed size can take once compressed.
 */
#include "RozbalBlok.h"

#include <isa-l/igzip_lib.h>
#include <lz4.h>
#include <zstd.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace kveldor {

bool KodekPodleJmena(std::string_view jmeno, Kodek& kodek)
{
    // lz4hc writes the same block format as lz4, so both decode alike; an unknown name leaves
    // kodek unchanged.
    if (jmeno == "zlib") kodek = Kodek::Zlib;
    else if (jmeno == "lz4" || jmeno == "lz4hc") kodek = Kodek::Lz4;
    else if (jmeno == "zstd") kodek = Kodek::Zstd;
    else return false;
    return true;
}

namespace {

std::uint64_t NasobNasycene(std::uint64_t a, std::uint64_t b)
{
    // Saturates at the largest value instead of wrapping, so a bound never comes out smaller than
    // it is.
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                                       : a * b;
}

bool RozbalZlib(const std::uint8_t* zdroj, std::uint64_t komprimovano, std::uint8_t* cil, std::uint64_t rozbaleno,
                std::string& chyba)
{
    auto stav = std::make_unique<inflate_state>();
    isal_inflate_init(stav.get());
    stav->crc_flag = ISAL_ZLIB;
    std::uint64_t vstupu = komprimovano, vystupu = rozbaleno;
    // Input and output are fed in pieces of 1 GiB; a 3 GiB output is given as three pieces.
    constexpr std::uint64_t kKus = std::uint64_t(1) << 30; // the inflater counts in 32 bits
    stav->next_in = const_cast<std::uint8_t*>(zdroj);
    stav->next_out = cil;
    while (true) {
        if (stav->avail_in == 0 && vstupu > 0) {
            stav->avail_in = std::uint32_t(std::min(vstupu, kKus));
            vstupu -= stav->avail_in;
        }
        if (stav->avail_out == 0 && vystupu > 0) {
            stav->avail_out = std::uint32_t(std::min(vystupu, kKus));
            vystupu -= stav->avail_out;
        }
        const std::uint32_t predVstupem = stav->avail_in, predVystupem = stav->avail_out;
        if (isal_inflate(stav.get()) < 0) {
            chyba = "the zlib stream is damaged";
            return false;
        }
        if (stav->block_state == ISAL_BLOCK_FINISH) break;
        // Neither side moved and the stream is not finished: with all output room used the stream
        // has more to give, otherwise its input ran out.
        if (stav->avail_in == predVstupem && stav->avail_out == predVystupem) {
            chyba = stav->avail_out == 0 && vystupu == 0 ? "the zlib stream inflates past the declared size"
                                                          : "the zlib stream ends before the declared size";
            return false;
        }
    }
    // A stream finishing early leaves output room unfilled, either in the current piece or in
    // pieces not yet given.
    if (vystupu != 0 || stav->avail_out != 0) {
        chyba = "the zlib stream inflates to less than the declared size";
        return false;
    }
    return true;
}

bool RozbalLz4(const std::uint8_t* zdroj, std::uint64_t komprimovano, std::uint8_t* cil, std::uint64_t rozbaleno,
               std::string& chyba)
{
    constexpr auto kMez = std::uint64_t(std::numeric_limits<int>::max());
    // The decoder takes int sizes, so larger blocks are refused before the narrowing casts.
    if (komprimovano > kMez || rozbaleno > kMez) {
        chyba = "an lz4 block over 2 GB";
        return false;
    }
    const int vysledek = LZ4_decompress_safe(reinterpret_cast<const char*>(zdroj), reinterpret_cast<char*>(cil),
                                             int(komprimovano), int(rozbaleno));
    // Decoding into exactly the declared room makes a longer stream fail, while a shorter one
    // returns a smaller count.
    if (vysledek < 0 || std::uint64_t(vysledek) != rozbaleno) {
        chyba = vysledek < 0 ? "the lz4 block is damaged or inflates past the declared size"
                             : "the lz4 block inflates to less than the declared size";
        return false;
    }
    return true;
}

bool RozbalZstd(const std::uint8_t* zdroj, std::uint64_t komprimovano, std::uint8_t* cil, std::uint64_t rozbaleno,
                std::string& chyba)
{
    // ZSTD_decompress returns an error when the frame needs more than the declared room, so only a
    // short result needs its own check.
    const std::size_t vysledek = ZSTD_decompress(cil, rozbaleno, zdroj, komprimovano);
    if (ZSTD_isError(vysledek)) {
        chyba = std::string("zstd: ") + ZSTD_getErrorName(vysledek);
        return false;
    }
    if (vysledek != rozbaleno) {
        chyba = "the zstd block inflates to less than the declared size";
        return false;
    }
    return true;
}

} // namespace

std::uint64_t NejvyssiRozbaleni(Kodek kodek, std::uint64_t komprimovano)
{
    switch (kodek) {
    case Kodek::Zlib: return NasobNasycene(komprimovano, 1032); // deflate's best: 258 bytes in 2 bits
    case Kodek::Lz4: return NasobNasycene(komprimovano, 256);   // a match length byte of 255 per byte
    case Kodek::Zstd: return NasobNasycene(komprimovano + 8, 32768); // an RLE block: 128 KiB from 4 bytes
    }
    return 0;
}

std::uint64_t NejvetsiKomprimovany(Kodek kodek, std::uint64_t rozbaleno)
{
    // The codecs' own bounds, with room for a frame's headers.
    switch (kodek) {
    case Kodek::Zlib: return rozbaleno + rozbaleno / 1000 + 64 + (rozbaleno >> 14) * 5;
    // E.g. 1 MiB for lz4: 1,048,576 + 4,112 + 16 = 1,052,704 bytes at most.
    case Kodek::Lz4: return rozbaleno + rozbaleno / 255 + 16;
    case Kodek::Zstd: return ZSTD_compressBound(rozbaleno) + 64;
    }
    return 0;
}

bool RozbalBlok(Kodek kodek, const std::uint8_t* zdroj, std::uint64_t komprimovano, std::uint8_t* cil,
                std::uint64_t rozbaleno, std::string& chyba)
{
    switch (kodek) {
    case Kodek::Zlib: return RozbalZlib(zdroj, komprimovano, cil, rozbaleno, chyba);
    case Kodek::Lz4: return RozbalLz4(zdroj, komprimovano, cil, rozbaleno, chyba);
    case Kodek::Zstd: return RozbalZstd(zdroj, komprimovano, cil, rozbaleno, chyba);
    }
    return false;
}

} // namespace kveldor
