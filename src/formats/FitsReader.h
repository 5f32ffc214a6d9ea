// Reads the primary header and the primary image of a FITS file.
#pragma once

#include "RozdelovacPrace.h"
#include "definice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kveldor {

struct Extremy;

// Sees the samples of elements [od, po) in their final form while they are
// still in the cache; called from the worker that made them, `usek` being
// the slice number of the RozdelovacPrace. The engine counts its histogram
// so, instead of reading all the samples once more.
class SledovacVzorku {
public:
    virtual ~SledovacVzorku() = default;
    virtual void Vzorky(unsigned usek, const std::uint8_t* data, std::uint32_t kod, std::uint64_t od,
                        std::uint64_t po) = 0;
};

class TFitsReader {
public:
    // Opens the file read-only when it exists; a file that exists but cannot
    // be opened throws std::system_error.
    explicit TFitsReader(const std::string& jmenoSouboru);
    // Reads a file held in memory (an inflated .gz, a rebuilt header); the
    // block must outlive the reader.
    TFitsReader(const std::uint8_t* pamet, std::uint64_t velikost);
    ~TFitsReader();
    TFitsReader(const TFitsReader&) = delete;
    TFitsReader& operator=(const TFitsReader&) = delete;

    // Parses the cards of the header that starts at byte `od` (0: the
    // primary one); true when they describe a readable image.
    bool CtiHlavicku(std::uint64_t od = 0);
    // Bytes the file must hold after the data offset for every plane the
    // header announces; 0 when that product overflows.
    std::uint64_t OhlasenychBajtu() const;
    // Bytes the converted samples take in memory; 0 on overflow or for the
    // codes that are not read (13, 15 and above).
    std::uint64_t BajtuVPameti() const;
    // Reads and converts the primary data into `cil` (BajtuVPameti bytes).
    // Returns the bytes written, 0 when the file is too short or unreadable.
    // `sledovac`, when given, sees every converted slice.
    std::uint64_t CtiData(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac = nullptr,
                          SledovacVzorku* sledovac = nullptr);
    // Takes the extremes and non-finite counts that the slices of a read
    // measured, for the rescale that follows.
    void PrevezmiExtremy(const std::vector<Extremy>& useky);

    // Reads `bajtu` stored bytes from `odDat` bytes past the data offset: the
    // thumbnails read only the rows they take.
    bool CtiUlozene(void* cil, std::uint64_t odDat, std::uint64_t bajtu)
    {
        return Otevreno() &&
               CtiBloky(static_cast<std::uint8_t*>(cil), static_cast<std::uint64_t>(PosunDat) + odDat, bajtu);
    }

    std::uint64_t VelikostSouboru() const { return velikostSouboru_; }
    bool Otevreno() const { return fd_ >= 0 || pamet_ != nullptr; }

    std::vector<TFitHeaderLine> Hlavicka;
    std::int64_t PocetRadku = 0;
    std::int64_t PosunDat = 0;
    std::uint64_t Naxis1 = 0;
    std::uint64_t Naxis2 = 0;
    std::uint64_t Naxis = 0;
    std::uint64_t Naxis3 = 0; // kept whole: a cube of 259 planes is no colour image
    std::uint32_t TypDat = kU8Sedy;
    bool Extend = false;
    std::int16_t Nextend = 0;
    std::uint8_t BajtuNaVzorek = 0;
    double BZero = 0;
    double BScale = 0;
    std::int8_t Bitpix = 0;
    double Minimum = 0;
    double Maximum = 0;
    std::uint64_t NekonecnychVzorku = 0; // NaN and infinite samples seen by CtiData
    std::array<std::uint64_t, 3> NekonecnychVKanalu{}; // the same per plane (R, G, B)
    UkazatelPrubehu* Ukazatel = nullptr;

private:
    bool InterpretujKartu(const std::string& klic, const std::string& hodnota);
    void VyberFormat();
    bool CtiBloky(std::uint8_t* cil, std::uint64_t pozice, std::uint64_t bajtu);

    int fd_ = -1;
    const std::uint8_t* pamet_ = nullptr;
    std::uint64_t velikostSouboru_ = 0;
};

// The viewer's load routine: fills `vysledek` (reusing the block it already
// holds when large enough) or sets its status; fills `tabulka` when given.
void NactiFits(TVysledekNacteni& vysledek, const std::string& jmenoSouboru, UkazatelPrubehu* ukazatel,
               TabulkaHlavicky* tabulka, RozdelovacPrace* rozdelovac = nullptr, SledovacVzorku* sledovac = nullptr);

// Moves float and 64-bit samples onto the unsigned 32-bit scale that the
// histogram and the display use. Non-finite samples become the lowest value;
// when `maNekonecne`, the map returned records where they were.
// `sledovac` sees the rescaled samples; it is not called when nothing needs
// rescaling. `pixelu` counts pixels (three samples each for colour codes).
// Returns the map back from a rescaled sample to the value it was (its A
// and B; the identity when nothing moved).
HodnotySouboru PreskalujNaRozsah32(void* data, std::uint32_t kod, std::uint64_t pixelu, double minimum, double maximum,
                         bool maNekonecne, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac,
                         SledovacVzorku* sledovac = nullptr);

} // namespace kveldor
