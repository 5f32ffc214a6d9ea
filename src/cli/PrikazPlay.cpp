// play: the viewer's two playbacks without the window and without a rate
// limit, for the benchmarks. A SER video plays every frame through the SER
// frame player; a folder is stepped through as the slide show does.
#include "Prikazy.h"
#include "ZpracovaniObrazu.h"

#include "engine/KrokPrehravani.h"
#include "engine/PrehravacSer.h"
#include "engine/SeznamSouboru.h"
#include "engine/UrovneSouboru.h"
#include "engine/VykresleniHistogramu.h"
#include "formats/pripony.h"
#include "formats/runlog.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace kveldor::cli {

namespace {

namespace fs = std::filesystem;

// A zero time gives a rate of 0 instead of a division by zero. For example, 500 frames in 2000 ms
// print 2.000 seconds and 250.00 per second.
void VypisRychlost(const char* co, std::uint64_t pocet, double ms)
{
    std::printf("%s: %llu\nseconds: %.3f\n%s per second: %.2f\n", co, static_cast<unsigned long long>(pocet),
                ms / 1000, co, ms > 0 ? pocet * 1000.0 / ms : 0.0);
}

int PrehrajVideo(const std::string& cesta, TNastaveniZobrazeni nastaveni, std::optional<std::pair<double, double>> urovne,
                 std::optional<std::int32_t> maska, long long uhel)
{
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();
    TSERsoubor video;
    std::int64_t snimku = 0;
    // An exception from opening is treated like an empty video, so every open failure ends in the
    // same damaged-file message below.
    try {
        snimku = video.Otevri(cesta);
    } catch (const std::exception&) {
        snimku = 0;
    }
    // A video with no frames, or with zero width or height, counts as damaged.
    if (snimku <= 0 || video.Sirka == 0 || video.Vyska == 0) {
        std::cerr << cesta << ": " << ZpravaStavu(kPoskozeny, Jazyk::Anglictina) << "\n";
        return 1;
    }
    const std::int32_t trida = TridaDatKodu(video.TypDat);
    // An explicit --bayer mask wins. Otherwise the pattern follows the video's ColorId.
    nastaveni.TypMasky = maska.value_or(VzorFiltruSer(video.ColorId).Maska);
    if (urovne) { // a SER video's samples are its values
        // The --levels values are turned into levels of the video's data class. Without them, only
        // the upper limit is set, to the class's full range, and the lower limit keeps its
        // default.
        nastaveni.SpodniMez = static_cast<std::uint64_t>(UrovenZHodnoty({}, trida, urovne->first));
        nastaveni.HorniMez = static_cast<std::uint64_t>(UrovenZHodnoty({}, trida, urovne->second));
    } else
        nastaveni.HorniMez = static_cast<std::uint64_t>(PlnyRozsahTridy(trida));
    TPrehravacSer prehravac(vlakna.VlaknaPrepoctu);
    prehravac.Zacni(video);
    // The player receives 270 as -90. The display settings below still receive the angle as given.
    if (uhel != 0) prehravac.Otoc(static_cast<std::int16_t>(uhel == 270 ? -90 : uhel), kBezZrcadleni);
    nastaveni.UhelOtoceni = static_cast<std::int32_t>(uhel);

    TStavSnimku snimek;
    THistogramSnimku histogram;
    TZobrazeni zobrazeni;
    TBitmapa bmpHst; // drawn every frame, as the window's histogram panel is
    bmpHst.NastavVelikost(kSirkaHistogramu, kVyskaHistogramu);
    // Timing starts after opening and setup, so only the display of frames is measured.
    const Stopky cas;
    // Frames are shown in order. The first one that cannot be shown ends the run with exit code 1
    // and is reported by its 1-based number.
    for (std::int64_t i = 0; i < snimku; ++i)
        if (!prehravac.ZobrazSnimek(std::uint64_t(i), snimek, nastaveni, histogram, zobrazeni, &bmpHst)) {
            std::cerr << cesta << ": frame " << i + 1 << " cannot be read\n";
            return 1;
        }
    VypisRychlost("frames", std::uint64_t(snimku), cas.Ms());
    return 0;
}

int PrehrajSlozku(const fs::path& slozka, const TNastaveniZobrazeni& zadane,
                  std::optional<std::pair<double, double>> urovne)
{
    std::vector<TSoubor> soubory = PrectiAdresar(slozka);
    // The list is sorted first, because DalsiRadekPrehravani steps by index into this vector.
    SeradSoubory(soubory, true, true);
    const auto pocet = static_cast<std::int32_t>(soubory.size());
    const auto jeSer = [&](std::int32_t i) { return JeSer(soubory[std::size_t(i)].Nazev); };
    ZpracovaniObrazu z;
    std::uint64_t nacteno = 0, selhalo = 0;
    const Stopky cas;
    // Stepping starts from -1 to get the first index and stops at kKonecPrehravani.
    for (std::int32_t i = DalsiRadekPrehravani(pocet, -1, true, false, jeSer); i != kKonecPrehravani;
         i = DalsiRadekPrehravani(pocet, i, true, false, jeSer)) {
        if (jeSer(i)) break; // the slide show ends on a SER only when nothing else is left
        // A file that fails to load is counted and skipped. It does not end the run.
        if (!z.Nacti((slozka / soubory[std::size_t(i)].Nazev).string(), VolbyNacteni{})) {
            ++selhalo;
            continue;
        }
        z.ZajistiHistogram();
        // Each file starts again from the given settings, so the levels and mask of the previous
        // file do not carry over.
        TNastaveniZobrazeni nastaveni = zadane;
        if (urovne)
            NastavUrovne(nastaveni, z.snimek, *urovne);
        else
            nastaveni.HorniMez = static_cast<std::uint64_t>(PlnyRozsahTridy(z.snimek.TridaDat));
        nastaveni.TypMasky = z.MaskaSouboru();
        z.Prekresli(nastaveni);
        ++nacteno;
    }
    // The time is read before the checks, so it covers only the loop.
    const double ms = cas.Ms();
    // Exit code 1 when nothing was shown, for example an empty folder, a folder whose first step
    // lands on a SER, or one where every load failed.
    if (nacteno == 0) {
        std::cerr << slozka.string() << ": no file could be shown\n";
        return 1;
    }
    VypisRychlost("files", nacteno, ms);
    // The failure count is printed only when it is nonzero. The exit code stays 0 as long as at
    // least one file was shown.
    if (selhalo) std::printf("failed: %llu\n", static_cast<unsigned long long>(selhalo));
    return 0;
}

} // namespace

int PrikazPlay(Argumenty& argumenty)
{
    TNastaveniZobrazeni nastaveni;
    const auto urovne = CtiUrovne(argumenty);
    const std::optional<std::int32_t> maska = CtiMasku(argumenty);
    const long long uhel = CtiUhel(argumenty);
    const std::string cesta = argumenty.Dalsi("VIDEO.ser or FOLDER");
    argumenty.Dokonceno();
    std::error_code chyba;
    // The error_code overload makes a path that cannot be queried count as not a directory,
    // instead of throwing.
    if (fs::is_directory(cesta, chyba)) {
        // A folder is played without a mask override or rotation, so these options are rejected
        // here.
        if (maska || uhel != 0)
            throw ChybaPouziti("--bayer and --rotate apply to a SER video only");
        return PrehrajSlozku(cesta, nastaveni, urovne);
    }
    // The SER check comes before the existence check, so a missing file with another extension is
    // reported as a usage error.
    if (!JeSer(cesta)) throw ChybaPouziti("play takes a SER video or a folder");
    if (!fs::exists(cesta, chyba)) {
        std::cerr << cesta << ": " << ZpravaStavu(kNeexistuje, Jazyk::Anglictina) << "\n";
        return 1;
    }
    return PrehrajVideo(cesta, nastaveni, urovne, maska, uhel);
}

} // namespace kveldor::cli
