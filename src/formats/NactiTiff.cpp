/*
 * Loads the first page of a TIFF file through libtiff into a TVysledekNacteni, or reads only its
 * descriptive tags. OtevriTiff opens the file and routes libtiff's errors into a string.
 * CtiRozlozeni turns the tags into a Rozlozeni and refuses what the loader cannot hold. NactiTiff
 * checks the announced size against the file, prepares the image and lets CteniTiff decode strips
 * or tiles, plane by plane, into it. The message string must outlive the TIFF handle, and every
 * refusal is thrown and turned into NeuspesneNacteni's reason.
 */
#include "NactiTiff.h"

#include "CteniSouboru.h"
#include "ObrazZeVzorku.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <unistd.h>
#include <vector>

namespace kveldor {

namespace {

// A compressed file cannot hold more than this many times its size (LZW's
// longest codes); larger claims are refused before any allocation.
constexpr std::uint64_t kNejvyssiPomer = 4096;

// Thrown for any refusal; NactiTiff and NactiZnackyTiff catch it and pass duvod on as the reason.
struct ChybaTiff {
    std::string duvod;
};

// libtiff reports through this instead of the standard error stream; the
// first message is the reason given to the user.
int ZachytChybu(TIFF*, void* zprava, const char* modul, const char* format, va_list argumenty)
{
    auto& text = *static_cast<std::string*>(zprava);
    if (!text.empty()) return 1;
    char radek[512];
    // The message is formatted into 512 bytes, so a longer one is cut to 511 characters, and the
    // module name, or "libtiff" without one, is put in front.
    std::vsnprintf(radek, sizeof radek, format, argumenty);
    text = std::string(modul ? modul : "libtiff") + ": " + radek;
    return 1;
}

int ZahodVarovani(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct ZavriTiff {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct UvolniVolby {
    void operator()(TIFFOpenOptions* volby) const { TIFFOpenOptionsFree(volby); }
};

// Opens the file for libtiff with its messages caught into `zprava`; throws
// ChybaTiff when it is no TIFF.
std::unique_ptr<TIFF, ZavriTiff> OtevriTiff(const std::string& cesta, std::string& zprava, std::uint64_t& velikost)
{
    // velikost receives the file's size, which bounds libtiff's single allocations below and the
    // announced image size in NactiTiff.
    const int fd = OtevriBeznySoubor(cesta, velikost);
    std::unique_ptr<TIFFOpenOptions, UvolniVolby> volby(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(volby.get(), ZachytChybu, &zprava);
    TIFFOpenOptionsSetWarningHandlerExtR(volby.get(), ZahodVarovani, nullptr);
    // libtiff's own buffers (strip tables, a compressed strip) stay
    // within what the file can hold.
    TIFFOpenOptionsSetMaxSingleMemAlloc(volby.get(), tmsize_t(std::min<std::uint64_t>(velikost + (64u << 20), 1ull << 40)));
    // "m": read, not map, so that a file cut short while it is read is an error, not a fault.
    std::unique_ptr<TIFF, ZavriTiff> tif(TIFFFdOpenExt(fd, cesta.c_str(), "rm", volby.get()));
    // Without a handle nothing owns the descriptor, so it is closed here; the reason is libtiff's
    // first caught message when there was one.
    if (!tif) {
        ::close(fd);
        throw ChybaTiff{zprava.empty() ? "not a TIFF file" : zprava};
    }
    return tif;
}

// The layout as the tags give it: popis is what the image will hold, and the other fields say how
// the file's samples differ from it.
struct Rozlozeni {
    PopisVzorku popis;
    unsigned vzorkuNaPixel = 1; // samples per pixel in the file, extra channels included
    bool roviny = false;        // one plane after another
    bool bilaNula = false;      // grey with 0 for white: the samples are turned over when read
};

Rozlozeni CtiRozlozeni(TIFF* tif)
{
    std::uint32_t sirka = 0, vyska = 0;
    std::uint16_t bitu = 1, vzorku = 1, format = SAMPLEFORMAT_UINT, usporadani = PLANARCONFIG_CONTIG, fotometrie = 0,
                  komprese = COMPRESSION_NONE;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &sirka) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &vyska) ||
        sirka == 0 || vyska == 0)
        throw ChybaTiff{"no image dimensions"};
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitu);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &vzorku);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &usporadani);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &komprese);
    // Without a photometric tag, 3 or more samples are taken as RGB and fewer as black-is-zero
    // grey.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &fotometrie)) fotometrie = vzorku >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (fotometrie == PHOTOMETRIC_YCBCR && komprese == COMPRESSION_JPEG) {
        // The JPEG codec hands out RGB.
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        fotometrie = PHOTOMETRIC_RGB;
    }
    Rozlozeni r;
    r.popis.sirka = sirka;
    r.popis.vyska = vyska;
    r.vzorkuNaPixel = vzorku;
    r.roviny = usporadani == PLANARCONFIG_SEPARATE && vzorku > 1;
    r.bilaNula = fotometrie == PHOTOMETRIC_MINISWHITE;
    // Extra samples stay counted in vzorkuNaPixel and are skipped when copying, so RGBA gives
    // kanalu 3 with vzorkuNaPixel 4, and grey with alpha gives kanalu 1 with 2. Palette, CMYK and
    // RGB with fewer than 3 samples are refused here.
    if ((fotometrie == PHOTOMETRIC_MINISBLACK || r.bilaNula) && vzorku >= 1)
        r.popis.kanalu = 1;
    else if (fotometrie == PHOTOMETRIC_RGB && vzorku >= 3)
        r.popis.kanalu = 3;
    else
        throw ChybaTiff{"photometric interpretation " + std::to_string(fotometrie) + " with " + std::to_string(vzorku) +
                        " samples per pixel is not supported"};
    // Only samples of whole 1, 2, 4 or 8 bytes pass, so 1-bit bilevel, 12-bit and signed integer
    // samples are refused.
    if (format == SAMPLEFORMAT_UINT && bitu == 8) r.popis.typ = TypVzorku::U8;
    else if (format == SAMPLEFORMAT_UINT && bitu == 16) r.popis.typ = TypVzorku::U16;
    else if (format == SAMPLEFORMAT_UINT && bitu == 32) r.popis.typ = TypVzorku::U32;
    else if (format == SAMPLEFORMAT_IEEEFP && bitu == 32) r.popis.typ = TypVzorku::F32;
    else if (format == SAMPLEFORMAT_IEEEFP && bitu == 64) r.popis.typ = TypVzorku::F64;
    else
        throw ChybaTiff{std::to_string(bitu) + "-bit samples of sample format " + std::to_string(format) +
                        " are not supported"};
    // White-is-zero has no meaning for floats: no range to turn them over in.
    if (r.bilaNula && (r.popis.typ == TypVzorku::F32 || r.popis.typ == TypVzorku::F64))
        throw ChybaTiff{"floating-point samples with 0 for white are not supported"};
    return r;
}

// White-is-zero grey becomes black-is-zero: each sample v is max - v of
// its type.
template <typename T> void ObratVzorky(std::uint8_t* data, std::uint64_t pocet)
{
    T* vzorky = reinterpret_cast<T*>(data);
    // For unsigned T, ~v equals max - v, so with 8 bits 0 becomes 255 and 200 becomes 55. The cast
    // back to T is needed because ~ works on the promoted int.
    for (std::uint64_t i = 0; i < pocet; ++i) vzorky[i] = T(~vzorky[i]);
}

void ObratBilouNulu(std::uint8_t* data, const PopisVzorku& popis)
{
    switch (popis.typ) {
    case TypVzorku::U8: ObratVzorky<std::uint8_t>(data, popis.Pixelu()); break;
    case TypVzorku::U16: ObratVzorky<std::uint16_t>(data, popis.Pixelu()); break;
    case TypVzorku::U32: ObratVzorky<std::uint32_t>(data, popis.Pixelu()); break;
    default: break; // refused by CtiRozlozeni
    }
}

// Copies `pixelu` pixels of one row of a strip or tile (`krok` samples per
// pixel, from sample `prvni`) into channels [kanal, kanal + kanalu) of the image.
template <unsigned B>
void KopirujRadek(const std::uint8_t* zdroj, unsigned krok, std::uint8_t* cil, unsigned kanaluCile, unsigned kanal,
                  unsigned kanalu, std::uint32_t pixelu)
{
    // Samples are copied with memcpy of B bytes, so neither buffer needs alignment for the sample
    // type. For RGBA, krok 4, kanalu 3 and kanal 0 copy source samples 4i to 4i+2 into destination
    // 3i to 3i+2 and skip alpha. For the second plane of planar RGB, krok 1, kanalu 1 and kanal 1
    // put sample i at 3i+1.
    for (std::uint32_t i = 0; i < pixelu; ++i)
        for (unsigned k = 0; k < kanalu; ++k)
            std::memcpy(cil + (std::uint64_t(i) * kanaluCile + kanal + k) * B, zdroj + (std::uint64_t(i) * krok + k) * B, B);
}

using KopieRadku = void (*)(const std::uint8_t*, unsigned, std::uint8_t*, unsigned, unsigned, unsigned, std::uint32_t);

KopieRadku KopiePro(unsigned bajtu)
{
    switch (bajtu) {
    case 1: return KopirujRadek<1>;
    case 2: return KopirujRadek<2>;
    case 4: return KopirujRadek<4>;
    default: return KopirujRadek<8>;
    }
}

// Decodes the layout r_ into cil_, which must hold sirka × vyska × kanalu samples of the image's
// type. r_ is held by reference, so the Rozlozeni must outlive the reader.
class CteniTiff {
public:
    CteniTiff(TIFF* tif, const Rozlozeni& r, std::uint8_t* cil) : tif_(tif), r_(r), cil_(cil)
    {
        bajtu_ = BajtuTypu(r.popis.typ);
        radekCile_ = std::uint64_t(r.popis.sirka) * r.popis.kanalu * bajtu_;
        kopie_ = KopiePro(bajtu_);
    }

    void Cti(UkazatelPrubehu* ukazatel)
    {
        // With planes only the first kanalu planes are read, so an extra alpha plane is never
        // decoded, and each plane's samples land at channel offset rovina.
        const unsigned rovin = r_.roviny ? r_.popis.kanalu : 1;
        for (unsigned rovina = 0; rovina < rovin; ++rovina) {
            if (TIFFIsTiled(tif_)) CtiDlazdice(rovina);
            else CtiPruhy(rovina, ukazatel);
        }
    }

private:
    // Samples of one strip or tile row in the file, and where they go.
    unsigned KrokZdroje() const { return r_.roviny ? 1 : r_.vzorkuNaPixel; }
    unsigned KanaluZdroje() const { return r_.roviny ? 1 : r_.popis.kanalu; }

    void CtiPruhy(unsigned rovina, UkazatelPrubehu* ukazatel)
    {
        // A missing or too large value reads the image as one strip, and 0 becomes 1. For example,
        // vyska 1000 with 64 rows per strip reads 16 strips, the last at y 960 with 40 rows.
        std::uint32_t radkuPruhu = r_.popis.vyska;
        TIFFGetFieldDefaulted(tif_, TIFFTAG_ROWSPERSTRIP, &radkuPruhu);
        radkuPruhu = std::clamp<std::uint32_t>(radkuPruhu, 1, r_.popis.vyska);
        const std::uint64_t radekZdroje = std::uint64_t(r_.popis.sirka) * KrokZdroje() * bajtu_;
        // Strips of exactly the image's samples are decoded where they belong.
        const bool primo = !r_.roviny && r_.vzorkuNaPixel == r_.popis.kanalu;
        std::vector<std::uint8_t> pruh;
        if (!primo) pruh.resize(radekZdroje * radkuPruhu);
        for (std::uint32_t y = 0; y < r_.popis.vyska; y += radkuPruhu) {
            const std::uint32_t radku = std::min(radkuPruhu, r_.popis.vyska - y);
            std::uint8_t* kam = primo ? cil_ + std::uint64_t(y) * radekCile_ : pruh.data();
            // Exactly the bytes of this strip's rows are asked for, so a strip that decodes short
            // is an error rather than a partly filled image.
            const tmsize_t chci = tmsize_t(radekZdroje * radku);
            if (TIFFReadEncodedStrip(tif_, TIFFComputeStrip(tif_, y, std::uint16_t(rovina)), kam, chci) != chci)
                throw ChybaTiff{"strip at row " + std::to_string(y) + " cannot be decoded"};
            if (!primo)
                for (std::uint32_t i = 0; i < radku; ++i)
                    kopie_(pruh.data() + i * radekZdroje, KrokZdroje(), cil_ + (std::uint64_t(y) + i) * radekCile_,
                           r_.popis.kanalu, rovina, KanaluZdroje(), r_.popis.sirka);
            // Progress counts rows of the current plane, so with planes it runs from 0 to 100 once
            // per plane. Tiles report none.
            if (ukazatel) ukazatel->NastavPozici(int(100.0 * (y + radku) / r_.popis.vyska));
        }
    }

    void CtiDlazdice(unsigned rovina)
    {
        std::uint32_t sirkaDl = 0, vyskaDl = 0;
        TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &sirkaDl);
        TIFFGetField(tif_, TIFFTAG_TILELENGTH, &vyskaDl);
        if (sirkaDl == 0 || vyskaDl == 0) throw ChybaTiff{"tiles without a size"};
        const std::uint64_t radekDl = std::uint64_t(sirkaDl) * KrokZdroje() * bajtu_;
        const std::uint64_t velikost = radekDl * vyskaDl;
        // Matching libtiff's own tile size confirms that a tile row holds sirkaDl pixels of
        // KrokZdroje samples; a tile above 2 GiB is refused before its buffer is allocated.
        if (velikost != std::uint64_t(TIFFTileSize64(tif_)) || velikost > (std::uint64_t(1) << 31))
            throw ChybaTiff{"tile size does not match the samples"};
        std::vector<std::uint8_t> dlazdice(velikost);
        for (std::uint32_t y = 0; y < r_.popis.vyska; y += vyskaDl)
            for (std::uint32_t x = 0; x < r_.popis.sirka; x += sirkaDl) {
                if (TIFFReadTile(tif_, dlazdice.data(), x, y, 0, std::uint16_t(rovina)) < 0)
                    throw ChybaTiff{"tile at " + std::to_string(x) + ", " + std::to_string(y) + " cannot be decoded"};
                // Tiles at the right and bottom edges reach past the image, so only their rows and
                // pixels inside it are copied. With width 1000 and 256-pixel tiles, the last
                // column at x 768 copies 232 pixels per row.
                const std::uint32_t radku = std::min(vyskaDl, r_.popis.vyska - y);
                const std::uint32_t pixelu = std::min(sirkaDl, r_.popis.sirka - x);
                for (std::uint32_t i = 0; i < radku; ++i)
                    kopie_(dlazdice.data() + i * radekDl, KrokZdroje(),
                           cil_ + (std::uint64_t(y) + i) * radekCile_ + std::uint64_t(x) * r_.popis.kanalu * bajtu_,
                           r_.popis.kanalu, rovina, KanaluZdroje(), pixelu);
            }
    }

    TIFF* tif_;
    const Rozlozeni& r_;
    std::uint8_t* cil_;
    unsigned bajtu_ = 1;
    std::uint64_t radekCile_ = 0;
    KopieRadku kopie_ = nullptr;
};

// Copies the text tags and the resolution into the header table. It only appends, so callers that
// want fresh rows clear the table first.
void PrevezmiZnacky(TIFF* tif, TabulkaHlavicky& tabulka)
{
    static constexpr std::pair<ttag_t, const char*> kTexty[]{
        {TIFFTAG_IMAGEDESCRIPTION, "ImageDescription"}, {TIFFTAG_SOFTWARE, "Software"}, {TIFFTAG_DATETIME, "DateTime"},
        {TIFFTAG_ARTIST, "Artist"}, {TIFFTAG_MAKE, "Make"}, {TIFFTAG_MODEL, "Model"}, {TIFFTAG_COPYRIGHT, "Copyright"},
        {TIFFTAG_HOSTCOMPUTER, "HostComputer"}};
    for (const auto& [znacka, jmeno] : kTexty) {
        const char* text = nullptr;
        if (!TIFFGetField(tif, znacka, &text) || !text) continue;
        std::string hodnota = OrizniNa255(text);
        std::replace_if(hodnota.begin(), hodnota.end(), [](char z) { return z == '\n' || z == '\r' || z == '\t'; }, ' ');
        tabulka.push_back({jmeno, hodnota});
    }
    float rozliseni = 0;
    std::uint16_t jednotka = RESUNIT_INCH;
    const bool maJednotku = TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &jednotka);
    for (const auto& [znacka, jmeno] : {std::pair{TIFFTAG_XRESOLUTION, "XResolution"}, std::pair{TIFFTAG_YRESOLUTION, "YResolution"}})
        if (TIFFGetField(tif, znacka, &rozliseni)) {
            // Inch is assumed when no unit comes back; a unit of none leaves the value bare. A
            // resolution of 300 in inches gives "300 / inch".
            const char* naCo = !maJednotku || jednotka == RESUNIT_INCH ? " / inch" : jednotka == RESUNIT_CENTIMETER ? " / cm" : "";
            char text[64];
            std::snprintf(text, sizeof text, "%g", double(rozliseni));
            tabulka.push_back({jmeno, std::string(text) + naCo});
        }
}

} // namespace

void NactiTiff(TVysledekNacteni& vysledek, const std::string& cesta, TabulkaHlavicky* tabulka,
               UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    vysledek.Puvod = {};
    // Declared before the handle so it outlives it, since libtiff's error handler may write into
    // it until the handle closes at the end of the try block.
    std::string zprava;
    try {
        std::uint64_t velikost = 0;
        const auto tif = OtevriTiff(cesta, zprava, velikost);
        const Rozlozeni r = CtiRozlozeni(tif.get());
        // A compressed file cannot announce more than 4096 times its size, so a 1,000,000-byte
        // file may declare up to about 4,096,000,000 image bytes. An image of 0 bytes is refused
        // too.
        if (r.popis.BajtuVzorku() == 0 || r.popis.BajtuVzorku() / kNejvyssiPomer > velikost)
            throw ChybaTiff{"the file is too small for the image it announces"};
        // When PripravObraz returns false, the load ends with vysledek as PripravObraz left it.
        if (!PripravObraz(vysledek, r.popis)) return;
        // Colour doubles are read whole, then made singles.
        SampleBuffer dvojite;
        // Colour float images hold 32-bit floats, so 64-bit RGB is decoded into a temporary buffer
        // and then narrowed, Pixelu() × 3 values.
        const bool prevest = r.popis.Kod() == kF32Barva && r.popis.typ == TypVzorku::F64;
        if (prevest && !dvojite.Reserve(r.popis.BajtuVzorku())) throw ChybaTiff{"no memory for the samples"};
        CteniTiff(tif.get(), r, prevest ? dvojite.data() : vysledek.Data.data()).Cti(ukazatel);
        if (r.bilaNula) ObratBilouNulu(vysledek.Data.data(), r.popis);
        if (prevest)
            for (std::uint64_t i = 0; i < r.popis.Pixelu() * 3; ++i)
                vysledek.Data.as<float>()[i] = float(dvojite.as<double>()[i]);
        if (tabulka) {
            tabulka->clear();
            PrevezmiZnacky(tif.get(), *tabulka);
        }
        DokonciObraz(vysledek, r.popis, ukazatel, rozdelovac, sledovac);
    } catch (const ChybaTiff& chyba) {
        NeuspesneNacteni(vysledek, chyba.duvod);
    } catch (const std::exception& chyba) {
        NeuspesneNacteni(vysledek, chyba.what());
    }
}

// Opens the file and reads only its tags, without checking the layout; the rows are appended to
// tabulka.
bool NactiZnackyTiff(const std::string& cesta, TabulkaHlavicky& tabulka, std::string& chyba)
{
    std::string zprava;
    try {
        std::uint64_t velikost = 0;
        PrevezmiZnacky(OtevriTiff(cesta, zprava, velikost).get(), tabulka);
        return true;
    } catch (const ChybaTiff& c) {
        chyba = c.duvod;
    } catch (const std::exception& c) {
        chyba = c.what();
    }
    return false;
}

} // namespace kveldor
