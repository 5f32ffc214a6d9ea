/*
 * One table of upper-case extensions drives every kind test. Its index ranges come from the header
 * constants, so the table's order and those constants must change together. PriponaVRozsahu
 * upper-cases the name's last extension through PriponaVelka and looks it up in one slice of
 * Pripony. Compressed FITS names are matched on the whole name's end through JmenoVelke, because
 * their last extension is only .GZ or .FZ. FiltrOtevreni builds the open-dialog filter from the
 * same slices.
 */
#include "pripony.h"

#include <algorithm>
#include <cctype>

namespace kveldor {

// Indices: 0–2 FITS, 3–41 raw, 42 SER, 43–44 XISF/XISH, 45–46 TIFF, 47 PNG, 48 in all.
const std::array<std::string_view, kPocetPripon> Pripony{
    "FIT", "FITS", "FTS",
    "3FR", "ARI", "ARW", "SRF", "SR2", "BAY", "CRI", "CRW", "CR2", "CR3", "CAP", "IIQ", "EIP",
    "DCS", "DCR", "DRF", "K25", "KDC", "DNG", "ERF", "FFF", "MEF", "MDC", "MOS", "MRW", "NEF",
    "NRW", "ORF", "PEF", "PTX", "PXN", "R3D", "RAF", "RAW", "RW2", "RWL", "RWZ", "SRW", "X3F",
    "SER",
    "XISF", "XISH", "TIF", "TIFF", "PNG",
};

const std::array<std::string_view, 4> PriponyFitsKomprimovane{"FITS.GZ", "FIT.GZ", "FTS.GZ", "FZ"};

std::string PriponaVelka(std::string_view jmeno)
{
    const std::size_t tecka = jmeno.find_last_of('.');
    const std::size_t oddelovac = jmeno.find_last_of("/\\");
    // A dot before the last separator belongs to a folder, so "night.1/IMG" has no extension,
    // while ".fits" gives ".FITS".
    if (tecka == std::string_view::npos || (oddelovac != std::string_view::npos && tecka < oddelovac))
        return {};
    std::string pripona(jmeno.substr(tecka));
    std::transform(pripona.begin(), pripona.end(), pripona.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return pripona;
}

namespace {

bool PriponaVRozsahu(std::string_view jmeno, std::size_t od, std::size_t po)
{
    const std::string pripona = PriponaVelka(jmeno);
    // Rejects no extension as well as a lone trailing dot ("name." gives ".").
    if (pripona.size() < 2) return false;
    const std::string_view bezTecky = std::string_view(pripona).substr(1);
    for (std::size_t i = od; i <= po; ++i)
        if (Pripony[i] == bezTecky) return true;
    return false;
}

} // namespace

namespace {

// The name (not its folder) upper-cased.
std::string JmenoVelke(std::string_view jmeno)
{
    const std::size_t oddelovac = jmeno.find_last_of("/\\");
    std::string soubor(oddelovac == std::string_view::npos ? jmeno : jmeno.substr(oddelovac + 1));
    std::transform(soubor.begin(), soubor.end(), soubor.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return soubor;
}

bool JeFitsKomprimovany(std::string_view jmeno)
{
    // Needs at least one character before the dot, so "M31.fits.gz" matches while "NOFITS.GZ" and
    // a bare ".FZ" do not.
    const std::string soubor = JmenoVelke(jmeno);
    for (std::string_view pripona : PriponyFitsKomprimovane)
        if (soubor.size() > pripona.size() + 1 && soubor.ends_with(pripona) &&
            soubor[soubor.size() - pripona.size() - 1] == '.')
            return true;
    return false;
}

} // namespace

// Excludes fpack's .FZ, which is the only entry of the list without ".GZ".
bool JeFitsGz(std::string_view jmeno) { return JeFitsKomprimovany(jmeno) && JmenoVelke(jmeno).ends_with(".GZ"); }

bool JeFits(std::string_view jmeno) { return PriponaVRozsahu(jmeno, 0, kPrvniRaw - 1) || JeFitsKomprimovany(jmeno); }
bool JeRaw(std::string_view jmeno) { return PriponaVRozsahu(jmeno, kPrvniRaw, kPosledniRaw); }
bool JeSer(std::string_view jmeno) { return PriponaVRozsahu(jmeno, kIndexSer, kIndexSer); }
bool JeXisf(std::string_view jmeno) { return PriponaVRozsahu(jmeno, kPrvniXisf, kPrvniTiff - 1); }
bool JeTiff(std::string_view jmeno) { return PriponaVRozsahu(jmeno, kPrvniTiff, kIndexPng - 1); }
bool JePng(std::string_view jmeno) { return PriponaVRozsahu(jmeno, kIndexPng, kIndexPng); }
bool JePodporovany(std::string_view jmeno) { return PriponaVRozsahu(jmeno, 0, kPocetPripon - 1) || JeFitsKomprimovany(jmeno); }

std::string FiltrOtevreni(Jazyk jazyk)
{
    auto skupina = [](std::string_view nazev, std::size_t od, std::size_t po) {
        std::string text(nazev);
        for (std::size_t i = od; i <= po; ++i) {
            // Each group reads "name|*.A;*.B…", and the groups are joined with "|".
            text += i == od ? "|*." : ";*.";
            text += Pripony[i];
            // Triggers after FTS, so the compressed names appear in both the FITS group and the
            // Supported group.
            if (i == kPrvniRaw - 1) // the compressed FITS names follow the plain ones
                for (std::string_view k : PriponyFitsKomprimovane) text.append(";*.").append(k);
        }
        return text;
    };
    return skupina("FITS", 0, kPrvniRaw - 1) + "|" + skupina("RAW", kPrvniRaw, kPosledniRaw) + "|" +
           skupina("SER", kIndexSer, kIndexSer) + "|" + skupina("XISF, TIFF, PNG", kPrvniXisf, kIndexPng) + "|" +
           skupina(jazyk == Jazyk::Cestina ? "Podporované" : "Supported", 0, kPocetPripon - 1);
}

} // namespace kveldor
