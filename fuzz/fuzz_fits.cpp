// FITS: the whole viewer load (header, size checks, conversion, rescale)
// and the engine on the samples. Mutations work on whole 80-byte cards as
// well as on bytes, so that headers stay headers long enough to reach the
// data paths.
#include "SpolecneFuzz.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::size_t kKarta = 80;
constexpr std::size_t kKaretVHlavicce = 72; // the first two blocks

// With the keywords of a tile-compressed image's table.
constexpr std::array kKlice{"SIMPLE",  "BITPIX",   "NAXIS",   "NAXIS1",   "NAXIS2",  "NAXIS3",  "BZERO",
                            "BSCALE",  "EXTEND",   "NEXTEND", "END",      "COMMENT", "HISTORY", "XTENSION",
                            "PCOUNT",  "THEAP",    "TFIELDS", "TFORM1",   "TTYPE1",  "ZIMAGE",  "ZCMPTYPE",
                            "ZBITPIX", "ZNAXIS",   "ZNAXIS1", "ZNAXIS2",  "ZNAXIS3", "ZTILE1",  "ZTILE2",
                            "ZTILE3",  "ZVAL1",    "ZVAL2",   "ZQUANTIZ", "ZDITHER0", "ZSCALE", "ZZERO",
                            "ZBLANK"};
constexpr std::array kHodnoty{"8",          "16",        "32",           "-32",        "64",
                              "-64",        "80",        "+16",          "0",          "1",
                              "2",          "3",         "4",            "259",        "65536",
                              "4294967296", "2147483648", "140737488355328", "18446744073709551615",
                              "99999999999999999999", "1.0D2", "0.5",   "-1",         "-128",
                              "32768",      "NaN",       "1E308",        "-1E308",     "1E-308",
                              "T",          "'text'",    "3 / planes",   "",           "==",
                              "'RICE_1'",   "'GZIP_1'",  "'GZIP_2'",     "'PLIO_1'",   "'HCOMPRESS_1'",
                              "'1PB(99)'",  "'1QB'",     "'1PI(9)'",     "'1D'",       "'BINTABLE'",
                              "'IMAGE'",    "'NO_DITHER'", "'SUBTRACTIVE_DITHER_2'", "10000", "16"};

void NapisKartu(std::uint8_t* karta, std::mt19937& nahoda)
{
    std::array<char, kKarta + 1> text{};
    std::snprintf(text.data(), text.size(), "%-8s= %20s", kKlice[nahoda() % kKlice.size()],
                  kHodnoty[nahoda() % kHodnoty.size()]);
    const std::size_t delka = std::strlen(text.data());
    std::memset(karta, ' ', kKarta);
    std::memcpy(karta, text.data(), delka);
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::mt19937 nahoda(seed);
    const std::size_t karet = std::min(size / kKarta, kKaretVHlavicce);
    if (karet == 0 || nahoda() % 3 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const std::size_t k = nahoda() % karet;
    switch (nahoda() % 4) {
    case 0: NapisKartu(data + k * kKarta, nahoda); break;
    case 1: std::memcpy(data + k * kKarta, data + (nahoda() % karet) * kKarta, kKarta); break;
    case 2: // a new card pushes the rest of the file down
        if (size + kKarta <= maxSize) {
            std::memmove(data + (k + 1) * kKarta, data + k * kKarta, size - k * kKarta);
            size += kKarta;
        }
        NapisKartu(data + k * kKarta, nahoda);
        break;
    default: { // a card removed
        std::memmove(data + k * kKarta, data + (k + 1) * kKarta, size - (k + 1) * kKarta);
        size -= kKarta;
        break;
    }
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kveldor;
    // A gzip stream is named as one, so that it takes the inflating path.
    const bool gzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    const std::string cesta = fuzz::ZapisVstup(data, size, gzip ? ".fits.gz" : ".fits");
    NactenySoubor soubor;
    NactiSoubor(cesta, VolbyNacteni{}, soubor);
    if (soubor.obraz.Stav != kNacteno && soubor.obraz.Stav != kPoskozeny && soubor.obraz.Stav != kRozsirenaData)
        std::abort();
    fuzz::ProjdiEnginem(soubor, size > 0 ? data[size - 1] : 0);
    return 0;
}
