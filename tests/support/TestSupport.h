// Shared helpers of the test programs: temporary folders, FITS fixtures
// written byte by byte, running the command-line tool and Python checks.
#pragma once

#include "formats/definice.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kveldor::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
class DocasnaSlozka {
public:
    DocasnaSlozka();
    ~DocasnaSlozka();
    DocasnaSlozka(const DocasnaSlozka&) = delete;
    DocasnaSlozka& operator=(const DocasnaSlozka&) = delete;
    const fs::path& cesta() const { return cesta_; }
    fs::path operator/(const std::string& jmeno) const { return cesta_ / jmeno; }

private:
    fs::path cesta_;
};

// Path of a file under the shared sample folder.
fs::path SdilenaData(const std::string& relativni);

// Builds a FITS file: cards padded to 80 columns, END, block padding, then
// the raw data bytes exactly as given (already big-endian) and padding.
class FitsFixture {
public:
    FitsFixture& Karta(const std::string& klic, const std::string& hodnota);
    FitsFixture& Surova(const std::string& cela80); // a card written as is
    FitsFixture& Data(std::vector<std::uint8_t> bajty);
    FitsFixture& BezEnd();
    FitsFixture& BezVyplneDat();
    std::vector<std::uint8_t> Bajty() const;
    void Zapis(const fs::path& cesta) const;

    // A standard image header: SIMPLE, BITPIX, NAXIS, NAXISn.
    static FitsFixture Obraz(int bitpix, std::uint64_t sirka, std::uint64_t vyska, std::uint64_t rovin = 0);

private:
    std::vector<std::string> karty_;
    std::vector<std::uint8_t> data_;
    bool end_ = true;
    bool vyplnData_ = true;
};

// Big-endian encoding of sample values for fixtures.
template <typename T> std::vector<std::uint8_t> BigEndian(const std::vector<T>& hodnoty)
{
    std::vector<std::uint8_t> bajty(hodnoty.size() * sizeof(T));
    for (std::size_t i = 0; i < hodnoty.size(); ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&hodnoty[i]);
        for (std::size_t b = 0; b < sizeof(T); ++b) bajty[i * sizeof(T) + b] = p[sizeof(T) - 1 - b];
    }
    return bajty;
}

std::vector<std::uint8_t> CtiSoubor(const fs::path& cesta);
void ZapisSoubor(const fs::path& cesta, const std::vector<std::uint8_t>& bajty);

struct VysledekProcesu {
    int kod = -1;
    std::string vystup;
};
// Runs a command through the shell, capturing standard output.
VysledekProcesu Spust(const std::string& prikaz);
// Runs kveldor-cli with the given arguments (each quoted for the shell).
VysledekProcesu SpustCli(const std::vector<std::string>& argumenty);
std::string Uvozovky(const std::string& slovo);

// Runs kveldor-cli with the arguments and returns its peak resident memory
// in kilobytes and its exit status (through python3; -1, -1 without it).
std::pair<long, int> SpickaPametiCli(const std::vector<std::string>& argumenty);

// True when /usr/bin/python3 can import every named module.
bool PythonMa(const std::vector<std::string>& moduly);
// A program on PATH.
bool MaProgram(const std::string& jmeno);
// Under CI=true the set-up (scripts/common.sh) has run.
bool VCi();

// For a check whose oracle the set-up installs: skipped where the oracle is
// missing, yet a failure under CI, where a missing oracle is a broken set-up.
#define KVELDOR_VYZADUJ_ORAKULUM(jeTam, coChybi)                                                                        \
    do {                                                                                                               \
        if (jeTam) break;                                                                                              \
        if (::kveldor::test::VCi()) FAIL() << coChybi << " (the set-up installs it: scripts/common.sh)";                 \
        GTEST_SKIP() << coChybi;                                                                                       \
    } while (false)
std::string Python();
std::string SkriptTestu(const std::string& jmeno);

// The file's value of sample i of a load (samples counted across channels),
// through the load's map from held samples to the file's values.
double HodnotaVzorku(const TVysledekNacteni& obraz, std::uint64_t i);

// A parameterised case's readable name from its description.
std::string NazevPripadu(std::string_view popis);
struct PodlePopisu {
    template <typename Info> std::string operator()(const Info& info) const { return NazevPripadu(info.param.popis); }
};

} // namespace kveldor::test
