// The part of a load shared by the readers of decoded samples (XISF, TIFF,
// PNG): the buffer of the image's pixel-format code, planes interleaved into
// it, and the finish that holds the samples as the FITS reader holds them
// (floats rescaled onto the 32-bit scale with their map back).
#pragma once

#include "FitsReader.h"

#include <cstdint>
#include <string>

namespace kveldor {

enum class TypVzorku : std::uint8_t { U8, U16, U32, F32, F64 };
unsigned BajtuTypu(TypVzorku typ);

struct PopisVzorku {
    std::uint32_t sirka = 0;
    std::uint32_t vyska = 0;
    unsigned kanalu = 1; // 1 (grey) or 3 (RGB)
    TypVzorku typ = TypVzorku::U8;
    std::uint64_t Pixelu() const { return std::uint64_t(sirka) * vyska; }
    // Bytes of all samples as stored, 0 on overflow.
    std::uint64_t BajtuVzorku() const;
    // The code the samples are held in: colour doubles are held as singles,
    // there being no colour code of doubles.
    std::uint32_t Kod() const;
};

// Ends a load in status 1 with the reason, nothing held.
void NeuspesneNacteni(TVysledekNacteni& vysledek, std::string duvod);

// Reserves the samples of the image; false (status 1 with the reason) when
// the sizes are empty or overflow or the memory cannot be had.
bool PripravObraz(TVysledekNacteni& vysledek, const PopisVzorku& popis);

// Copies samples in host order, plane after plane, into the reserved buffer
// (colour interleaved, colour doubles made singles). `sledovac` sees the
// copied pixels of the codes that are not rescaled afterwards.
void PrevedRoviny(const std::uint8_t* roviny, TVysledekNacteni& vysledek, const PopisVzorku& popis,
                  RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

// Once the buffer holds every sample in its code's layout: the float
// rescale (which `sledovac` sees), the map back to the file's values, sizes
// and status.
void DokonciObraz(TVysledekNacteni& vysledek, const PopisVzorku& popis, UkazatelPrubehu* ukazatel,
                  RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac);

} // namespace kveldor
