/*
 * Loads a file's header for editing and decides whether it may be written back.
 * NactiHlavickuEditoru calls NactiJednou until the file's stat fingerprint is the same before and
 * after a read. NactiJednou lists XISF, TIFF and PNG tables read-only, and reads FITS cards,
 * through an inflated copy for gzip, up to END, keeping each card's text, END's position, the data
 * offset and the raw header bytes. A file that passes is checked to be a plain primary image and
 * for a CHECKSUM that agrees, and TextDuvodu words why a file stays read-only.
 */
#include "HlavickaEditoru.h"

#include "CteniSouboru.h"
#include "FitsReader.h"
#include "KartyFits.h"
#include "NactiPng.h"
#include "NactiTiff.h"
#include "NactiXisf.h"
#include "ZdrojFits.h"
#include "pripony.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace kveldor {

namespace {

// Null both when the key is missing and when it appears more than once, so a duplicated key counts
// as absent.
const TZaznamHodnot* JedinaKarta(const std::vector<TZaznamHodnot>& radky, std::string_view klic)
{
    const TZaznamHodnot* nalezena = nullptr;
    for (const TZaznamHodnot& r : radky) {
        if (r.PuvodniKlic != klic) continue;
        if (nalezena) return nullptr;
        nalezena = &r;
    }
    return nalezena;
}

// A CHECKSUM agrees when the header's sum plus DATASUM is negative zero;
// then DATASUM is kept in `s` for the new CHECKSUM.
bool SouhlasiKontrolniSoucet(TSouborEditoru& s)
{
    const TZaznamHodnot* checksum = JedinaKarta(s.Radky, "CHECKSUM");
    const TZaznamHodnot* datasum = JedinaKarta(s.Radky, "DATASUM");
    // The CHECKSUM card must have "= '" at bytes 8 to 10 and its closing quote at byte 27.
    if (!checksum || !datasum || checksum->Puvodni80.compare(8, 3, "= '") != 0 || checksum->Puvodni80[27] != '\'')
        return false;
    const std::string& h = datasum->PuvodniHodnota;
    if (h.size() < 3 || h.front() != '\'') return false;
    const std::size_t konec = h.find('\'', 1);
    if (konec == std::string::npos) return false;
    // DATASUM is a quoted decimal; spaces are dropped and it must fit in 32 bits.
    std::string cislo = h.substr(1, konec - 1);
    cislo.erase(std::remove(cislo.begin(), cislo.end(), ' '), cislo.end());
    std::uint64_t soucetDat = 0;
    const auto [kde, chyba] = std::from_chars(cislo.data(), cislo.data() + cislo.size(), soucetDat);
    if (chyba != std::errc() || kde != cislo.data() + cislo.size() || soucetDat > 0xffffffffu) return false;
    const auto* bajty = reinterpret_cast<const std::uint8_t*>(s.PuvodniHlavicka.data());
    // Stored before the comparison, so SoucetDat holds DATASUM even when the sums disagree.
    s.SoucetDat = static_cast<std::uint32_t>(soucetDat);
    return SectiJednickove(SoucetFits(bajty, s.PuvodniHlavicka.size()), s.SoucetDat) == 0xffffffffu;
}

// The primary HDU holds a plain image of two or three axes that the reader
// accepts, with the header where this scan found it.
bool JePrimarniObraz(const TSouborEditoru& s)
{
    // SIMPLE must be the first card and a single NAXIS must begin with 2 or 3; a GROUPS value
    // starting with T rules the file out.
    if (s.Radky.empty() || s.Radky.front().PuvodniKlic != "SIMPLE") return false;
    const TZaznamHodnot* naxis = JedinaKarta(s.Radky, "NAXIS");
    if (!naxis || (naxis->PuvodniHodnota.rfind("2", 0) != 0 && naxis->PuvodniHodnota.rfind("3", 0) != 0)) return false;
    if (const TZaznamHodnot* skupiny = JedinaKarta(s.Radky, "GROUPS"); skupiny && skupiny->PuvodniHodnota.rfind("T", 0) == 0)
        return false;
    try {
        // The reader must parse the header and agree on where the data start and how many cards
        // there are; any exception it throws counts as no.
        TFitsReader ctecka(s.Cesta);
        return ctecka.CtiHlavicku() && static_cast<std::uint64_t>(ctecka.PosunDat) == s.PosunDat &&
               static_cast<std::size_t>(ctecka.PocetRadku) == s.Radky.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

OtiskSouboru OtiskZeStat(const struct stat& info)
{
    // The modification time is folded into nanoseconds: 5 s and 7 ns give 5000000007.
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool TSouborEditoru::MaZmeny() const
{
    return std::any_of(Radky.begin(), Radky.end(), [](const TZaznamHodnot& r) { return r.Zmenena(); });
}

void PridejRadek(TSouborEditoru& soubor, const std::string& klic, const std::string& hodnota)
{
    // Appended even when a row with this key exists; NastavHodnotu is the call that reuses one.
    soubor.Radky.push_back({{}, {}, {}, klic, hodnota, false});
}

void NastavHodnotu(TSouborEditoru& soubor, const std::string& klic, const std::string& hodnota)
{
    // Rows marked for deletion are skipped, so setting a deleted key adds a new row.
    for (TZaznamHodnot& r : soubor.Radky)
        if (!r.Smazat && r.Klic == klic) {
            r.Hodnota = hodnota;
            return;
        }
    PridejRadek(soubor, klic, hodnota);
}

namespace {

// The rows of an XISF, TIFF or PNG image's header table, never written.
void CtiHlavickuJinehoFormatu(TSouborEditoru& s)
{
    // Set before reading, so even a good read stays read-only; a failure replaces it with
    // NelzeCist, and whatever the table holds is still listed.
    s.JenProCteni = DuvodJenProCteni::JinyFormat;
    TabulkaHlavicky tabulka;
    std::string chyba;
    // Anything not XISF or TIFF is read as PNG, as NactiJednou calls this only for those three.
    const bool ok = JeXisf(s.Cesta) ? NactiKliceXisf(s.Cesta, tabulka, chyba)
                    : JeTiff(s.Cesta) ? NactiZnackyTiff(s.Cesta, tabulka, chyba)
                                      : NactiTextyPng(s.Cesta, tabulka, chyba);
    if (!ok) {
        s.JenProCteni = DuvodJenProCteni::NelzeCist;
        s.ChybaSystemu = chyba;
    }
    for (const RadekTabulky& r : tabulka) s.Radky.push_back({r.Klic + " = " + r.Hodnota, r.Klic, r.Hodnota, r.Klic, r.Hodnota, false});
}

TSouborEditoru NactiJednou(const std::string& cesta)
{
    TSouborEditoru s;
    s.Cesta = cesta;
    // Taken before the first byte is read: a file replaced while it is read
    // no longer agrees with it.
    struct stat info {};
    if (::stat(cesta.c_str(), &info) == 0) s.Otisk = OtiskZeStat(info);
    if (JeXisfTiffNeboPng(cesta)) {
        CtiHlavickuJinehoFormatu(s);
        return s;
    }
    try {
        // A gzip-compressed file shows the cards of its inflated copy.
        std::optional<ZdrojFits> rozbaleny;
        if (JeFitsGz(cesta)) rozbaleny.emplace(cesta);
        CteniSouboru soubor(cesta);
        // For gzip, reads are clamped to the inflated size and give 0 on failure, so both paths
        // return a byte count.
        const auto cti = [&](std::uint64_t pozice, char* cil, std::uint64_t bajtu) -> std::uint64_t {
            if (!rozbaleny) return soubor.Cti(pozice, cil, bajtu);
            const std::uint64_t velikost = rozbaleny->Velikost();
            const std::uint64_t n = pozice < velikost ? std::min(bajtu, velikost - pozice) : 0;
            return n && rozbaleny->Cti(pozice, cil, n) ? n : 0;
        };
        std::string blok(kDelkaBloku, '\0');
        bool konec = false, netisknutelna = false;
        std::uint64_t pozice = 0;
        // Reading stops at END, at a card with non-printable bytes, at a read shorter than one
        // card, or after kNejvicBlokuHlavicky blocks; a short read still yields its whole cards.
        while (!konec && !netisknutelna && pozice < kNejvicBlokuHlavicky * kDelkaBloku) {
            const std::uint64_t precteno = cti(pozice, blok.data(), kDelkaBloku);
            if (precteno < kDelkaKarty) break;
            for (std::uint64_t k = 0; k + kDelkaKarty <= precteno; k += kDelkaKarty) {
                const std::string_view karta(blok.data() + k, kDelkaKarty);
                if (!JeTisknutelna(karta)) {
                    netisknutelna = true;
                    break;
                }
                const TFitHeaderLine radek = RozdelKartu(karta);
                if (radek.Klic == "END") {
                    s.PoziceEnd = pozice + k;
                    konec = true;
                    // Cards after such an END would be lost by a rewrite.
                    if (karta.find_first_not_of(' ', 3) != std::string_view::npos)
                        s.JenProCteni = DuvodJenProCteni::EndSHodnotou;
                    break;
                }
                s.Radky.push_back({std::string(karta), radek.Klic, radek.Hodnota, radek.Klic, radek.Hodnota, false});
            }
            pozice += precteno;
        }
        if (!konec) {
            s.JenProCteni = netisknutelna ? DuvodJenProCteni::Netisknutelna : DuvodJenProCteni::BezEnd;
            return s;
        }
        // The data begin at the block after END's block: with END at byte 160 of the first block,
        // PosunDat is one block length.
        s.PosunDat = (s.PoziceEnd / kDelkaBloku + 1) * kDelkaBloku;
        s.PuvodniHlavicka.resize(s.PosunDat);
        // The header is read again from byte 0 up to that block boundary, END's block included.
        if (cti(0, s.PuvodniHlavicka.data(), s.PosunDat) != s.PosunDat) {
            // The END card's block is cut short: there is no whole header.
            s.JenProCteni = DuvodJenProCteni::BezEnd;
            return s;
        }
    } catch (const std::system_error& chyba) {
        s.JenProCteni = DuvodJenProCteni::NelzeCist;
        s.ChybaSystemu = chyba.code().message();
        return s;
    } catch (const std::runtime_error& chyba) { // the inflater's message
        s.JenProCteni = DuvodJenProCteni::NelzeCist;
        s.ChybaSystemu = chyba.what();
        return s;
    }
    // When Zapisovatelny is false the gzip, image and checksum checks are skipped.
    if (!s.Zapisovatelny()) return s;
    // A gzip file gets its reason, but its checksum is still compared.
    if (JeFitsGz(cesta)) s.JenProCteni = DuvodJenProCteni::Gzip;
    else if (!JePrimarniObraz(s)) s.JenProCteni = DuvodJenProCteni::NeniObraz;
    s.KontrolniSoucetSouhlasil = SouhlasiKontrolniSoucet(s);
    return s;
}

} // namespace

TSouborEditoru NactiHlavickuEditoru(const std::string& cesta)
{
    // The file is opened more than once while read; a save by another
    // process may replace it meanwhile. Read again until it stayed the same.
    constexpr int kPokusu = 3;
    // After the third read the result is returned even if the file changed again; a failed stat
    // also ends the loop.
    for (int pokus = 1;; ++pokus) {
        TSouborEditoru s = NactiJednou(cesta);
        struct stat info {};
        if (pokus == kPokusu || ::stat(cesta.c_str(), &info) != 0 || OtiskZeStat(info) == s.Otisk) return s;
    }
}

std::string TextDuvodu(const TSouborEditoru& s, Jazyk jazyk)
{
    const bool cz = jazyk == Jazyk::Cestina;
    switch (s.JenProCteni) {
    case DuvodJenProCteni::Zadny: return {};
    case DuvodJenProCteni::NelzeCist: return (cz ? "soubor nelze číst: " : "cannot read the file: ") + s.ChybaSystemu;
    case DuvodJenProCteni::BezEnd: return cz ? "hlavička nemá kartu END" : "the header has no END card";
    case DuvodJenProCteni::EndSHodnotou: return cz ? "karta END není prázdná" : "the END card is not blank";
    case DuvodJenProCteni::Netisknutelna:
        return cz ? "hlavička nemá kartu END před netisknutelnými znaky"
                  : "the header has no END card before non-printable bytes";
    case DuvodJenProCteni::Gzip:
        return cz ? "soubor je komprimovaný gzipem, jeho hlavička se nezapisuje"
                  : "the file is gzip-compressed: its header is not written";
    case DuvodJenProCteni::JinyFormat:
        return cz ? "hlavičky XISF, TIFF a PNG se jen zobrazují, program je nezapisuje"
                  : "XISF, TIFF and PNG headers are shown only: this program writes FITS headers";
    case DuvodJenProCteni::NeniObraz:
        return cz ? "primární HDU nemá obraz, který program zapisuje (obraz v rozšíření, komprese, NAXIS = 0)"
                  : "the primary HDU holds no image this program writes (image in an extension, compressed, NAXIS = 0)";
    }
    // Reached only for a value outside the named reasons.
    return {};
}

} // namespace kveldor
