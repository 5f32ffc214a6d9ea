// Thumbnail samples: a file reduced to at most 400 samples on its long side
// by the means of the blocks they cover, on the unsigned 16-bit scale. The
// file is read in bands of rows, never held whole.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kveldor {

constexpr std::uint32_t kDelsiStranaNahledu = 400;

struct TRozmerNahledu {
    std::uint32_t Sirka = 0;
    std::uint32_t Vyska = 0;
    bool operator==(const TRozmerNahledu&) const = default;
};

// The thumbnail of a W × H image: the image itself up to 800 on its long
// side, otherwise 400 on the long side and the short side scaled, at least 1.
TRozmerNahledu RozmerNahledu(std::uint32_t sirka, std::uint32_t vyska);

// The levels a thumbnail found on its own samples, with the sample counts
// (from the percentages) that decided them.
struct TVlastniUrovne {
    bool Platne = false;
    std::uint64_t SpodniPocet = 0;
    std::uint64_t HorniPocet = 0;
    std::uint16_t Spodni = 0;
    std::uint16_t Horni = 0;
};

// Samples of one file, immutable once built and shared between runs.
struct TVzorkyNahledu {
    std::uint32_t Sirka = 0;
    std::uint32_t Vyska = 0;
    bool Barevny = false;          // three samples per pixel, R, G, B
    std::vector<std::uint16_t> Vzorky; // rows top to bottom

    // The last levels found on them: a change of the shared levels or of
    // gamma keeps the percentages, so its run skips the histogram.
    mutable std::mutex ZamekUrovni;
    mutable TVlastniUrovne Urovne;
};

// `ZmensiNaNahled`: reduces an image held in the in-memory layout of
// pixel-format code `kod` (W × H pixels, rows back to back) to the size
// `cil`, which may be smaller than RozmerNahledu(W, H) gives when the image
// was itself reduced. Null for the codes without a conversion (13, 15, 18).
std::shared_ptr<const TVzorkyNahledu> ZmensiNaNahled(std::uint32_t kod, const std::uint8_t* zdroj,
                                                     std::uint32_t sirka, std::uint32_t vyska, TRozmerNahledu cil);

// Why a file gave no thumbnail: the status and the reader's reason of the
// core loader's load of it, the load the viewer shows.
struct TSelhaniNahledu {
    std::uint8_t Stav = 0;
    std::string Chyba;
};

// `NactiDataNahledu`: the samples of a FITS, SER, RAW, XISF, TIFF or PNG
// file (by extension);
// null when the file cannot be made into a thumbnail, with the reason in
// `selhani`. The rows are read straight from the file and averaged into
// their blocks; a file that cannot be read so (XISF, TIFF and PNG, whose blocks,
// strips and rows are compressed as one, always) goes through the core
// loader (RAW as its embedded preview), which the thumbnail is then made from or which
// tells why there is none.
std::shared_ptr<const TVzorkyNahledu> NactiDataNahledu(const std::string& cesta, TSelhaniNahledu* selhani = nullptr);

// Data class (0, 1, 2) of a file as the viewer would load it, read from its
// header alone; -1 when it cannot be told.
std::int32_t TridaDatSouboru(const std::string& cesta);

} // namespace kveldor
