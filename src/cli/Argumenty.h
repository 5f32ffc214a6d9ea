// Minimal argument reader for the verbs: positionals and --options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kveldor::cli {

// A usage error: the message is printed and the tool exits with 2.
struct ChybaPouziti : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Argumenty {
public:
    // Words after "--" are positional arguments only, whatever they look
    // like (a file named "-dash.fits").
    explicit Argumenty(std::vector<std::string> slova);

    // Removes and returns `--name` with its `pocet` values; nullopt when absent.
    std::optional<std::vector<std::string>> Volba(const std::string& nazev, int pocet = 0);
    // Like Volba, but takes up to `nejvic` values that do not look like options.
    std::optional<std::vector<std::string>> VolbaNejvyse(const std::string& nazev, int nejvic);
    bool Prepinac(const std::string& nazev) { return Volba(nazev).has_value(); }
    // The next positional argument; a usage error when there is none.
    std::string Dalsi(const char* coChybi);
    // Every positional argument left, in order.
    std::vector<std::string> Zbyvajici();
    // Fails on anything left unread.
    void Dokonceno() const;

    static double Cislo(const std::string& text, const char* co);
    static long long CeleCislo(const std::string& text, const char* co);

private:
    std::vector<std::string> slova_;
    std::vector<std::string> poKonciVoleb_;
};

} // namespace kveldor::cli
