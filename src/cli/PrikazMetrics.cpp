/*
 * Measures star metrics for each listed file, on two streams, and prints one row per file in input
 * order as TSV, CSV or JSON. The columns are star count, FWHM, HFR, eccentricity, background,
 * noise, median and what was measured. With --stars, each file's detected stars are appended to a
 * temporary file after its row is printed, and that file replaces the target only when all of it
 * reached the disk. Each file's results and stars are freed as soon as they are printed. The exit
 * status is 1 when any file was not measured or the star list could not be written.
 */
#include "Prikazy.h"

#include "engine/DvaProudy.h"
#include "engine/MereniMetrik.h"
#include "engine/StatistikySouboru.h"
#include "engine/VysledekMetrik.h"
#include "formats/BezpecnyZapis.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace kveldor::cli {

namespace {

namespace fs = std::filesystem;

enum class TFormat { Tsv, Csv, Json };

std::string JsonText(const std::string& s)
{
    std::string v = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            v += '\\';
            v += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char kod[8];
            std::snprintf(kod, sizeof kod, "\\u%04x", c);
            v += kod;
        } else {
            v += c;
        }
    }
    return v + "\"";
}

// The median as `medians` prints it; the three planes' for a colour image.
std::vector<std::string> Mediany(const TStatistikySouboru& s)
{
    // The first element is always present, so callers may read mediany[0] without a check.
    std::vector<std::string> v{FormatujHodnotu(s.Hodnoty.MedianR, s.CelaCisla)};
    if (s.Hodnoty.SpocitanoG) v.push_back(FormatujHodnotu(s.Hodnoty.MedianG, s.CelaCisla));
    if (s.Hodnoty.SpocitanoB) v.push_back(FormatujHodnotu(s.Hodnoty.MedianB, s.CelaCisla));
    return v;
}

// The header order must match the field order Radek writes for TSV and CSV.
const char* const kSloupce[] = {"name", "stars", "fwhm", "hfr", "eccentricity", "background", "noise", "median", "measured"};

class TVypis {
public:
    explicit TVypis(TFormat format) : format_(format) {}

    void Zacatek()
    {
        // JSON rows go inside one array that Konec closes; TSV and CSV start with a header row
        // instead.
        if (format_ == TFormat::Json) {
            std::cout << "[";
            return;
        }
        const char oddelovac = format_ == TFormat::Tsv ? '\t' : ',';
        bool prvni = true;
        for (const char* s : kSloupce) {
            if (!prvni) std::cout << oddelovac;
            std::cout << s;
            prvni = false;
        }
        std::cout << "\n";
    }

    void Radek(const std::string& nazev, const TMetrikySouboru& m)
    {
        if (format_ == TFormat::Json) {
            // radku_ counts the rows written, so every row but the first is preceded by a comma.
            std::cout << (radku_++ ? ",\n " : "\n ") << "{\"name\": " << JsonText(nazev);
            if (!m.Zmereno()) {
                std::cout << ", \"not measured\": " << JsonText(TextDuvoduSouboru(m)) << "}";
                return;
            }
            const TMetrikySnimku& k = m.metriky;
            // A value the formatters return as empty becomes JSON null.
            const auto cislo = [](const std::string& s) { return s.empty() ? std::string("null") : s; };
            const std::vector<std::string> mediany = Mediany(m.soubor.statistiky);
            std::string median = mediany[0];
            // A colour image's medians become an array; a mono image gives a single number.
            if (mediany.size() > 1) median = "[" + mediany[0] + ", " + mediany[1] + ", " + mediany[2] + "]";
            std::cout << ", \"stars\": " << k.Hvezd << ", \"fwhm\": " << cislo(Desetinne(k.Fwhm, 3))
                      << ", \"hfr\": " << cislo(Desetinne(k.Hfr, 3))
                      << ", \"eccentricity\": " << cislo(Desetinne(k.Excentricita, 3))
                      << ", \"background\": " << cislo(Platne(k.Pozadi)) << ", \"noise\": " << cislo(Platne(k.Sum))
                      << ", \"median\": " << median << ", \"measured\": " << JsonText(TextObrazu(k.Obraz)) << "}";
            return;
        }
        const bool tsv = format_ == TFormat::Tsv;
        // Only CSV fields pass through CsvPole; TSV writes the text raw.
        const auto pole = [&](const std::string& s) { return tsv ? s : CsvPole(s); };
        const char oddelovac = tsv ? '\t' : ',';
        std::cout << pole(nazev) << oddelovac;
        if (!m.Zmereno()) {
            // An unmeasured file's row has only the name and a reason, not one field per column.
            std::cout << pole("not measured: " + TextDuvoduSouboru(m)) << "\n";
            return;
        }
        const TMetrikySnimku& k = m.metriky;
        const auto cislo = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
        const std::vector<std::string> mediany = Mediany(m.soubor.statistiky);
        std::string median = mediany[0];
        // Colour medians share one column, joined by '/', e.g. "512/530/498".
        for (std::size_t i = 1; i < mediany.size(); ++i) median += "/" + mediany[i];
        std::cout << k.Hvezd << oddelovac << cislo(Desetinne(k.Fwhm, 3)) << oddelovac << cislo(Desetinne(k.Hfr, 3))
                  << oddelovac << cislo(Desetinne(k.Excentricita, 3)) << oddelovac << cislo(Platne(k.Pozadi))
                  << oddelovac << cislo(Platne(k.Sum)) << oddelovac << median << oddelovac << TextObrazu(k.Obraz)
                  << "\n";
    }

    void Konec()
    {
        // An empty run prints "[]"; otherwise the last row ends its line before the bracket.
        if (format_ == TFormat::Json) std::cout << (radku_ ? "\n]\n" : "]\n");
    }

private:
    TFormat format_;
    // Rows written so far; used only for JSON separators.
    std::size_t radku_ = 0;
};

std::string Priznaky(std::uint8_t p)
{
    static const std::pair<std::uint8_t, const char*> kNazvy[] = {
        {kHvezdaNaOkraji, "edge"},   {kHvezdaSaturovana, "saturated"}, {kHvezdaSNaN, "nan"},
        {kHvezdaRozdelena, "deblended"}, {kHvezdaVelka, "large"},   {kHvezdaBezTvaru, "no-profile"}};
    std::string text;
    // Names follow the table's order, not the bit order, so an edge star that is also saturated
    // gives "edge,saturated".
    for (const auto& [bit, nazev] : kNazvy)
        if (p & bit) text += (text.empty() ? "" : ",") + std::string(nazev);
    // A star with no flags gets "-", so the column is never empty.
    return text.empty() ? "-" : text;
}

// The star list, written into a hidden file beside the target and renamed
// over it only when the run is complete.
class TSeznamHvezd {
public:
    explicit TSeznamHvezd(const std::string& cesta) : cil_(cesta)
    {
        // The temporary file lies in the target's own folder, so the final rename stays on one
        // file system.
        const fs::path slozka = fs::absolute(cesta).parent_path();
        docasny_ = (slozka / (std::string(kPredponaDocasneho) + std::to_string(::getpid()) + "-stars")).string();
        // "wx" refuses an existing file, so a leftover temporary file with the same process id
        // makes the constructor fail rather than overwrite it.
        soubor_ = std::fopen(docasny_.c_str(), "wx");
        // Thrown from the constructor, before any file is measured, so an unwritable folder stops
        // the run early.
        if (!soubor_) throw ChybaPouziti("--stars: cannot write in the folder of " + cesta);
        std::fputs("file\tx\ty\tflux\tpeak\tfwhm\thfr\teccentricity\tflags\n", soubor_);
    }
    ~TSeznamHvezd()
    {
        if (soubor_) std::fclose(soubor_);
        // When Dokonci did not succeed, the partial temporary file is removed; after success
        // docasny_ is empty and the renamed target is left alone.
        if (!docasny_.empty()) std::remove(docasny_.c_str());
    }

    void Pridej(const std::string& nazev, const std::vector<THvezda>& hvezdy)
    {
        const auto c = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
        for (const THvezda& h : hvezdy) {
            const std::string radek = nazev + "\t" + Desetinne(h.X, 3) + "\t" + Desetinne(h.Y, 3) + "\t" +
                                      c(Platne(h.Tok)) + "\t" + c(Platne(h.Vrchol)) + "\t" + c(Desetinne(h.Fwhm, 3)) +
                                      "\t" + c(Desetinne(h.Hfr, 3)) + "\t" + c(Desetinne(h.Excentricita, 3)) + "\t" +
                                      Priznaky(h.Priznaky) + "\n";
            // Each row has nine tab-separated fields, in the order of the header written by the
            // constructor.
            std::fputs(radek.c_str(), soubor_);
        }
    }

    // Empty on success, else why the list was not written.
    std::string Dokonci()
    {
        // Data is flushed and synced before the rename, so the target is never replaced by a list
        // that is not yet on disk.
        const bool zapsano = std::fflush(soubor_) == 0 && ::fsync(fileno(soubor_)) == 0;
        const bool zavreno = std::fclose(soubor_) == 0;
        // Cleared so the destructor does not close the stream again; Dokonci may therefore run
        // only once.
        soubor_ = nullptr;
        std::error_code chyba;
        if (zapsano && zavreno) fs::rename(docasny_, cil_, chyba);
        // A rename error gives its own message; a flush, sync or close failure gives the generic
        // text.
        if (!zapsano || !zavreno || chyba) return chyba ? chyba.message() : "the disk refused the write";
        // Clearing the temporary path keeps the destructor from deleting it, since that path is
        // now gone after the rename.
        docasny_.clear();
        return {};
    }

private:
    std::string cil_, docasny_;
    std::FILE* soubor_ = nullptr;
};

} // namespace

int PrikazMetrics(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    unsigned vlaken = 0;
    if (const auto n = argumenty.Volba("threads", 1)) {
        const long long p = Argumenty::CeleCislo((*n)[0], "--threads");
        if (p < 1 || p > 256) throw ChybaPouziti("--threads takes 1 .. 256");
        vlaken = static_cast<unsigned>(p);
    }
    TNastaveniMetrik nastaveni;
    if (const auto s = argumenty.Volba("sigma", 1)) {
        double k = 0;
        const std::string& text = (*s)[0];
        const auto [konec, chyba] = std::from_chars(text.data(), text.data() + text.size(), k);
        // The negated range test also refuses NaN, which from_chars accepts as "nan", so the value
        // lies in (0, 1000].
        if (chyba != std::errc() || konec != text.data() + text.size() || !(k > 0 && k <= 1000))
            throw ChybaPouziti("--sigma takes a number above 0, at most 1000");
        // The --sigma value is kept in nastaveni.Prah, which each meter receives when it is built.
        nastaveni.Prah = k;
    }
    TFormat format = TFormat::Tsv;
    if (const auto f = argumenty.Volba("format", 1)) {
        const std::string& nazev = (*f)[0];
        if (nazev == "tsv") format = TFormat::Tsv;
        else if (nazev == "csv") format = TFormat::Csv;
        else if (nazev == "json") format = TFormat::Json;
        else throw ChybaPouziti("--format takes tsv, csv or json");
    }
    std::optional<std::string> cestaHvezd;
    if (const auto h = argumenty.Volba("stars", 1)) cestaHvezd = (*h)[0];
    const std::vector<std::string> soubory = argumenty.Zbyvajici();
    argumenty.Dokonceno();
    if (soubory.empty()) throw ChybaPouziti("missing FILE");

    std::optional<TSeznamHvezd> seznam;
    // Created before measuring, so a bad --stars folder fails before any file is read.
    if (cestaHvezd) seznam.emplace(*cestaHvezd);
    TDvaProudy proudy(vlaken, soubory.size());
    std::vector<std::unique_ptr<TMericMetrik>> merice;
    for (unsigned p = 0; p < proudy.Proudu(); ++p)
        merice.push_back(std::make_unique<TMericMetrik>(proudy.Vlakna(p), nastaveni));
    std::vector<TMetrikySouboru> vysledky(soubory.size());
    std::vector<std::vector<THvezda>> hvezdy(soubory.size());

    TVypis vypis(format);
    vypis.Zacatek();
    bool vseZmereno = true;
    proudy.Proved(
        [&](unsigned proud, std::size_t i) {
            try {
                // The star vector is passed only when a list was requested; otherwise null.
                vysledky[i] = merice[proud]->Zmer(soubory[i], volby.nahledRaw, seznam ? &hvezdy[i] : nullptr);
            } catch (const std::exception& chyba) {
                // Out of memory for this file: the others are still measured.
                vysledky[i] = TMetrikySouboru{};
                vysledky[i].soubor.stav = kPoskozeny;
                vysledky[i].soubor.duvod = TDuvod::Nenacteno;
                // The failed file is recorded as damaged and unloaded with the exception's text,
                // so it still gets a row and counts as unmeasured.
                vysledky[i].soubor.chyba = chyba.what();
            }
        },
        [&](std::size_t i) {
            const std::string nazev = fs::path(soubory[i]).filename().string();
            vypis.Radek(nazev, vysledky[i]);
            // Flushed per row, so each result shows as soon as its file is done.
            std::cout.flush();
            if (!vysledky[i].Zmereno()) vseZmereno = false;
            if (seznam) seznam->Pridej(nazev, hvezdy[i]);
            // The result and the stars are released once printed; swapping with an empty vector
            // frees the capacity that clear() would keep.
            vysledky[i] = TMetrikySouboru{};
            std::vector<THvezda>().swap(hvezdy[i]);
        });
    // Closes the JSON array before the star list is finished, so standard output is complete even
    // when the list then fails.
    vypis.Konec();
    if (seznam) {
        const std::string chyba = seznam->Dokonci();
        if (!chyba.empty()) {
            std::cerr << *cestaHvezd << ": the star list was not written: " << chyba << "\n";
            // A failed star list makes the exit status 1 even when every file was measured; the
            // destructor removes the temporary file.
            return 1;
        }
    }
    return vseZmereno ? 0 : 1;
}

} // namespace kveldor::cli
