/*
 * Maps TNastaveni to and from the settings file through IniSoubor. Nacti starts from Vychozi, lets
 * a Ctenar overwrite each field only when its key holds a value that parses, then clamps or resets
 * values outside their ranges. Zapis reads the current file again, replaces sections okno and
 * nastaveni with freshly written ones and keeps every other section. Numbers go through from_chars
 * and to_chars, so the text does not depend on the locale. The RAZENI list has its own functions,
 * each loading the whole file and, when saving, rewriting it.
 */
#include "Nastaveni.h"

#include "IniSoubor.h"
#include "jazyk.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>

namespace kveldor::ui {

namespace {

constexpr const char* kOkno = "okno";
constexpr const char* kNastaveni = "nastaveni";
constexpr const char* kRazeni = "RAZENI";
constexpr std::int64_t kNejvyssiLimit = 4294967295LL;

template <typename T> std::optional<T> CeleCislo(std::string_view text)
{
    // std::from_chars rejects a leading '+', so it is stripped first: "+5" gives 5, while trailing
    // text ("5x") or a value too large for T gives nullopt.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T hodnota{};
    const auto [konec, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
    if (chyba != std::errc{} || konec != text.data() + text.size()) return std::nullopt;
    return hodnota;
}

// Accepts both a full stop and a comma as the decimal separator, so a file
// written under another number format still reads back.
std::optional<double> DesetinneCislo(std::string text)
{
    for (char& c : text)
        if (c == ',') c = '.';
    double hodnota = 0;
    const auto [konec, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
    // from_chars also reads "inf" and "nan", and isfinite turns them away. Example: "1,5" becomes
    // "1.5" and reads as 1.5.
    if (chyba != std::errc{} || konec != text.data() + text.size() || !std::isfinite(hodnota)) return std::nullopt;
    return hodnota;
}

std::string TextCisla(double hodnota)
{
    char buffer[32];
    // to_chars writes the shortest text that reads back to the same double, so 2.2 becomes "2.2";
    // if it fails, "0" is written.
    const auto [konec, chyba] = std::to_chars(buffer, buffer + sizeof buffer, hodnota);
    return chyba == std::errc{} ? std::string(buffer, konec) : std::string("0");
}

// Reads one section's keys, each replaced by its default when missing or
// unreadable.
class Ctenar {
public:
    Ctenar(const IniSoubor& ini, const char* sekce) : ini_(ini), sekce_(sekce) {}

    // An int key uses CeleCislo<int>, so a number too large for int leaves the field at its
    // default.
    void Cti(const char* klic, int& cil) const { Cti<int>(klic, cil); }
    void Cti(const char* klic, std::int64_t& cil) const { Cti<std::int64_t>(klic, cil); }
    void Cti(const char* klic, bool& cil) const
    {
        if (auto text = ini_.Hodnota(sekce_, klic))
            if (auto cislo = CeleCislo<std::int64_t>(*text)) cil = *cislo != 0;
    }
    void Cti(const char* klic, double& cil) const
    {
        if (auto text = ini_.Hodnota(sekce_, klic))
            if (auto cislo = DesetinneCislo(*text)) cil = *cislo;
    }
    void Cti(const char* klic, std::string& cil) const
    {
        // Strings are taken as stored, already trimmed by IniSoubor; an empty value also replaces
        // the default.
        if (auto text = ini_.Hodnota(sekce_, klic)) cil = *text;
    }

private:
    template <typename T> void Cti(const char* klic, T& cil) const
    {
        if (auto text = ini_.Hodnota(sekce_, klic))
            if (auto cislo = CeleCislo<T>(*text)) cil = *cislo;
    }

    const IniSoubor& ini_;
    const char* sekce_;
};

// Appends keys to a section that NovaSekce has just emptied, so push_back never meets an earlier
// copy of a key.
class Zapisovac {
public:
    explicit Zapisovac(IniSoubor::Sekce& sekce) : sekce_(sekce) {}
    void Pis(const char* klic, bool hodnota) { Pis(klic, std::string(hodnota ? "1" : "0")); }
    void Pis(const char* klic, int hodnota) { Pis(klic, std::to_string(hodnota)); }
    void Pis(const char* klic, std::int64_t hodnota) { Pis(klic, std::to_string(hodnota)); }
    void Pis(const char* klic, double hodnota) { Pis(klic, TextCisla(hodnota)); }
    void Pis(const char* klic, std::string hodnota) { sekce_.polozky.push_back({klic, std::move(hodnota)}); }

private:
    IniSoubor::Sekce& sekce_;
};

bool VRozsahu(int hodnota, int od, int po) { return hodnota >= od && hodnota <= po; }

} // namespace

TNastaveni TNastaveni::Vychozi(bool ceskySystem)
{
    TNastaveni n;
    n.jazyk = KodJazyka(ceskySystem ? kCestina : kAnglictina);
    n.pamatovat = 3; // a fresh install stretches its first frame, not black
    return n;
}

TNastaveni TNastaveni::Nacti(const std::filesystem::path& cesta, bool ceskySystem)
{
    TNastaveni n = Vychozi(ceskySystem);
    const IniSoubor ini = IniSoubor::Nacti(cesta);

    const Ctenar okno(ini, kOkno);
    okno.Cti("shora", n.shora);
    okno.Cti("zleva", n.zleva);
    okno.Cti("sirka", n.sirka);
    okno.Cti("vyska", n.vyska);
    okno.Cti("maximalizovano", n.maximalizovano);

    const Ctenar nast(ini, kNastaveni);
    nast.Cti("jazyk", n.jazyk);
    // Whatever was read goes through JazykZKodu and back through KodJazyka, so only a code those
    // functions produce is kept.
    n.jazyk = KodJazyka(JazykZKodu(n.jazyk));
    nast.Cti("sirkapanelu", n.sirkapanelu);
    nast.Cti("vlastnilimit", n.vlastnilimit);
    // Without vlastnilimit, the stored maximum is ignored and stays 65535.
    if (n.vlastnilimit) nast.Cti("limit1max", n.limit1max);
    // A maximum the sliders cannot hold would leave them without a range.
    if (n.limit1max < 1 || n.limit1max > kNejvyssiLimit) n.limit1max = 65535;
    nast.Cti("limit1pozice", n.limit1pozice);
    nast.Cti("limit2pozice", n.limit2pozice);
    nast.Cti("tridalimitu", n.tridalimitu);
    if (!VRozsahu(n.tridalimitu, 0, 2)) n.tridalimitu = 1;
    nast.Cti("limitA", n.limitA);
    nast.Cti("limitB", n.limitB);
    // limitA must be positive; otherwise both values are cleared to 0, the "not known" map,
    // together, so B is never kept without its A.
    if (!(n.limitA > 0 && std::isfinite(n.limitA)) || !std::isfinite(n.limitB)) {
        n.limitA = 0;
        n.limitB = 0;
    }
    nast.Cti("gamma", n.gamma);
    if (!(n.gamma >= 0.1 && n.gamma <= 9.9)) n.gamma = 2.2;
    nast.Cti("gamma_korekce", n.gamma_korekce);
    nast.Cti("pamatovat", n.pamatovat);
    // A stored value outside 1..3 gives 2, while a missing key keeps the 3 from Vychozi.
    if (!VRozsahu(n.pamatovat, 1, 3)) n.pamatovat = 2;
    // The percentage fields hold only their own ranges.
    nast.Cti("proMinimum", n.proMinimum);
    // Clamped rather than reset: a stored 120 becomes 99.9 and -5 becomes 0.
    n.proMinimum = std::clamp(n.proMinimum, 0.0, 99.9);
    nast.Cti("proMaximum", n.proMaximum);
    n.proMaximum = std::clamp(n.proMaximum, 0.1, 100.0);
    nast.Cti("skalovat", n.skalovat);
    nast.Cti("inverzne", n.inverzne);
    nast.Cti("ukazinformace", n.ukazinformace);
    nast.Cti("sirkainformaci", n.sirkainformaci);
    nast.Cti("razeni", n.razeni);
    nast.Cti("razenidatum", n.razenidatum);
    nast.Cti("vzestupne", n.vzestupne);
    nast.Cti("kvalita_kom", n.kvalita_kom);
    if (!VRozsahu(n.kvalita_kom, 0, 6)) n.kvalita_kom = 0; // the form's 70 %
    nast.Cti("interpolace", n.interpolace);
    nast.Cti("metoda_prekresleni", n.metoda_prekresleni);
    if (!VRozsahu(n.metoda_prekresleni, 0, 2)) n.metoda_prekresleni = 2;
    nast.Cti("zobrazeni", n.zobrazeni);
    if (!VRozsahu(n.zobrazeni, 0, 2)) n.zobrazeni = 0;
    nast.Cti("exif_rotace", n.exif_rotace);
    nast.Cti("barevne_schema", n.barevne_schema);
    // A colour is 0x00BBGGRR; anything else (a system-colour reference
    // among them) gives the key's default.
    const TNastaveni vychozi;
    // Each triple names a key, the field it fills and that field's default from a plainly
    // constructed TNastaveni; a negative value or one above 0xFFFFFF gives the default.
    for (auto [klic, barva, vychoziBarva] : {std::tuple{"b1", &n.b1, vychozi.b1}, std::tuple{"b2", &n.b2, vychozi.b2},
                                             std::tuple{"b3", &n.b3, vychozi.b3}, std::tuple{"b4", &n.b4, vychozi.b4}}) {
        nast.Cti(klic, *barva);
        if (!VRozsahu(*barva, 0, 0xFFFFFF)) *barva = vychoziBarva;
    }
    nast.Cti("slozka", n.slozka);
    return n;
}

// A value out of range stays in interpolace and Zapis writes it back unchanged; only the checked
// menu item is replaced.
int TNastaveni::ZaskrtnutaInterpolace() const { return VRozsahu(interpolace, 0, 2) ? interpolace : 1; }

bool TNastaveni::Zapis(const std::filesystem::path& cesta) const
{
    // Loaded first so that sections other than okno and nastaveni, such as RAZENI, are written
    // back unchanged.
    IniSoubor ini = IniSoubor::Nacti(cesta);

    // Example: a file holding only [RAZENI] becomes [okno], [nastaveni], [RAZENI]; keys of these
    // two sections that are no longer written disappear.
    Zapisovac okno(ini.NovaSekce(kOkno, 0));
    okno.Pis("maximalizovano", maximalizovano);
    okno.Pis("shora", shora);
    okno.Pis("zleva", zleva);
    okno.Pis("sirka", sirka);
    okno.Pis("vyska", vyska);

    // All of okno's keys are written before this call, because inserting another section can move
    // the vector's elements and leave okno's reference dangling.
    Zapisovac nast(ini.NovaSekce(kNastaveni, 1));
    nast.Pis("sirkapanelu", sirkapanelu);
    nast.Pis("limit1max", limit1max);
    nast.Pis("limit1pozice", limit1pozice);
    nast.Pis("limit2pozice", limit2pozice);
    nast.Pis("tridalimitu", tridalimitu);
    nast.Pis("limitA", limitA);
    nast.Pis("limitB", limitB);
    nast.Pis("vlastnilimit", vlastnilimit);
    nast.Pis("gamma_korekce", gamma_korekce);
    nast.Pis("gamma", gamma);
    nast.Pis("pamatovat", pamatovat);
    nast.Pis("proMinimum", proMinimum);
    nast.Pis("proMaximum", proMaximum);
    nast.Pis("skalovat", skalovat);
    nast.Pis("inverzne", inverzne);
    nast.Pis("ukazinformace", ukazinformace);
    nast.Pis("sirkainformaci", sirkainformaci);
    nast.Pis("zobrazeni", zobrazeni);
    nast.Pis("razeni", razeni);
    nast.Pis("razenidatum", razenidatum);
    nast.Pis("vzestupne", vzestupne);
    nast.Pis("kvalita_kom", kvalita_kom);
    nast.Pis("interpolace", interpolace);
    nast.Pis("metoda_prekresleni", metoda_prekresleni);
    // The language is normalised again on writing, as it is on reading.
    nast.Pis("jazyk", std::string(KodJazyka(JazykZKodu(jazyk))));
    nast.Pis("exif_rotace", exif_rotace);
    nast.Pis("barevne_schema", barevne_schema);
    nast.Pis("b1", b1);
    nast.Pis("b2", b2);
    nast.Pis("b3", b3);
    nast.Pis("b4", b4);
    // An empty folder writes no key, so any earlier slozka disappears with the emptied section.
    if (!slozka.empty()) nast.Pis("slozka", slozka);
    return ini.Uloz(cesta);
}

std::filesystem::path CestaNastaveni()
{
    std::filesystem::path zaklad;
    // XDG_CONFIG_HOME counts only when it is an absolute path; a non-empty HOME comes next, then
    // the system's temporary folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') zaklad = xdg;
    else if (const char* domov = std::getenv("HOME"); domov && *domov) zaklad = std::filesystem::path(domov) / ".config";
    else zaklad = std::filesystem::temp_directory_path();
    const std::filesystem::path slozka = zaklad / "kveldor";
    std::error_code chyba;
    std::filesystem::create_directories(slozka, chyba); // when it fails, reads give defaults and writes fail
    return slozka / "nastaveni.ini";
}

bool SystemJeCesky() { return QLocale::system().language() == QLocale::Czech; }

std::string NactiSeznamRazeni(const std::filesystem::path& cesta)
{
    // The whole file is read for one key; a missing file, section or key gives an empty string.
    return IniSoubor::Nacti(cesta).Hodnota(kRazeni, "seznam").value_or(std::string());
}

bool UlozSeznamRazeni(const std::filesystem::path& cesta, const std::string& seznam)
{
    // Reads the file again so that okno, nastaveni and any other section survive; Nastav replaces
    // the key in place or appends it.
    IniSoubor ini = IniSoubor::Nacti(cesta);
    ini.Nastav(kRazeni, "seznam", seznam);
    return ini.Uloz(cesta);
}

} // namespace kveldor::ui
