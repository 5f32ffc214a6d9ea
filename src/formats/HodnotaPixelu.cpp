#include "HodnotaPixelu.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kveldor {

namespace {

template <typename T> T Vzorek(const std::uint8_t* data, std::uint64_t index)
{
    T hodnota;
    std::memcpy(&hodnota, data + index * sizeof(T), sizeof(T));
    return hodnota;
}

// Integer codes: the mapped value rounded to a whole number (exact for every
// 32-bit sample; a rescaled 64-bit one is whole again after the map).
std::string CeleCislo(double ulozeno, const HodnotySouboru& hodnoty)
{
    const double v = HodnotaSouboru(hodnoty, ulozeno);
    if (!std::isfinite(v)) return "???";
    return std::to_string(std::llround(v));
}

const char* TextNekonecna(TNekonecno druh)
{
    switch (druh) {
    case TNekonecno::NaN: return "NaN";
    case TNekonecno::Plus: return "+inf";
    case TNekonecno::Minus: return "-inf";
    }
    return "???";
}

// Float codes: the sample's index names a value that was not finite in the
// file (memory holds it as the lowest sample).
std::string Desetinne(double ulozeno, std::uint64_t vzorek, const HodnotySouboru& hodnoty, int desetin)
{
    if (hodnoty.Mista)
        if (const auto druh = hodnoty.Mista->Najdi(vzorek)) return TextNekonecna(*druh);
    const double v = HodnotaSouboru(hodnoty, ulozeno);
    char text[400];
    const auto konec = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, desetin);
    return konec.ec == std::errc() ? std::string(text, konec.ptr) : std::string("???");
}

// format(sample, index of the sample)
template <typename T, typename Format>
std::string Barevne(const std::uint8_t* data, std::uint64_t pixel, Format format)
{
    const std::uint64_t r = pixel * 3;
    return "R = " + format(Vzorek<T>(data, r), r) + " G = " + format(Vzorek<T>(data, r + 1), r + 1) +
           " B = " + format(Vzorek<T>(data, r + 2), r + 2);
}

} // namespace

std::string TextHodnoty(const std::uint8_t* data, std::uint32_t kod, std::uint64_t pixel,
                        const HodnotySouboru& hodnoty)
{
    const auto cele = [&](double s, std::uint64_t = 0) { return CeleCislo(s, hodnoty); };
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy: return cele(Vzorek<std::uint8_t>(data, pixel));
    case kU16Sedy:
    case kS16Sedy: return cele(Vzorek<std::uint16_t>(data, pixel));
    case kU32Sedy: return cele(Vzorek<std::uint32_t>(data, pixel));
    case kS32Sedy: return cele(Vzorek<std::int32_t>(data, pixel));
    case kS64Sedy: return cele(double(Vzorek<std::int64_t>(data, pixel)));
    case kU64Sedy: return std::to_string(Vzorek<std::uint64_t>(data, pixel));
    case kF32Sedy: return Desetinne(Vzorek<float>(data, pixel), pixel, hodnoty, 10);
    case kF64Sedy: return Desetinne(Vzorek<double>(data, pixel), pixel, hodnoty, 10);
    case kF80Sedy: {
        double prvnichOsm; // the first 8 bytes of the 10-byte slot
        std::memcpy(&prvnichOsm, data + pixel * 10, sizeof prvnichOsm);
        return Desetinne(prvnichOsm, pixel, hodnoty, 10);
    }
    case kU8Barva:
    case kRawNahled: return Barevne<std::uint8_t>(data, pixel, cele);
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: return Barevne<std::uint16_t>(data, pixel, cele);
    case kU32Barva: return Barevne<std::uint32_t>(data, pixel, cele);
    case kF32Barva:
        return Barevne<float>(data, pixel, [&](double s, std::uint64_t i) { return Desetinne(s, i, hodnoty, 6); });
    default: return "???";
    }
}

} // namespace kveldor
