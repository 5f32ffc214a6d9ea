// The EXIF reader and the JPEG decoder on raw bytes, as a RAW file's
// embedded preview hands them over.
#include "formats/exif.h"
#include "formats/jpeg.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kveldor;
    const std::span<const std::uint8_t> jpeg(data, size);
    TabulkaHlavicky tabulka;
    std::uint8_t orientace = 0;
    CtiExif(jpeg, tabulka, orientace);

    SampleBuffer obraz;
    DekodovanyJpeg popis;
    const unsigned delitel = 1u << (size % 4); // the thumbnails decode scaled down
    if (DekodujJpeg(jpeg, obraz, popis, delitel) &&
        obraz.size() != std::size_t(popis.sirka) * popis.vyska * 3)
        std::abort();
    return 0;
}
