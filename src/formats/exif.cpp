/*
 * Reads the EXIF block of a JPEG stream with libexif and turns each tag that yields a value text
 * into a name/value row. The groups are walked in a fixed order: main image, camera settings, GPS,
 * interoperability, then thumbnail. The loaded data is held by a unique_ptr that drops libexif's
 * reference on every return. Exposure times are rewritten as readable seconds, and the first
 * Orientation tag met sets the orientation.
 */
#include "exif.h"

#include <libexif/exif-data.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>

namespace kveldor {

namespace {

constexpr ExifTag kExpozice = EXIF_TAG_EXPOSURE_TIME;  // 33434
constexpr ExifTag kOrientace = EXIF_TAG_ORIENTATION;   // 274

// The groups in the order the table lists them: the main image, its
// camera settings, GPS, interoperability, then the thumbnail.
constexpr std::array kSkupiny{EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS, EXIF_IFD_INTEROPERABILITY, EXIF_IFD_1};

struct UvolniExif {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Leading decimal digits of `text` from `od`; advances `od` past them.
bool CtiCislice(std::string_view text, std::size_t& od, std::uint64_t& cislo)
{
    // Fails, leaving `od` unchanged, when no digit starts there or when the number overflows 64
    // bits.
    const char* zacatek = text.data() + od;
    const auto [kde, chyba] = std::from_chars(zacatek, text.data() + text.size(), cislo);
    if (chyba != std::errc()) return false;
    od += static_cast<std::size_t>(kde - zacatek);
    return true;
}

std::string Formatuj(const char* format, double hodnota)
{
    std::array<char, 64> text{};
    // snprintf cuts any output longer than 63 characters.
    std::snprintf(text.data(), text.size(), format, hodnota);
    return text.data();
}

// A rational value shown as "n/d", read in the byte order of its block.
std::string Zlomek(const ExifEntry& e, ExifByteOrder poradi)
{
    const ExifRational r = exif_get_rational(e.data, poradi);
    return std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
}

// Reads the value in the width its format declares; data shorter than that width gives 0, and a
// wider value keeps only its low 8 bits.
std::uint8_t Orientace(const ExifEntry& e, ExifByteOrder poradi)
{
    switch (e.format) {
    case EXIF_FORMAT_SHORT: return e.size >= 2 ? static_cast<std::uint8_t>(exif_get_short(e.data, poradi)) : 0;
    case EXIF_FORMAT_LONG: return e.size >= 4 ? static_cast<std::uint8_t>(exif_get_long(e.data, poradi)) : 0;
    default: return e.size >= 1 ? e.data[0] : 0;
    }
}

std::string Nazev(const ExifEntry& e, ExifIfd skupina)
{
    if (const char* nazev = exif_tag_get_name_in_ifd(e.tag, skupina)) return nazev;
    std::array<char, 16> text{};
    // A tag without a name shows as its hex number, so tag 42 becomes "0x002A".
    std::snprintf(text.data(), text.size(), "0x%04X", static_cast<unsigned>(e.tag));
    return text.data();
}

} // namespace

std::string FormatujExpozici(std::string_view zlomek)
{
    // "1/250" gives "1/250 s" and "10/1" gives "10 s"; "3/2" gives "1.5 s"; "20/2" prints
    // 10.000000, drops its zeros and then the separator, and gives "10 s".
    std::size_t i = 0;
    std::uint64_t n = 0, d = 0;
    const bool citatel = CtiCislice(zlomek, i, n);
    ++i; // the separator
    const bool jmenovatel = i < zlomek.size() && CtiCislice(zlomek, i, d);
    std::string text;
    if (!citatel || !jmenovatel || d == 0)
        text = zlomek; // not a fraction that means a time: shown as it stands
    else if (d == 1)
        text = std::to_string(n);
    else if (n == 0)
        text = "0";
    else if (n < d)
        text = Formatuj("1/%.0f", double(d) / double(n));
    else {
        text = Formatuj("%.6f", double(n) / double(d));
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && (text.back() < '0' || text.back() > '9')) text.pop_back();
    }
    return text + " s";
}

bool CtiExif(std::span<const std::uint8_t> jpeg, TabulkaHlavicky& tabulka, std::uint8_t& orientaceExif)
{
    const std::unique_ptr<ExifData, UvolniExif> data(exif_data_new());
    if (!data || jpeg.empty()) return false;
    // The tags as the file holds them: of libexif's load options only the
    // skipping of unknown tags stays, so no mandatory tags are made up.
    constexpr int kVsechnyVolby = EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE * 2 - 1;
    exif_data_unset_option(data.get(),
                           static_cast<ExifDataOption>(kVsechnyVolby & ~EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS));
    exif_data_load_data(data.get(), jpeg.data(), static_cast<unsigned>(jpeg.size()));
    const ExifByteOrder poradi = exif_data_get_byte_order(data.get());

    bool nalezeno = false;
    // Whether the load worked is judged only by whether any group holds an entry.
    for (ExifIfd skupina : kSkupiny) nalezeno = nalezeno || data->ifd[skupina]->count > 0;
    if (!nalezeno) return false;

    // The table is cleared only after a block is found, so a stream without EXIF leaves the table
    // as it was.
    tabulka.clear();
    bool orientaceNalezena = false;
    std::array<char, 1024> hodnota{};
    for (ExifIfd skupina : kSkupiny) {
        const ExifContent& obsah = *data->ifd[skupina];
        for (unsigned k = 0; k < obsah.count; ++k) {
            const ExifEntry& e = *obsah.entries[k];
            // Reset first so that an entry whose value cannot be formatted reads as empty and is
            // skipped.
            hodnota[0] = '\0';
            exif_entry_get_value(obsah.entries[k], hodnota.data(), hodnota.size());
            std::string text = hodnota.data();
            if (text.empty()) continue;
            const bool racionalni = e.format == EXIF_FORMAT_RATIONAL && e.components >= 1 && e.size >= 8;
            if (e.tag == kExpozice && racionalni) text = FormatujExpozici(Zlomek(e, poradi));
            // IFD 0 is walked before IFD 1, so the main image's orientation wins over the
            // thumbnail's.
            if (e.tag == kOrientace && !orientaceNalezena) {
                orientaceExif = Orientace(e, poradi);
                orientaceNalezena = true;
            }
            tabulka.push_back({OrizniNa255(Nazev(e, skupina)), OrizniNa255(text)});
        }
    }
    return true;
}

} // namespace kveldor
