/*
 * Saves header-editor edits in two passes. UlozHlavicky first checks every changed file for card
 * rules, write target, permissions and duplicate targets, and a single refusal cancels the whole
 * save. Only then are the files written in order through ZapisJeden, stopping at the first
 * failure. ZapisJeden holds an flock on the source, confirms once more that the file and its
 * header bytes are what was loaded, and hands SestavHlavicku's new header and the source
 * descriptor to ZapisBezpecne. VysledekUlozeni turns the per-file states into flags and one
 * message.
 */
#include "UlozeniHlavicek.h"

#include "BezpecnyZapis.h"
#include "KartyFits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kveldor {

namespace fs = std::filesystem;

namespace {

std::string BezMezer(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string Orizni(const std::string& text)
{
    const std::size_t od = text.find_first_not_of(' ');
    return od == std::string::npos ? std::string() : text.substr(od, text.find_last_not_of(' ') - od + 1);
}

std::string Jmeno(const std::string& cesta) { return fs::path(cesta).filename().string(); }

// Writable by this user. Mode bits are asked too: the superuser passes
// every access() test, yet a file without a write bit is meant read-only.
bool LzeZapsat(const std::string& cesta, bool slozka)
{
    struct stat info {};
    if (::stat(cesta.c_str(), &info) != 0 || (info.st_mode & 0222) == 0) return false;
    return ::access(cesta.c_str(), slozka ? (W_OK | X_OK) : W_OK) == 0;
}

// The folder itself, or the nearest of its parents that exists, when it is
// still to be made.
bool LzeZapsatDoSlozky(fs::path slozka)
{
    std::error_code chyba;
    while (!slozka.empty() && !fs::exists(slozka, chyba)) {
        if (slozka == slozka.parent_path()) break;
        slozka = slozka.parent_path();
    }
    // A relative path whose parents are all missing, such as "a/b", climbs to an empty path, which
    // stands for the working folder.
    if (slozka.empty()) slozka = ".";
    return fs::is_directory(slozka, chyba) && LzeZapsat(slozka.string(), true);
}

bool StejnySoubor(const OtiskSouboru& a, const OtiskSouboru& b)
{
    return a.zarizeni == b.zarizeni && a.inode == b.inode;
}

struct Texty {
    bool cz;
    const char* operator()(const char* cesky, const char* anglicky) const { return cz ? cesky : anglicky; }
};

std::string CilKopie(const TSouborEditoru& s, const VolbyUlozeni& volby)
{
    const fs::path jmeno = fs::path(s.Cesta).filename();
    const std::string predpona = BezMezer(volby.Predpona), pripona = BezMezer(volby.Pripona);
    // Prefix "P", suffix "S" and "a.light.fit" give "P_a.light_S.fit": only the last extension
    // follows the suffix, and an empty prefix or suffix drops its underscore.
    const std::string nove = (predpona.empty() ? "" : predpona + "_") + jmeno.stem().string() +
                             (pripona.empty() ? "" : "_" + pripona) + jmeno.extension().string();
    return (fs::path(volby.Adresar) / nove).string();
}

// Where the file's new content goes, or why it cannot go there.
std::string UrciCil(const TSouborEditoru& s, const std::vector<TSouborEditoru>& vsechny, const VolbyUlozeni& volby,
                    const Texty& t, std::string& cil)
{
    struct stat info {};
    if (::stat(s.Cesta.c_str(), &info) != 0) return std::strerror(errno);
    // The fingerprint taken from stat now is compared with the one recorded at load, so a change
    // made meanwhile by another program is never overwritten.
    if (OtiskZeStat(info) != s.Otisk)
        return t("soubor se na disku změnil od načtení", "the file changed on disk since it was read");
    if (!volby.Kopie) {
        // A symlink's target is replaced, the link stays.
        std::error_code chyba;
        // canonical resolves symlinks and fails on a missing file; its error text becomes the
        // refusal reason.
        cil = fs::canonical(s.Cesta, chyba).string();
        if (chyba) return chyba.message();
        // rename() would bypass a missing write permission and cut other
        // hard links off the new content.
        if (!LzeZapsat(cil, false)) return t("soubor je jen pro čtení", "the file is read-only");
        if (info.st_nlink > 1) return t("soubor má další pevné odkazy", "the file has other hard links");
        if (!LzeZapsatDoSlozky(fs::path(cil).parent_path()))
            return t("do složky souboru nelze zapisovat", "cannot write to the file's folder");
        return {};
    }
    if (volby.Predpona.find('/') != std::string::npos || volby.Pripona.find('/') != std::string::npos)
        return t("předpona ani přípona nesmí obsahovat \"/\"", "the prefix and the suffix must not contain \"/\"");
    cil = CilKopie(s, volby);
    // An existing target that is, by device and inode, the source itself or another listed file
    // gets its own reason before the general "already exists" refusal below.
    if (::stat(cil.c_str(), &info) == 0) {
        const OtiskSouboru existujici = OtiskZeStat(info);
        if (StejnySoubor(existujici, s.Otisk))
            return t("kopie by přepsala svůj zdroj", "the copy would replace its source");
        for (const TSouborEditoru& jiny : vsechny)
            if (StejnySoubor(existujici, jiny.Otisk))
                return std::string(t("kopie by přepsala soubor seznamu ", "the copy would replace a file of the list, ")) +
                       Jmeno(jiny.Cesta);
    }
    // Copies never replace a file, a link (even a dangling one) included.
    if (::lstat(cil.c_str(), &info) == 0)
        return std::string(t("cíl kopie už existuje: ", "the copy's target already exists: ")) + cil;
    if (!LzeZapsatDoSlozky(fs::path(cil).parent_path()))
        return t("do cílové složky nelze zapisovat", "cannot write to the target folder");
    return {};
}

// Another save of the same file, by this or another of our processes, holds
// its lock until its rename: this one waits for it, a while.
constexpr int kPokusuZamku = 500;
// 500 tries 20 ms apart wait about ten seconds before reporting another saver.
constexpr useconds_t kMeziPokusy = 20000;

bool Zamkni(int fd)
{
    for (int pokus = 0;; ++pokus) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        // A file system without locks: the checks below still hold.
        if (errno != EWOULDBLOCK) return true;
        // The count is tested after a failed try, so up to 501 attempts are made.
        if (pokus == kPokusuZamku) return false;
        ::usleep(kMeziPokusy);
    }
}

bool NaCesteJeOtisk(const std::string& cesta, const OtiskSouboru& otisk)
{
    struct stat info {};
    return ::stat(cesta.c_str(), &info) == 0 && OtiskZeStat(info) == otisk;
}

// The file is held locked from the read the check compares with to the
// rename, and its identity is asked once more just before the rename: two
// saves never both replace the same read.
std::optional<std::string> ZapisJeden(const TSouborEditoru& s, const std::string& cil, bool kopie, const Texty& t)
{
    // This one descriptor carries the lock, the header re-read and, as uloha.zdroj, the source for
    // ZapisBezpecne; it is closed on every path.
    const int zdroj = ::open(s.Cesta.c_str(), O_RDONLY | O_CLOEXEC);
    if (zdroj < 0) return std::strerror(errno);
    const std::string zmenen = t("soubor se na disku změnil od načtení", "the file changed on disk since it was read");
    std::optional<std::string> chyba;
    struct stat info {};
    std::string hlavicka(s.PuvodniHlavicka.size(), '\0');
    // Checked in order: the lock, the identity of the open descriptor, the identity of what the
    // path names now, then the header bytes from offset 0. Any mismatch gives the "changed"
    // reason.
    if (!Zamkni(zdroj)) {
        chyba = t("soubor právě ukládá jiný program", "another program is saving the file");
    } else if (::fstat(zdroj, &info) != 0 || OtiskZeStat(info) != s.Otisk ||
               !NaCesteJeOtisk(s.Cesta, s.Otisk) ||
               ::pread(zdroj, hlavicka.data(), hlavicka.size(), 0) != static_cast<ssize_t>(hlavicka.size()) ||
               hlavicka != s.PuvodniHlavicka) {
        chyba = zmenen;
    } else {
        UlohaZapisu uloha;
        uloha.zdroj = zdroj;
        // The data start where the old header ended, and the new header replaces everything before
        // them.
        uloha.odBajtu = s.PosunDat;
        uloha.zacatek = SestavHlavicku(s);
        uloha.cil = cil;
        uloha.novy = kopie;
        // Only an in-place save re-checks the path just before the rename; a copy's target was new
        // when checked.
        if (!kopie)
            uloha.predPrejmenovanim = [&]() -> std::optional<std::string> {
                if (NaCesteJeOtisk(cil, s.Otisk)) return std::nullopt;
                return zmenen;
            };
        chyba = ZapisBezpecne(uloha);
    }
    ::close(zdroj);
    return chyba;
}

std::string Seznam(const std::vector<VysledekSouboru>& soubory, StavUlozeni stav, bool sDuvodem)
{
    std::string text;
    for (const VysledekSouboru& v : soubory) {
        if (v.Stav != stav) continue;
        if (!text.empty()) text += sDuvodem ? "\n" : ", ";
        text += Jmeno(v.Zdroj);
        if (sDuvodem) text += ": " + v.Duvod;
    }
    return text;
}

} // namespace

bool VysledekUlozeni::VseZapsano() const
{
    // Unchanged files are ignored. Any refused, failed or unattempted file makes the result false,
    // and so does a list with nothing written.
    bool zapsan = false;
    for (const VysledekSouboru& v : Soubory) {
        if (v.Stav == StavUlozeni::Zapsan) zapsan = true;
        else if (v.Stav != StavUlozeni::Nezmenen) return false;
    }
    return zapsan && Chyba.empty();
}

bool VysledekUlozeni::NecoZapsano() const
{
    return std::any_of(Soubory.begin(), Soubory.end(), [](const VysledekSouboru& v) { return v.Stav == StavUlozeni::Zapsan; });
}

std::string VysledekUlozeni::Zprava(Jazyk jazyk) const
{
    const Texty t{jazyk == Jazyk::Cestina};
    const std::string nezapsano = t("Nic nebylo zapsáno.", "Nothing was written.");
    // A folder error or any refusal means nothing was written. Without those and without a
    // failure, every changed file was written, so the message is empty.
    if (!Chyba.empty()) return Chyba + "\n" + nezapsano;
    const std::string odmitnute = Seznam(Soubory, StavUlozeni::Odmitnut, true);
    if (!odmitnute.empty()) return odmitnute + "\n" + nezapsano;
    if (Seznam(Soubory, StavUlozeni::Selhal, true).empty()) return {};
    std::string text;
    const auto pridej = [&](const char* nadpis, const std::string& obsah) {
        if (obsah.empty()) return;
        if (!text.empty()) text += "\n";
        text += std::string(nadpis) + obsah;
    };
    pridej(t("Zapsáno: ", "Written: "), Seznam(Soubory, StavUlozeni::Zapsan, false));
    pridej(t("Selhalo: ", "Failed: "), Seznam(Soubory, StavUlozeni::Selhal, true));
    pridej(t("Nezkoušeno: ", "Not attempted: "), Seznam(Soubory, StavUlozeni::Nezkousen, false));
    return text;
}

std::string ZkontrolujKarty(const TSouborEditoru& s, Jazyk jazyk)
{
    // Counts original keys of existing cards, deleted ones included, and trimmed final keys of
    // kept cards, added ones included, to find keys that would occur twice.
    std::map<std::string, int> puvodnich, vysledku;
    for (const TZaznamHodnot& r : s.Radky) {
        if (!r.Pridana()) ++puvodnich[r.PuvodniKlic];
        if (!r.Smazat) ++vysledku[Orizni(r.Klic)];
    }
    for (std::size_t i = 0; i < s.Radky.size(); ++i) {
        const TZaznamHodnot& r = s.Radky[i];
        if (!r.Zmenena()) continue;
        std::optional<PorusenePravidlo> porusene;
        const std::string klic = Orizni(r.Klic);
        // A changed or deleted card with a protected original key is refused outright; otherwise a
        // kept card is judged by formatting it.
        if (!r.Pridana() && JeChranenyKlic(r.PuvodniKlic)) porusene = PorusenePravidlo{PravidloKarty::Chraneny, {}};
        else if (!r.Smazat) porusene = FormatujKartu(r.Klic, r.Hodnota).chyba;
        // Renaming a card to a key that may not repeat and that another kept card uses, such as a
        // second OBJECT, makes vysledku["OBJECT"] 2 and is refused. So is editing a card whose
        // original key already occurred twice.
        if (!porusene && ((!r.Pridana() && !SmiSeOpakovat(r.PuvodniKlic) && puvodnich[r.PuvodniKlic] > 1) ||
                          (!r.Smazat && !SmiSeOpakovat(klic) && vysledku[klic] > 1)))
            porusene = PorusenePravidlo{PravidloKarty::Dvakrat, {}};
        if (porusene)
            return (jazyk == Jazyk::Cestina ? "karta " : "card ") + std::to_string(i + 1) + " (" +
                   (r.Smazat || r.Klic.empty() ? r.PuvodniKlic : r.Klic) + "): " + TextPravidla(*porusene, jazyk);
    }
    return {};
}

std::string SestavHlavicku(const TSouborEditoru& s)
{
    std::string h;
    h.reserve(s.PosunDat + kDelkaBloku);
    std::size_t kartaSouctu = std::string::npos;
    for (const TZaznamHodnot& r : s.Radky) {
        if (r.Smazat) continue;
        if (!r.Pridana() && r.PuvodniKlic == "CHECKSUM") kartaSouctu = h.size();
        // Unchanged cards keep their original 80 bytes, so only edited cards are reformatted.
        h += r.Zmenena() ? FormatujKartu(r.Klic, r.Hodnota).karta : r.Puvodni80;
    }
    h += "END";
    // With block length B the header becomes (size / B + 1) · B bytes, so a size that is already a
    // multiple of B still gains one whole blank block.
    h.resize((h.size() / kDelkaBloku + 1) * kDelkaBloku, ' ');
    // Only a checksum that agreed at load is recomputed; one that was already wrong stays as
    // written.
    if (s.KontrolniSoucetSouhlasil && kartaSouctu != std::string::npos) {
        // The 16-character value from offset 11 of the card is zeroed before summing, as the FITS
        // checksum requires. The header's sum is then added in one's complement to the stored data
        // sum.
        h.replace(kartaSouctu + 11, 16, 16, '0');
        const auto soucet = SectiJednickove(SoucetFits(reinterpret_cast<const std::uint8_t*>(h.data()), h.size()), s.SoucetDat);
        h.replace(kartaSouctu + 11, 16, ZakodujKontrolniSoucet(soucet));
    }
    return h;
}

VysledekUlozeni UlozHlavicky(const std::vector<TSouborEditoru>& soubory, const VolbyUlozeni& volby, Jazyk jazyk,
                             const PrubehUlozeni& prubeh)
{
    const Texty t{jazyk == Jazyk::Cestina};
    VysledekUlozeni v;
    std::set<std::string> cile;
    bool odmitnuto = false;
    std::size_t celkem = 0;
    for (const TSouborEditoru& s : soubory) {
        VysledekSouboru vysledek{s.Cesta, {}, s.MaZmeny() ? StavUlozeni::Nezkousen : StavUlozeni::Nezmenen, {}};
        if (vysledek.Stav == StavUlozeni::Nezkousen) {
            ++celkem;
            // A file that cannot be written at all gets TextDuvodu's reason. Otherwise its cards
            // are checked, then its target, then that target's uniqueness among this save's
            // targets.
            std::string duvod = s.Zapisovatelny() ? ZkontrolujKarty(s, jazyk) : TextDuvodu(s, jazyk);
            if (duvod.empty()) duvod = UrciCil(s, soubory, volby, t, vysledek.Cil);
            if (duvod.empty() && !cile.insert(vysledek.Cil).second)
                duvod = t("dva soubory by se zapsaly pod stejné jméno", "two files would be written to the same name");
            if (!duvod.empty()) {
                vysledek.Stav = StavUlozeni::Odmitnut;
                vysledek.Duvod = std::move(duvod);
                odmitnuto = true;
            }
        }
        v.Soubory.push_back(std::move(vysledek));
    }
    // Any refusal stops the save before anything, even the copies' folder, is made on disk.
    if (odmitnuto || celkem == 0) return v;

    if (volby.Kopie) {
        std::error_code chyba;
        fs::create_directories(volby.Adresar, chyba);
        if (chyba) {
            v.Chyba = std::string(t("Nelze vytvořit cílový adresář:", "Cannot create destination folder:")) + "\n\"" +
                      volby.Adresar + "\"\n" + chyba.message();
            return v;
        }
    }
    std::size_t hotovo = 0;
    for (std::size_t i = 0; i < soubory.size(); ++i) {
        VysledekSouboru& vysledek = v.Soubory[i];
        if (vysledek.Stav != StavUlozeni::Nezkousen) continue;
        if (auto chyba = ZapisJeden(soubory[i], vysledek.Cil, volby.Kopie, t)) {
            vysledek.Stav = StavUlozeni::Selhal;
            vysledek.Duvod = std::move(*chyba);
            // Files after the failure stay Nezkousen, which Zprava lists as not attempted.
            break;
        }
        vysledek.Stav = StavUlozeni::Zapsan;
        if (prubeh) prubeh(++hotovo, celkem);
    }
    return v;
}

} // namespace kveldor
