// Pixel-format codes, the load result, the current-image state and the
// header records shared by every reader and every consumer of samples.
#pragma once

#include "MistaNekonecnych.h"
#include "SampleBuffer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kveldor {

enum class Jazyk { Cestina, Anglictina };

// Pixel-format codes: the one integer through which every consumer reads the
// sample buffer.
enum KodFormatu : std::uint32_t {
    kU8Sedy = 0,
    kU8Barva = 1,
    kS8Sedy = 2,
    kU16Sedy = 3,
    kU16Barva = 4,
    kS16Sedy = 5,
    kS16Barva = 6,
    kU32Sedy = 7,
    kS32Sedy = 8,
    kU32Barva = 9,
    kF32Sedy = 10,
    kF32Barva = 11,
    kS64Sedy = 12,
    kU64Sedy = 13,
    kF64Sedy = 14,
    kF80Sedy = 15,
    kRawDekodovany = 16,
    kRawNahled = 17,
    kNeznamy = 18,
};

struct PopisFormatu {
    std::uint8_t vzorkuNaPixel; // samples per pixel
    std::uint8_t bajtuNaVzorek; // bytes per sample
    std::int8_t trida;          // data class, -1 for code 18
    std::uint8_t bitu;          // bit size shown in the info text
    bool desetinny;             // float samples
};

const PopisFormatu& Popis(std::uint32_t kod);
inline unsigned VzorkuNaPixel(std::uint32_t kod) { return Popis(kod).vzorkuNaPixel; }
inline unsigned BajtuNaVzorek(std::uint32_t kod) { return Popis(kod).bajtuNaVzorek; }
inline unsigned BajtuNaPixel(std::uint32_t kod) { return VzorkuNaPixel(kod) * BajtuNaVzorek(kod); }
inline std::int32_t TridaDatKodu(std::uint32_t kod) { return Popis(kod).trida; }
inline bool JeBarevnyKod(std::uint32_t kod) { return VzorkuNaPixel(kod) == 3; }
// Codes 16 and 17 count elements as samples, every other code as pixels.
inline bool PocitaVzorky(std::uint32_t kod) { return kod == kRawDekodovany || kod == kRawNahled; }

// The status bar's data-type text: "16 bit RGB integer", "???" for code 18.
std::string InfoTextFormatu(std::uint32_t kod, Jazyk jazyk);

// Load status codes.
enum StavNacteni : std::uint8_t {
    kNacteno = 0,
    kPoskozeny = 1,
    kChybiLibRaw = 2,
    kNeexistuje = 3,
    kRozsirenaData = 4,
};
std::string_view ZpravaStavu(std::uint8_t stav, Jazyk jazyk);

// Kind of the current file.
enum DruhSouboruKod : std::int32_t {
    kDruhZadny = 0,
    kDruhFits = 1,
    kDruhRaw = 2,
    kDruhSer = 3,
    kDruhXisf = 4,
    kDruhTiff = 5,
    kDruhPng = 6,
};

// One card of a FITS header. Both texts hold at most 255 characters.
struct TFitHeaderLine {
    std::string Klic;
    std::string Hodnota;
};

// One row of the header table while it is reordered by the user's keywords.
struct Tpar {
    std::string Klic;
    std::string Hodnota;
    bool Pouzito = false;
};

// A key/value row of the header table as the viewer shows it.
using RadekTabulky = TFitHeaderLine;
using TabulkaHlavicky = std::vector<RadekTabulky>;

constexpr std::size_t kMaxDelkaRetezce = 255;
std::string OrizniNa255(std::string_view text);

// Where in its file a FITS image was found. Only an uncompressed image of
// the primary HDU can have its header rewritten in place.
struct PuvodObrazu {
    std::uint32_t hdu = 0;     // 0: the primary HDU, n: the n-th extension
    std::string komprese;      // tile compression ("RICE_1", ...), empty when none
    bool gzip = false;         // the whole file is gzip-compressed
    bool Primarni() const { return hdu == 0 && komprese.empty() && !gzip; }
    // "none", "RICE_1", "gzip", "gzip + RICE_1"
    std::string TextKomprese() const;
};

// How the samples held in memory relate to the values the file holds. A
// sample s stands for the value A * s + B: float and 64-bit samples are
// rescaled onto the unsigned 32-bit scale, signed 8- and 16-bit ones held
// shifted. NaN and infinite samples of the file are held as the image's
// lowest sample, at or below every other sample of their channel; their
// count per channel lets statistics leave them out.
struct HodnotySouboru {
    double A = 1;
    double B = 0;
    std::array<std::uint64_t, 3> Nekonecnych{}; // R (or grey), G, B
    std::uint64_t NekonecnychCelkem() const { return Nekonecnych[0] + Nekonecnych[1] + Nekonecnych[2]; }
    std::shared_ptr<const TMistaNekonecnych> Mista; // null when every sample was finite
};

// The file's value of a sample held in memory: the one place the map is applied.
inline double HodnotaSouboru(const HodnotySouboru& hodnoty, double vzorek) { return hodnoty.A * vzorek + hodnoty.B; }

// What the FITS and RAW load routines return.
struct TVysledekNacteni {
    SampleBuffer Data;
    std::uint8_t Stav = kNacteno;
    std::uint32_t Sirka = 0;
    std::uint32_t Vyska = 0;
    std::uint32_t TypDat = kNeznamy;
    double BZero = 0;
    double BScale = 1;
    std::int32_t TridaDat = 0;
    std::uint64_t PocetPrvku = 0;
    HodnotySouboru Hodnoty;
    std::string Chyba; // a reader's own error text, when it has one
    PuvodObrazu Puvod;
    bool BezNahledu = false; // a RAW asked for its preview had none and was decoded
};

// The current image: one set per owner (the main window, a test, the CLI).
struct TStavSnimku {
    SampleBuffer SurovaData;
    std::uint64_t PocetPrvku = 0;
    std::uint32_t SirkaSnimku = 0;
    std::uint32_t VyskaSnimku = 0;
    std::uint32_t TypDatSnimku = kS16Sedy;
    std::int32_t TridaDat = 1;
    std::int32_t DruhSouboru = kDruhZadny;
    std::uint64_t PocetSnimku = 0;
    std::int64_t AktualniSnimek = 0;
    std::uint8_t OrientaceExif = 0;
    bool NacitaniBezi = false;
    std::uint8_t ChybaSouboru = 0;
    bool HistogramZjisten = false;
    PuvodObrazu Puvod; // FITS: the HDU and compression of the samples
    HodnotySouboru Hodnoty;

    std::uint64_t PocetPixelu() const { return std::uint64_t(SirkaSnimku) * VyskaSnimku; }
    // Takes the samples and description of a successful load.
    void Prevezmi(TVysledekNacteni& vysledek);
    // Frees the samples (the window adds its own bitmaps and SER file).
    void UvolniData();
};

// Progress indicator seen from the readers; the window supplies a real one.
class UkazatelPrubehu {
public:
    virtual ~UkazatelPrubehu() = default;
    virtual void NastavPozici(int procent) = 0;
    virtual void Zobraz() {}
    // Lets the window repaint during a long load.
    virtual void ZpracujZpravy() {}
};

} // namespace kveldor
