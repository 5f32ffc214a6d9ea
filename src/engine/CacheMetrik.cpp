/*
 * Stores a folder's per-file metric results in one tab-separated text file and reads them back.
 * The file holds a version line, a folder line, one line of 20 fields per entry, and an end line
 * with the entry count and an FNV-1a hash of everything before it. CtiCache rejects the whole file
 * on any mismatch and puts the reason in chyba. ZapisCache builds the same text for ZapisNahradou,
 * which writes a temporary file, syncs it and renames it over the old one.
 */
#include "CacheMetrik.h"

#include "formats/DocasneSoubory.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kveldor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHlavicka = "kveldor metrics cache 2";
// 64 MiB; a larger file is refused before it is read.
constexpr std::uintmax_t kNejvetsiSoubor = 64u << 20; // far above 2,600 entries of ~200 bytes

// 64-bit FNV-1a with its standard offset basis and prime.
std::uint64_t Fnv1a(std::string_view s, std::uint64_t h = 1469598103934665603ull)
{
    for (const unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string Hex(std::uint64_t h)
{
    char text[17];
    // Lowercase hex, left-padded with zeros to 16 digits: 255 becomes 00000000000000ff.
    const auto konec = std::to_chars(text, text + 16, h, 16).ptr;
    return std::string(16 - std::size_t(konec - text), '0') + std::string(text, konec);
}

// Names and reasons may hold any byte but these three in a line of fields.
std::string Zakoduj(const std::string& s)
{
    std::string v;
    for (const char c : s) {
        // A backslash is doubled, and a tab or newline becomes a backslash followed by t or n, so
        // a field never holds a raw separator.
        if (c == '\\') v += "\\\\";
        else if (c == '\t') v += "\\t";
        else if (c == '\n') v += "\\n";
        else v += c;
    }
    return v;
}

std::optional<std::string> Dekoduj(std::string_view s)
{
    std::string v;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            v += s[i];
            continue;
        }
        // A backslash at the end, or followed by any other character, gives nullopt, and the entry
        // holding it is rejected.
        if (++i == s.size()) return std::nullopt;
        if (s[i] == '\\') v += '\\';
        else if (s[i] == 't') v += '\t';
        else if (s[i] == 'n') v += '\n';
        else return std::nullopt;
    }
    return v;
}

// Shortest text that reads back to the same double.
std::string Cislo(double v)
{
    // NaN is written as the token that Cti reads back; other values take to_chars' shortest
    // round-trip form.
    if (std::isnan(v)) return "nan";
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

template <typename T> bool Cti(std::string_view s, T& v)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (s == "nan") {
            v = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
    }
    const auto [konec, chyba] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must parse: an empty field or trailing characters fail.
    return !s.empty() && chyba == std::errc() && konec == s.data() + s.size();
}

std::vector<std::string_view> Pole(std::string_view radek)
{
    std::vector<std::string_view> v;
    std::size_t zacatek = 0;
    for (;;) {
        const std::size_t tab = radek.find('\t', zacatek);
        // n tabs give n + 1 fields; adjacent tabs give empty ones.
        v.push_back(radek.substr(zacatek, tab == std::string_view::npos ? std::string_view::npos : tab - zacatek));
        if (tab == std::string_view::npos) return v;
        zacatek = tab + 1;
    }
}

std::string Radek(const std::string& nazev, const TVysledekMetrik& v)
{
    const TMetrikySnimku& m = v.metriky;
    std::string r = Zakoduj(nazev);
    // The name plus these 19 fields make the 20 that Zaznam expects, in the same order as its
    // indexes.
    for (const std::string& p :
         {std::to_string(v.klic.velikost), std::to_string(v.klic.casZmeny), std::to_string(int(v.zmereno)),
          std::to_string(int(m.Duvod)), std::to_string(int(m.Obraz)), std::to_string(m.Hvezd),
          std::to_string(m.HvezdTvaru), Cislo(m.Fwhm), Cislo(m.Hfr), Cislo(m.Excentricita), Cislo(m.Pozadi),
          Cislo(m.Sum), std::to_string(int(v.kanalu)), std::to_string(int(v.celaCisla)), Cislo(v.median[0]),
          Cislo(v.median[1]), Cislo(v.median[2]), Cislo(v.meritko), Zakoduj(v.duvod)}) {
        r += '\t';
        r += p;
    }
    return r;
}

constexpr std::size_t kPoliRadku = 20;

// An entry's fields, each checked against the values it may take.
std::optional<std::pair<std::string, TVysledekMetrik>> Zaznam(std::string_view radek)
{
    const std::vector<std::string_view> p = Pole(radek);
    if (p.size() != kPoliRadku) return std::nullopt;
    TVysledekMetrik v;
    TMetrikySnimku& m = v.metriky;
    int zmereno = 0, duvod = 0, obraz = 0, kanalu = 0, celaCisla = 0;
    const auto nazev = Dekoduj(p[0]);
    const auto text = Dekoduj(p[19]);
    if (!nazev || nazev->empty() || !text || !Cti(p[1], v.klic.velikost) || !Cti(p[2], v.klic.casZmeny) ||
        !Cti(p[3], zmereno) || !Cti(p[4], duvod) || !Cti(p[5], obraz) || !Cti(p[6], m.Hvezd) ||
        !Cti(p[7], m.HvezdTvaru) || !Cti(p[8], m.Fwhm) || !Cti(p[9], m.Hfr) || !Cti(p[10], m.Excentricita) ||
        !Cti(p[11], m.Pozadi) || !Cti(p[12], m.Sum) || !Cti(p[13], kanalu) || !Cti(p[14], celaCisla) ||
        !Cti(p[15], v.median[0]) || !Cti(p[16], v.median[1]) || !Cti(p[17], v.median[2]) || !Cti(p[18], v.meritko))
        return std::nullopt;
    // Each flag is 0 or 1, the channel count is 0, 1 or 3, and stars of shape never outnumber
    // stars. An entry counts as measured exactly when its reason code is 0, it has channels and
    // its reason text is empty.
    if (zmereno < 0 || zmereno > 1 || duvod < 0 || duvod > int(TDuvodMetrik::PrilisMnohoSkupin) || obraz < 0 ||
        obraz > int(TMerenyObraz::Superpixely) || (kanalu != 0 && kanalu != 1 && kanalu != 3) || celaCisla < 0 ||
        celaCisla > 1 || m.HvezdTvaru > m.Hvezd || (zmereno == 1) != (duvod == 0 && kanalu > 0 && text->empty()))
        return std::nullopt;
    // A pixel scale is positive and finite, NaN for a file without one.
    if (!std::isnan(v.meritko) && !(v.meritko > 0 && std::isfinite(v.meritko))) return std::nullopt;
    // Fields are converted only after every check has passed.
    v.zmereno = zmereno == 1;
    m.Duvod = TDuvodMetrik(duvod);
    m.Obraz = TMerenyObraz(obraz);
    v.kanalu = std::uint8_t(kanalu);
    v.celaCisla = celaCisla == 1;
    v.duvod = *text;
    return std::make_pair(*nazev, v);
}

} // namespace

fs::path SlozkaCache()
{
    // An XDG_CACHE_HOME that is not absolute is ignored. With no usable HOME either, the path is
    // empty.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "kveldor";
    if (const char* domov = std::getenv("HOME"); domov && *domov == '/') return fs::path(domov) / ".cache/kveldor";
    return {};
}

fs::path SouborCache(const fs::path& slozkaCache, const std::string& adresar)
{
    // One file per folder, named by the hash of the folder text; CtiCache checks the folder line,
    // so two folders with the same hash are told apart.
    return slozkaCache / ("metriky-" + Hex(Fnv1a(adresar)) + ".tsv");
}

std::optional<TZaznamyCache> CtiCache(const fs::path& soubor, const std::string& adresar, std::string& chyba)
{
    std::error_code e;
    // The size is checked before the file is read into memory.
    const std::uintmax_t velikost = fs::file_size(soubor, e);
    if (e) {
        chyba = e.message();
        return std::nullopt;
    }
    if (velikost > kNejvetsiSoubor) {
        chyba = "larger than any cache this program writes";
        return std::nullopt;
    }
    std::ifstream vstup(soubor, std::ios::binary);
    std::string obsah((std::istreambuf_iterator<char>(vstup)), std::istreambuf_iterator<char>());
    if (!vstup.good() && !vstup.eof()) {
        chyba = "cannot be read";
        return std::nullopt;
    }
    // The last line holds the count and the checksum of everything before it.
    const std::size_t konecTela = obsah.empty() ? std::string::npos : obsah.rfind('\n', obsah.size() - 2);
    if (obsah.empty() || obsah.back() != '\n' || konecTela == std::string::npos) {
        chyba = "cut short";
        return std::nullopt;
    }
    // The body includes that newline, the same text that ZapisCache hashes.
    const std::string_view telo(obsah.data(), konecTela + 1);
    const std::vector<std::string_view> konec =
        Pole(std::string_view(obsah).substr(konecTela + 1, obsah.size() - konecTela - 2));
    std::size_t pocet = 0;
    // The hash is compared as the same 16-digit text that Hex writes.
    if (konec.size() != 3 || konec[0] != "end" || !Cti(konec[1], pocet) || konec[2] != Hex(Fnv1a(telo))) {
        chyba = "damaged (its checksum does not match)";
        return std::nullopt;
    }
    std::istringstream radky{std::string(telo)};
    std::string radek;
    if (!std::getline(radky, radek) || radek != kHlavicka) {
        chyba = "not a cache of this version";
        return std::nullopt;
    }
    // Besides the prefix, the folder must decode to exactly adresar.
    if (!std::getline(radky, radek) || radek.rfind("folder\t", 0) != 0 ||
        Dekoduj(std::string_view(radek).substr(7)) != adresar) {
        chyba = "the cache of another folder";
        return std::nullopt;
    }
    TZaznamyCache zaznamy;
    // One damaged entry rejects the whole cache; entries with the same name are all kept as read.
    while (std::getline(radky, radek)) {
        auto z = Zaznam(radek);
        if (!z) {
            chyba = "an entry is damaged";
            return std::nullopt;
        }
        zaznamy.push_back(std::move(*z));
    }
    if (zaznamy.size() != pocet) {
        chyba = "damaged (its entry count does not match)";
        return std::nullopt;
    }
    return zaznamy;
}

std::optional<std::string> ZapisCache(const fs::path& soubor, const std::string& adresar,
                                      const TZaznamyCache& zaznamy)
{
    std::string telo = std::string(kHlavicka) + "\nfolder\t" + Zakoduj(adresar) + "\n";
    for (const auto& [nazev, v] : zaznamy) telo += Radek(nazev, v) + "\n";
    // The hash covers the version line, the folder line and every entry line.
    telo += "end\t" + std::to_string(zaznamy.size()) + "\t" + Hex(Fnv1a(telo)) + "\n";
    std::error_code e;
    // The cache folder is made first; an error here is returned as text.
    fs::create_directories(soubor.parent_path(), e);
    if (e) return e.message();
    return ZapisNahradou(soubor, telo);
}

std::optional<std::string> ZapisNahradou(const fs::path& soubor, const std::string& telo)
{
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system.
    const fs::path slozka = soubor.parent_path().empty() ? fs::path(".") : soubor.parent_path();
    UklidOpusteneDocasne(slozka.string());
    std::string docasny = VzorDocasneho(slozka.string());
    const int fd = VytvorDocasny(docasny);
    if (fd < 0) return std::string(std::strerror(errno));
    std::size_t zapsano = 0;
    // An interrupted write is retried; a zero or failed write stops the loop, and the short count
    // fails the check below.
    while (zapsano < telo.size()) {
        const ssize_t n = ::write(fd, telo.data() + zapsano, telo.size() - zapsano);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        zapsano += std::size_t(n);
    }
    // fsync runs before the rename, so the data is on disk before the name points to it.
    bool ok = zapsano == telo.size() && ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int chybaZapisu = errno;
    // close runs even after a failed write, and its own failure also fails the write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(docasny.c_str(), soubor.c_str()) == 0) {
        OdeberDocasny(docasny);
        // Syncing the folder makes the rename last; a failure here is not reported.
        if (const int d = ::open(slozka.c_str(), O_RDONLY | O_DIRECTORY); d >= 0) {
            ::fsync(d);
            ::close(d);
        }
        return std::nullopt;
    }
    // A failed rename reports its own errno, any earlier failure the saved one, and a zero code
    // becomes EIO.
    const int chybaKonce = ok ? errno : chybaZapisu;
    ::unlink(docasny.c_str());
    OdeberDocasny(docasny);
    return std::string(std::strerror(chybaKonce ? chybaKonce : EIO));
}

} // namespace kveldor
