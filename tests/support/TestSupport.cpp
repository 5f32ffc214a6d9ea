/*
 * Implements the test helpers: a self-deleting temporary folder, a FITS byte builder whose chained
 * setters only record cards, data and flags until Bajty assembles them, whole-file reading and
 * writing, and shell runs of the command-line tool and Python. Spust is the only way to the shell,
 * and every other runner builds a single-quoted command line for it. HodnotaVzorku reads one held
 * sample by its byte width and maps it to the file's value.
 */
#include "TestSupport.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace kveldor::test {

DocasnaSlozka::DocasnaSlozka()
{
    std::random_device nahoda;
    // Two random draws are concatenated into the folder name, so that test runs are unlikely to
    // share a folder.
    cesta_ = fs::temp_directory_path() / ("kveldor-test-" + std::to_string(nahoda()) + std::to_string(nahoda()));
    fs::create_directories(cesta_);
}

DocasnaSlozka::~DocasnaSlozka()
{
    std::error_code chyba;
    // The error_code overload keeps the destructor from throwing, so a failed removal is silently
    // ignored.
    fs::remove_all(cesta_, chyba);
}

fs::path SdilenaData(const std::string& relativni) { return fs::path(KVELDOR_DATA_DIR) / relativni; }

FitsFixture& FitsFixture::Karta(const std::string& klic, const std::string& hodnota)
{
    std::string karta = klic;
    // resize both pads and truncates the key to 8 columns, so "NAXIS" gives "NAXIS   = 2" and a
    // 10-letter key loses its last two letters.
    karta.resize(8, ' ');
    karta += "= " + hodnota;
    return Surova(karta);
}

FitsFixture& FitsFixture::Surova(const std::string& cela80)
{
    // A longer card is cut at column 80 and a shorter one is padded with spaces, so every stored
    // card is exactly 80 bytes.
    std::string karta = cela80.substr(0, 80);
    karta.resize(80, ' ');
    karty_.push_back(karta);
    return *this;
}

FitsFixture& FitsFixture::Data(std::vector<std::uint8_t> bajty)
{
    data_ = std::move(bajty);
    return *this;
}

FitsFixture& FitsFixture::BezEnd()
{
    end_ = false;
    return *this;
}

FitsFixture& FitsFixture::BezVyplneDat()
{
    vyplnData_ = false;
    return *this;
}

std::vector<std::uint8_t> FitsFixture::Bajty() const
{
    std::string hlavicka;
    for (const std::string& k : karty_) hlavicka += k;
    if (end_) {
        std::string end = "END";
        end.resize(80, ' ');
        hlavicka += end;
    }
    // Rounds the header up to a multiple of 2880 bytes (36 cards): six cards plus END are 560
    // bytes and become 2880, while an empty header under BezEnd stays at 0.
    hlavicka.resize((hlavicka.size() + 2879) / 2880 * 2880, ' ');
    std::vector<std::uint8_t> bajty(hlavicka.begin(), hlavicka.end());
    bajty.insert(bajty.end(), data_.begin(), data_.end());
    // Padding uses zero bytes and applies to the whole file: a 2880-byte header with 12 data bytes
    // becomes 5760 bytes.
    if (vyplnData_) bajty.resize((bajty.size() + 2879) / 2880 * 2880, 0);
    return bajty;
}

void FitsFixture::Zapis(const fs::path& cesta) const { ZapisSoubor(cesta, Bajty()); }

FitsFixture FitsFixture::Obraz(int bitpix, std::uint64_t sirka, std::uint64_t vyska, std::uint64_t rovin)
{
    FitsFixture f;
    // NAXIS is 3 only when a plane count is given; rovin of 0 makes a 2-D image.
    f.Karta("SIMPLE", "T").Karta("BITPIX", std::to_string(bitpix)).Karta("NAXIS", rovin ? "3" : "2");
    f.Karta("NAXIS1", std::to_string(sirka)).Karta("NAXIS2", std::to_string(vyska));
    if (rovin) f.Karta("NAXIS3", std::to_string(rovin));
    return f;
}

std::vector<std::uint8_t> CtiSoubor(const fs::path& cesta)
{
    std::ifstream f(cesta, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + cesta.string());
    return {std::istreambuf_iterator<char>(f), {}};
}

void ZapisSoubor(const fs::path& cesta, const std::vector<std::uint8_t>& bajty)
{
    std::ofstream f(cesta, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bajty.data()), static_cast<std::streamsize>(bajty.size()));
    // The stream is checked after writing, so a failed open and a failed write both throw.
    if (!f) throw std::runtime_error("cannot write " + cesta.string());
}

std::string Uvozovky(const std::string& slovo)
{
    std::string s = "'";
    // Each single quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    for (char c : slovo) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

VysledekProcesu Spust(const std::string& prikaz)
{
    VysledekProcesu v;
    std::FILE* roura = ::popen(prikaz.c_str(), "r");
    // If popen fails, the result keeps kod -1 and empty output.
    if (!roura) return v;
    std::array<char, 4096> kus;
    std::size_t n;
    while ((n = std::fread(kus.data(), 1, kus.size(), roura)) > 0) v.vystup.append(kus.data(), n);
    const int stav = ::pclose(roura);
    // A command that ends by a signal rather than by exiting reports -1.
    v.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    return v;
}

VysledekProcesu SpustCli(const std::vector<std::string>& argumenty)
{
    std::string prikaz = Uvozovky(KVELDOR_CLI);
    for (const std::string& a : argumenty) prikaz.append(" ").append(Uvozovky(a));
    // Standard error is discarded, so only the tool's standard output is captured.
    return Spust(prikaz.append(" 2>/dev/null"));
}

std::string Python() { return KVELDOR_PYTHON3; }

bool MaProgram(const std::string& jmeno) { return Spust("command -v " + Uvozovky(jmeno) + " >/dev/null").kod == 0; }

bool VCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

bool PythonMa(const std::vector<std::string>& moduly)
{
    if (Python().empty()) return false;
    std::string import;
    for (const std::string& m : moduly) import += "import " + m + ";";
    // The joined import statements are quoted as one argument, while the module names themselves
    // are not escaped.
    return Spust(Uvozovky(Python()) + " -c " + Uvozovky(import) + " >/dev/null 2>&1").kod == 0;
}

std::pair<long, int> SpickaPametiCli(const std::vector<std::string>& argumenty)
{
    if (Python().empty()) return {-1, -1};
    std::string prikaz = Uvozovky(Python()) + " " + Uvozovky(SkriptTestu("spicka_pameti.py")) + " " + Uvozovky(KVELDOR_CLI);
    for (const std::string& a : argumenty) prikaz += " " + Uvozovky(a);
    // The script's output is read as two whitespace-separated numbers: kilobytes, then the exit
    // status.
    std::istringstream vstup(Spust(prikaz).vystup);
    long kb = -1;
    int stav = -1;
    vstup >> kb >> stav;
    return {kb, stav};
}

double HodnotaVzorku(const TVysledekNacteni& o, std::uint64_t i)
{
    const std::uint8_t* d = o.Data.data();
    double v = 0;
    // Bytes are read in host order. Width 4 means float or uint32 depending on the type's
    // desetinny flag, width 8 means double only for kF64Sedy and int64 otherwise, and any other
    // width leaves v at 0.
    switch (BajtuNaVzorek(o.TypDat)) {
    case 1: v = d[i]; break;
    case 2: v = reinterpret_cast<const std::uint16_t*>(d)[i]; break;
    case 4:
        v = Popis(o.TypDat).desetinny ? double(reinterpret_cast<const float*>(d)[i])
                                      : double(reinterpret_cast<const std::uint32_t*>(d)[i]);
        break;
    case 8:
        v = o.TypDat == kF64Sedy ? reinterpret_cast<const double*>(d)[i]
                                 : double(reinterpret_cast<const std::int64_t*>(d)[i]);
        break;
    }
    return HodnotaSouboru(o.Hodnoty, v);
}

std::string NazevPripadu(std::string_view popis)
{
    std::string nazev;
    // Every character that is not a letter or digit becomes an underscore: "16-bit, 3 planes"
    // gives "16_bit__3_planes".
    for (char c : popis) nazev += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nazev;
}

std::string SkriptTestu(const std::string& jmeno) { return std::string(KVELDOR_TEST_SCRIPTS) + "/" + jmeno; }

} // namespace kveldor::test
