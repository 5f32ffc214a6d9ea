/*
 * Measures the minimum, maximum and median of each listed file per channel. Two streams overlap
 * one file's reading with another's counting, and lines are printed in the files' given order.
 * With --reference, every other file is judged against the reference within --tolerance per cent
 * and marked keep or move. The exit status reflects only whether every file was measured, not the
 * verdicts.
 */
#include "Prikazy.h"

#include "engine/MereniSouboru.h"
#include "engine/Posudek.h"
#include "engine/DvaProudy.h"

#include <filesystem>
#include <iostream>

namespace kveldor::cli {

namespace {

namespace fs = std::filesystem;

void VypisStatistiky(const TStatistikySouboru& s)
{
    const TVysledekMedianu& v = s.Hodnoty;
    const auto kanal = [&](const char* nazev, double minimum, double maximum, double median) {
        // FormatujHodnotu writes whole-number data without a fraction and the rest in its own way,
        // decided by the file's CelaCisla flag.
        std::cout << " " << nazev << ": " << FormatujHodnotu(minimum, s.CelaCisla) << " "
                  << FormatujHodnotu(maximum, s.CelaCisla) << " " << FormatujHodnotu(median, s.CelaCisla);
    };
    kanal("R", v.MinimumR, v.MaximumR, v.MedianR);
    // G and B are printed only for a colour image; a mono image gets only R.
    if (v.SpocitanoG) kanal("G", v.MinimumG, v.MaximumG, v.MedianG);
    if (v.SpocitanoB) kanal("B", v.MinimumB, v.MaximumB, v.MedianB);
}

bool TentyzSoubor(const std::string& a, const std::string& b)
{
    std::error_code chyba;
    // The error_code form returns false instead of throwing when either path does not exist or
    // cannot be compared.
    return fs::equivalent(a, b, chyba);
}

} // namespace

int PrikazMedians(Argumenty& argumenty)
{
    const VolbyNacteni volby = CtiVolbyNacteni(argumenty);
    std::optional<std::string> reference;
    if (const auto r = argumenty.Volba("reference", 1)) reference = (*r)[0];
    // Default tolerance of 5 per cent when --tolerance is absent.
    int procenta = 5;
    if (const auto t = argumenty.Volba("tolerance", 1)) {
        const long long p = Argumenty::CeleCislo((*t)[0], "--tolerance");
        if (p < 0 || p > 99) throw ChybaPouziti("--tolerance takes whole per cent, 0 .. 99");
        procenta = static_cast<int>(p);
    }
    unsigned vlaken = 0;
    if (const auto n = argumenty.Volba("threads", 1)) {
        const long long p = Argumenty::CeleCislo((*n)[0], "--threads");
        if (p < 1 || p > 256) throw ChybaPouziti("--threads takes 1 .. 256");
        vlaken = static_cast<unsigned>(p);
    }
    const std::vector<std::string> soubory = argumenty.Zbyvajici();
    argumenty.Dokonceno();
    // Checked after Dokonceno, so a stray option is reported before a missing file.
    if (soubory.empty()) throw ChybaPouziti("missing FILE");

    // Two files in flight: one's reading overlaps the other's counting.
    TDvaProudy proudy(vlaken, soubory.size());
    std::vector<std::unique_ptr<TMeric>> merice;
    // One meter per stream, each sized to the thread count its stream was given.
    for (unsigned p = 0; p < proudy.Proudu(); ++p) merice.push_back(std::make_unique<TMeric>(proudy.Vlakna(p)));

    TMereniSouboru referencni;
    if (reference) {
        // The reference is measured once, with the first meter, before the streams start; a
        // reference without statistics ends the run at once.
        referencni = merice[0]->Zmer(*reference, volby.nahledRaw);
        if (!referencni.Zmereno()) {
            std::cerr << *reference << ": the reference has no statistics: "
                      << TextDuvodu(referencni.duvod, referencni, Jazyk::Anglictina) << "\n";
            return 1;
        }
    }
    bool vseZmereno = true;
    std::vector<TMereniSouboru> vysledky(soubory.size());
    // Each measurement writes only its own slot, so the two streams never share a result.
    const auto zmer = [&](unsigned proud, std::size_t i) { vysledky[i] = merice[proud]->Zmer(soubory[i], volby.nahledRaw); };
    const auto vypis = [&](std::size_t i) {
        const std::string& cesta = soubory[i];
        // Moving the result out frees its memory as soon as the line is printed.
        const TMereniSouboru mereni = std::move(vysledky[i]);
        std::cout << fs::path(cesta).filename().string();
        if (mereni.Zmereno()) VypisStatistiky(mereni.statistiky);
        else vseZmereno = false;
        if (!reference) {
            if (!mereni.Zmereno()) std::cout << " not measured: " << TextDuvodu(mereni.duvod, mereni, Jazyk::Anglictina);
        } else if (TentyzSoubor(cesta, *reference)) {
            std::cout << " reference";
        } else {
            const TPosudek posudek = Posud(referencni, mereni, procenta);
            switch (posudek.verdikt) {
            case TVerdikt::Ponechat: std::cout << " keep"; break;
            case TVerdikt::Presunout: std::cout << " move"; break;
            case TVerdikt::Neporovnano:
                // Neporovnano covers both a file that could not be measured and one measured but
                // not comparable, so the text says which of the two it is.
                std::cout << (mereni.Zmereno() ? " not compared: " : " not measured: ")
                          << TextDuvodu(posudek.duvod, mereni, Jazyk::Anglictina);
                break;
            }
        }
        std::cout << "\n";
    };
    proudy.Proved(zmer, vypis);
    return vseZmereno ? 0 : 1;
}

} // namespace kveldor::cli
