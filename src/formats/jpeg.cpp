/*
 * Wraps TurboJPEG for three tasks: reading the size a stream announces, decoding it to packed RGB
 * with optional downscaling, and encoding 4-byte BGRX bitmaps. Each call creates and destroys its
 * own codec handle through unique_ptr, so calls share no state. Before it reserves memory, the
 * decoder checks the announced pixel count against the stream length.
 */
#include "jpeg.h"

#include <memory>
#include <new>
#include <turbojpeg.h>

namespace kveldor {

namespace {

// A Huffman-coded JPEG needs at least one bit per 8 × 8 block: anything
// beyond 512 pixels per byte is a damaged header, not a picture. Twice that
// leaves room, and refuses a few hostile bytes that ask for gigabytes.
constexpr std::uint64_t kPixeluNaBajt = 1024;
// An allowance added to the per-byte limit so that small streams still pass: a 100-byte stream may
// announce 1048576 + 102400 pixels, so a 2000 × 1000 header is refused.
constexpr std::uint64_t kPixeluVzdy = 1u << 20;

struct ZrusKodek {
    void operator()(void* kodek) const { tjDestroy(kodek); }
};
struct ZrusPamet {
    void operator()(unsigned char* pamet) const { tjFree(pamet); }
};

// Records the reason, zeroes the size and returns false, so each failure path is a single return.
bool Chyba(DekodovanyJpeg& popis, const char* text)
{
    popis.chyba = text;
    popis.sirka = popis.vyska = 0;
    return false;
}

} // namespace

bool RozmeryJpeg(std::span<const std::uint8_t> jpeg, std::uint32_t& sirka, std::uint32_t& vyska)
{
    const std::unique_ptr<void, ZrusKodek> dekoder(tjInitDecompress());
    int w = 0, h = 0, podvzorkovani = 0, barvy = 0;
    // Reads only the header and skips the pixel limit that DekodujJpeg applies.
    if (!dekoder || jpeg.empty() ||
        tjDecompressHeader3(dekoder.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), &w, &h,
                            &podvzorkovani, &barvy) != 0 ||
        w <= 0 || h <= 0)
        return false;
    sirka = static_cast<std::uint32_t>(w);
    vyska = static_cast<std::uint32_t>(h);
    return true;
}

bool DekodujJpeg(std::span<const std::uint8_t> jpeg, SampleBuffer& cil, DekodovanyJpeg& popis, unsigned delitel)
{
    popis.chyba.clear();
    if (delitel != 1 && delitel != 2 && delitel != 4 && delitel != 8) return Chyba(popis, "unsupported JPEG scale");
    const std::unique_ptr<void, ZrusKodek> dekoder(tjInitDecompress());
    if (!dekoder) return Chyba(popis, tjGetErrorStr2(nullptr));
    const auto* data = jpeg.data();
    const auto delka = static_cast<unsigned long>(jpeg.size());
    int sirka = 0, vyska = 0, podvzorkovani = 0, barvy = 0;
    if (jpeg.empty() || tjDecompressHeader3(dekoder.get(), data, delka, &sirka, &vyska, &podvzorkovani, &barvy) != 0)
        return Chyba(popis, tjGetErrorStr2(dekoder.get()));
    // The product is taken in 64 bits so that sides near the int limit cannot overflow the check.
    if (sirka <= 0 || vyska <= 0 ||
        std::uint64_t(sirka) * std::uint64_t(vyska) > kPixeluVzdy + kPixeluNaBajt * jpeg.size())
        return Chyba(popis, "JPEG header announces more pixels than the stream holds");

    const tjscalingfactor meritko{1, static_cast<int>(delitel)};
    // TJSCALED rounds up, so a width of 1001 at divisor 8 gives 126.
    const int cilSirka = TJSCALED(sirka, meritko);
    const int cilVyska = TJSCALED(vyska, meritko);
    const std::size_t bajtu = std::size_t(cilSirka) * std::size_t(cilVyska) * 3;
    if (!cil.Reserve(bajtu)) return Chyba(popis, "not enough memory for the JPEG picture");
    // A damaged stream ends in a warning with the rest of the picture
    // filled in; only a real error refuses it.
    if (tjDecompress2(dekoder.get(), data, delka, cil.data(), cilSirka, cilSirka * 3, cilVyska, TJPF_RGB, 0) != 0 &&
        tjGetErrorCode(dekoder.get()) != TJERR_WARNING) {
        // A failed decode leaves `cil` released rather than half filled.
        cil.Release();
        return Chyba(popis, tjGetErrorStr2(dekoder.get()));
    }
    popis.sirka = static_cast<std::uint32_t>(cilSirka);
    popis.vyska = static_cast<std::uint32_t>(cilVyska);
    return true;
}

bool KodujJpeg(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska, int kvalita,
               std::vector<std::uint8_t>& jpeg)
{
    jpeg.clear();
    if (!pixely || sirka == 0 || vyska == 0 || sirka > kNejvetsiStranaJpeg || vyska > kNejvetsiStranaJpeg ||
        kvalita < 1 || kvalita > 100)
        return false;
    const std::unique_ptr<void, ZrusKodek> koder(tjInitCompress());
    if (!koder) return false;
    unsigned char* vystup = nullptr;
    unsigned long bajtu = 0;
    // Source rows are read sirka × 4 bytes apart, which matches the unpadded BGRX layout.
    const int stav = tjCompress2(koder.get(), pixely, int(sirka), int(sirka) * 4, int(vyska), TJPF_BGRX, &vystup,
                                 &bajtu, TJSAMP_420, kvalita, TJFLAG_ACCURATEDCT);
    // Owns the encoder's output from here on and frees it with tjFree on every return whenever it
    // was allocated.
    const std::unique_ptr<unsigned char, ZrusPamet> drzak(vystup);
    if (stav != 0 || !vystup) return false;
    // An allocation failure during the copy turns into false with an empty vector instead of an
    // exception.
    try {
        jpeg.assign(vystup, vystup + bajtu);
    } catch (const std::bad_alloc&) {
        jpeg.clear();
        return false;
    }
    return true;
}

} // namespace kveldor
