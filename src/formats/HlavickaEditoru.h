// The header of one FITS file as the header editor holds it: every card's
// original 80 bytes beside its keyword and value, as read and as edited, and
// whether the file can be written at all.
#pragma once

#include "definice.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kveldor {

// One header card. An added card has an empty `Puvodni80`, `PuvodniKlic`
// and `PuvodniHodnota`.
struct TZaznamHodnot {
    std::string Puvodni80;
    std::string PuvodniKlic;
    std::string PuvodniHodnota;
    std::string Klic;
    std::string Hodnota;
    bool Smazat = false;

    bool Pridana() const { return Puvodni80.empty(); }
    bool Zmenena() const { return Smazat || Pridana() || Klic != PuvodniKlic || Hodnota != PuvodniHodnota; }
};

// Why a file is shown read-only.
enum class DuvodJenProCteni {
    Zadny,
    NelzeCist,      // could not be opened or read (the system's text is in `ChybaSystemu`)
    BezEnd,         // no END card
    EndSHodnotou,   // the END card carries something after its keyword: the header's end is not certain
    Netisknutelna,  // a card with bytes outside printable ASCII before END
    NeniObraz,      // no primary image this program reads (NAXIS = 0, random groups, ...)
    Gzip,           // the whole file is gzip-compressed (its cards are those of the inflated copy)
    JinyFormat,     // an XISF, TIFF or PNG image: its keywords, tags or text chunks are shown only
};

// The file as it was when read, to notice a change on disk before writing.
struct OtiskSouboru {
    std::uint64_t zarizeni = 0;
    std::uint64_t inode = 0;
    std::uint64_t velikost = 0;
    std::int64_t zmenaNs = 0;

    bool operator==(const OtiskSouboru&) const = default;
};

OtiskSouboru OtiskZeStat(const struct stat& info);

struct TSouborEditoru {
    std::string Cesta;
    std::vector<TZaznamHodnot> Radky;
    DuvodJenProCteni JenProCteni = DuvodJenProCteni::Zadny;
    std::string ChybaSystemu;
    std::uint64_t PoziceEnd = 0;   // byte offset of the END card
    std::uint64_t PosunDat = 0;    // first byte after the header blocks
    std::string PuvodniHlavicka;   // bytes [0, PosunDat) as read
    OtiskSouboru Otisk;
    // The CHECKSUM card agreed with the header and DATASUM when read: the
    // writer recomputes it; otherwise it is left as it was.
    bool KontrolniSoucetSouhlasil = false;
    std::uint32_t SoucetDat = 0; // DATASUM, when the CHECKSUM agreed

    bool Zapisovatelny() const { return JenProCteni == DuvodJenProCteni::Zadny; }
    bool MaZmeny() const;
};

// Reads every card up to END (or up to the first card with bytes outside
// printable ASCII) and decides whether the file can be written.
TSouborEditoru NactiHlavickuEditoru(const std::string& cesta);

// Appends a card; it becomes the file's last card.
void PridejRadek(TSouborEditoru& soubor, const std::string& klic, const std::string& hodnota);
// Batch edit: the first unmarked card whose current keyword is `klic` gets
// the value; a file without one gets the card appended.
void NastavHodnotu(TSouborEditoru& soubor, const std::string& klic, const std::string& hodnota);

std::string TextDuvodu(const TSouborEditoru& soubor, Jazyk jazyk);

} // namespace kveldor
