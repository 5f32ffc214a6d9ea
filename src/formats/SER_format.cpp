/*
 * Reads the fixed 178-byte SER header as little-endian fields at fixed offsets and validates it.
 * From it, Otevri derives the frame size, the frame count and a pixel-format code, limiting the
 * count to frames that start inside the file. Frames are then copied by position through
 * CtiCastSnimku, with CtiSnimek reading a whole frame. Otevri must succeed first; Zavri sets
 * PocetSnimku to 0, so every later read fails its index check. The header table is built by
 * VyplnTabulku from labels that TextSer serves in Czech or English.
 */
#include "SER_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

namespace kveldor {

namespace {

// Otevri rejects any ColorID above this.
constexpr std::int32_t kNejvyssiColorId = 101;
constexpr std::int32_t kRgb = 100;
constexpr std::int32_t kBgr = 101;
// At 65535 × 65535 pixels and six bytes each, a frame size still fits 64 bits.
constexpr std::int32_t kNejvetsiRozmer = 65535;

struct DvojiceTextu {
    const char* cesky;
    const char* anglicky;
};

// kTexty[i] is label number kPrvniText + i, so 125 is the first entry and 135 the last.
constexpr int kPrvniText = 125;
constexpr std::array<DvojiceTextu, 11> kTexty{{
    {"Záznamový program", "Capture program"},
    {"SER ID", "SER ID"},
    {"Šířka", "Width"},
    {"Výška", "Height"},
    {"Počet snímků", "Frames count"},
    {"Formát dat", "Data format"},
    {"Barevná hloubka", "Color depth"},
    {"Pozorovatel", "Observer"},
    {"Záznamové zařízení", "Instrument"},
    {"Dalekohled / objektiv", "Telescope / lens"},
    {"Počáteční čas snímání", "Time"},
}};

struct HlavickaSer {
    std::string FileID;
    std::int32_t LuID = 0;
    std::int32_t ColorID = 0;
    std::int32_t LittleEndian = 0;
    std::int32_t ImageWidth = 0;
    std::int32_t ImageHeight = 0;
    std::int32_t PixelDepthPerPlane = 0;
    std::int32_t FrameCount = 0;
    std::string Observer;
    std::string Instrument;
    std::string Telescope;
    std::int64_t DateTime = 0;
    std::int64_t DateTime_UTC = 0;
};

// Bytes are assembled least significant first, independent of the host; in C++20 the narrowing is
// modular, so bytes FF FF FF FF read as int32 give -1.
template <typename T> T CtiLE(const std::uint8_t* p)
{
    std::uint64_t hodnota = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) hodnota |= std::uint64_t(p[i]) << (8 * i);
    return static_cast<T>(hodnota);
}

// A fixed-size text field up to its first zero byte.
std::string Text(const std::uint8_t* p, std::size_t delka)
{
    const auto* znaky = reinterpret_cast<const char*>(p);
    // A field filled to its full length with no zero byte yields all `delka` characters.
    return std::string(znaky, ::strnlen(znaky, delka));
}

// A 14-byte ID, seven int32 fields at 14 to 38, three 40-byte texts at 42, 82 and 122, and two
// int64 fields at 162 and 170 together end exactly at byte 178.
HlavickaSer Rozloz(const std::uint8_t* b)
{
    HlavickaSer h;
    h.FileID = Text(b, 14);
    h.LuID = CtiLE<std::int32_t>(b + 14);
    h.ColorID = CtiLE<std::int32_t>(b + 18);
    h.LittleEndian = CtiLE<std::int32_t>(b + 22);
    h.ImageWidth = CtiLE<std::int32_t>(b + 26);
    h.ImageHeight = CtiLE<std::int32_t>(b + 30);
    h.PixelDepthPerPlane = CtiLE<std::int32_t>(b + 34);
    h.FrameCount = CtiLE<std::int32_t>(b + 38);
    h.Observer = Text(b + 42, 40);
    h.Instrument = Text(b + 82, 40);
    h.Telescope = Text(b + 122, 40);
    h.DateTime = CtiLE<std::int64_t>(b + 162);
    h.DateTime_UTC = CtiLE<std::int64_t>(b + 170);
    return h;
}

void VyplnTabulku(const HlavickaSer& h, TabulkaHlavicky& tabulka, Jazyk jazyk)
{
    auto popisek = [jazyk](int cislo) { return std::string(TextSer(cislo, jazyk)); };
    auto radek = [&](std::string klic, std::string hodnota) {
        tabulka.push_back({OrizniNa255(klic), OrizniNa255(hodnota)});
    };
    // Rows replace any earlier content: thirteen in all, the Endian one unlabelled, and label 135
    // used twice, the second time with " (UTC)".
    tabulka.clear();
    radek(popisek(125), h.FileID);
    radek(popisek(126), std::to_string(h.LuID));
    radek(popisek(130), std::to_string(h.ColorID));
    radek("Endian", std::to_string(h.LittleEndian));
    radek(popisek(127), std::to_string(h.ImageWidth));
    radek(popisek(128), std::to_string(h.ImageHeight));
    radek(popisek(131), std::to_string(h.PixelDepthPerPlane));
    radek(popisek(129), std::to_string(h.FrameCount));
    radek(popisek(132), h.Observer);
    radek(popisek(133), h.Instrument);
    radek(popisek(134), h.Telescope);
    radek(popisek(135), std::to_string(h.DateTime));
    radek(popisek(135) + " (UTC)", std::to_string(h.DateTime_UTC));
}

} // namespace

std::string_view TextSer(int cislo, Jazyk jazyk)
{
    // A number outside 125 to 135 gives an empty view.
    const int i = cislo - kPrvniText;
    if (i < 0 || i >= static_cast<int>(kTexty.size())) return {};
    return jazyk == Jazyk::Cestina ? kTexty[i].cesky : kTexty[i].anglicky;
}

std::uint32_t KodFormatuSer(std::int32_t colorId, std::int32_t hloubka)
{
    // Any depth other than 8 counts as 16-bit, matching the bytes per sample in Otevri; depth 12
    // with ColorID 0 gives kU16Sedy.
    const bool osmibitovy = hloubka == 8;
    if (colorId == kRgb || colorId == kBgr) return osmibitovy ? kU8Barva : kU16Barva;
    // Mono, the colour-filter mosaics and the ColorIDs the format leaves
    // unnamed are all one sample per pixel: the code follows the depth, so
    // that a frame always fits the buffer its code implies.
    return osmibitovy ? kU8Sedy : kU16Sedy;
}

std::int64_t TSERsoubor::Otevri(const std::string& jmenoSouboru, TabulkaHlavicky* tabulka, Jazyk jazyk)
{
    // Starting from a closed state means any failure below leaves PocetSnimku at 0.
    Zavri();
    proud_ = CteniSouboru(jmenoSouboru);
    std::array<std::uint8_t, kVelikostHlavicky> bajty{};
    Duvod.clear();
    // Closes the file and keeps the reason: no frames can be read.
    auto bezSnimku = [this](const char* duvod) {
        Zavri();
        Duvod = duvod;
        return std::int64_t(0);
    };
    // A file of exactly 178 bytes has no frame data and is refused, as is a short read of the
    // header.
    if (proud_.Velikost() <= kVelikostHlavicky || proud_.Cti(0, bajty.data(), bajty.size()) != bajty.size())
        return bezSnimku("the file is shorter than a SER header");
    const HlavickaSer h = Rozloz(bajty.data());
    // Negative sizes are refused before they enter the pixel product or the casts.
    if (h.ImageWidth < 0 || h.ImageHeight < 0) return bezSnimku("the SER header gives a negative image size");
    if (h.ColorID < 0 || h.ColorID > kNejvyssiColorId) return bezSnimku("the SER header gives an unknown ColorID");

    const bool barevny = h.ColorID == kRgb || h.ColorID == kBgr;
    // A 640 × 480 RGB frame at 16 bits gives 2 × 307200 × 3 = 1843200 bytes.
    const std::int64_t bajtuNaVzorek = h.PixelDepthPerPlane == 8 ? 1 : 2;
    PixeluNaSnimek = std::int64_t(h.ImageWidth) * h.ImageHeight;
    const bool rozmeryVPoradku = h.ImageWidth <= kNejvetsiRozmer && h.ImageHeight <= kNejvetsiRozmer;
    // Only dimensions that are shown give a frame size: six bytes a pixel
    // of the largest signed ones would not fit 64 bits.
    VelikostSnimku = rozmeryVPoradku ? bajtuNaVzorek * PixeluNaSnimek * (barevny ? 3 : 1) : 0;
    Sirka = rozmeryVPoradku ? static_cast<std::uint32_t>(h.ImageWidth) : 0;
    Vyska = rozmeryVPoradku ? static_cast<std::uint32_t>(h.ImageHeight) : 0;
    // The table is filled before the checks below, so a file refused there still shows its header
    // rows.
    if (tabulka) VyplnTabulku(h, *tabulka, jazyk);
    TypDat = KodFormatuSer(h.ColorID, h.PixelDepthPerPlane);
    ColorId = h.ColorID;

    // A damaged header must not make anyone allocate more than the file
    // holds: the first frame has to be there whole, and only frames that
    // start inside the file count.
    const std::uint64_t bajtuDat = proud_.Velikost() - kVelikostHlavicky;
    const auto velikost = static_cast<std::uint64_t>(VelikostSnimku);
    // The fields above stay set even when this refuses the file; only PocetSnimku marks it
    // unreadable.
    if (!rozmeryVPoradku) return bezSnimku("the SER header gives an image size too large to show");
    if (h.FrameCount < 1) return bezSnimku("the SER header announces no frames");
    // A width or height of 0 gives a frame size of 0, which passes this check.
    if (velikost > bajtuDat) return bezSnimku("the first frame reaches past the end of the file");
    std::uint64_t snimku = static_cast<std::uint64_t>(h.FrameCount);
    // A ceiling division counts the frames that start inside the data: with 1000 data bytes and
    // 300-byte frames it allows 4, the last holding 100 real bytes. With a zero frame size,
    // FrameCount is taken as it stands.
    if (velikost > 0) snimku = std::min(snimku, (bajtuDat + velikost - 1) / velikost);
    PocetSnimku = static_cast<std::int64_t>(snimku);
    return PocetSnimku;
}

bool TSERsoubor::CtiSnimek(std::uint64_t index, void* cil)
{
    return CtiCastSnimku(index, 0, static_cast<std::uint64_t>(VelikostSnimku), cil);
}

bool TSERsoubor::CtiCastSnimku(std::uint64_t index, std::uint64_t od, std::uint64_t bajtu, void* cil) const
{
    const auto velikost = static_cast<std::uint64_t>(VelikostSnimku);
    // The range test is written as `bajtu > velikost - od` after `od > velikost` so that no sum
    // can overflow.
    if (index >= static_cast<std::uint64_t>(PocetSnimku) || !proud_.Otevreno() || od > velikost ||
        bajtu > velikost - od)
        return false;
    std::uint64_t precteno = 0;
    try {
        // A read error comes as std::system_error and turns into false; a short read near the end
        // of the file is not an error.
        precteno = proud_.Cti(PoziceSnimku(index) + od, cil, bajtu);
    } catch (const std::system_error&) {
        return false;
    }
    // A frame cut short by the end of the file keeps no stale bytes.
    std::memset(static_cast<std::uint8_t*>(cil) + precteno, 0, bajtu - precteno);
    return true;
}

void TSERsoubor::Zavri()
{
    // Zeroing PocetSnimku makes CtiCastSnimku refuse every index from now on.
    proud_.Zavri();
    PocetSnimku = 0;
}

} // namespace kveldor
