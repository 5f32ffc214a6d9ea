/*
 * Writes each fuzz input to a per-process temporary file, then drives a loaded image through the
 * engine as the viewer would: histogram, display mapping, median and frame metrics. All of these
 * run on one two-worker pool created on first use. ProjdiEnginem skips failed loads and images of
 * zero or more than 2^20 pixels. It computes the histogram before the mapping, which takes it as
 * input. The single byte `volba` chooses the mask type, inversion, superpixel mode, forced Bayer
 * and the metrics grid.
 */
#include "SpolecneFuzz.h"

#include "engine/Histogram.h"
#include "engine/MereniMetrik.h"
#include "engine/Vlakna.h"
#include "engine/Zobrazeni.h"
#include "engine/vypocet_medianu.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace kveldor::fuzz {

namespace {

// The engine's sample loops are linear: larger images only slow the fuzzer.
constexpr std::uint64_t kNejviceProEngine = 1u << 20;

TPracovniVlakna& Vlakna()
{
    // Created once on the heap and never deleted, so its workers outlive every input.
    static TPracovniVlakna* vlakna = [] {
        auto* v = new TPracovniVlakna; // lives until the process ends, as the fuzzer never returns
        v->VytvorVlakna(2);
        return v;
    }();
    return *vlakna;
}

} // namespace

std::string ZapisVstup(const std::uint8_t* data, std::size_t velikost, const char* pripona)
{
    // Computed once per process. The pid keeps parallel fuzzer processes from writing the same
    // file.
    static const std::string zaklad =
        (std::filesystem::temp_directory_path() / ("kveldor-fuzz-" + std::to_string(::getpid()))).string();
    const std::string cesta = zaklad + pripona;
    std::FILE* soubor = std::fopen(cesta.c_str(), "wb");
    // Aborting stops the fuzzer rather than letting it load a file that was never written.
    if (!soubor) std::abort();
    // An empty input skips fwrite and leaves an empty file.
    if (velikost > 0 && std::fwrite(data, 1, velikost, soubor) != velikost) std::abort();
    std::fclose(soubor);
    return cesta;
}

void ProjdiEnginem(NactenySoubor& soubor, std::uint8_t volba)
{
    if (soubor.obraz.Stav != kNacteno) return;
    TStavSnimku snimek;
    snimek.Prevezmi(soubor.obraz);
    snimek.DruhSouboru = soubor.druh;
    // 2^20 = 1,048,576 pixels, so 1024 × 1024 passes and 1025 × 1024 is skipped.
    if (snimek.PocetPixelu() == 0 || snimek.PocetPixelu() > kNejviceProEngine) return;

    TPracovniVlakna& vlakna = Vlakna();
    THistogramSnimku histogram;
    ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, histogram, nullptr);

    TZobrazeni zobrazeni;
    if (zobrazeni.VystupniBitmapa.NastavVelikost(snimek.SirkaSnimku, snimek.VyskaSnimku)) {
        TNastaveniZobrazeni nastaveni;
        // The upper limit is the top of the data class: class 0 gives 255, class 1 gives 65535,
        // and any other gives 4294967295.
        nastaveni.HorniMez = snimek.TridaDat == 0 ? 255 : snimek.TridaDat == 1 ? 65535 : 4294967295u;
        // `volba` % 5 picks a mask type from 0 to 4, and this overlaps bit 0x08, so the choices
        // are not independent. For example, 43 gives mask 3, inversion on, superpixel off, forced
        // Bayer on and grid 1 + 43 % 80 = 44.
        nastaveni.TypMasky = volba % 5;
        nastaveni.Inverze = (volba & 0x08) != 0;
        nastaveni.Superpixel = (volba & 0x10) != 0;
        PrekresliObraz(vlakna.VlaknaPrepoctu, snimek, nastaveni, histogram, zobrazeni, nullptr);
    }

    TVysledekMedianu median;
    SpocitejMedian(median, snimek.TypDatSnimku, snimek.PocetPrvku, snimek.SirkaSnimku, snimek.VyskaSnimku,
                   snimek.SurovaData.data(), vlakna.VlaknaPrepoctu);

    // The frame metrics, with the header's keywords as a file would give them.
    TObrazMetrik obraz = ObrazMetrik(snimek, CtiKlicoveHodnoty(soubor.tabulka));
    obraz.Bayer = obraz.Bayer || (volba & 0x20) != 0;
    TNastaveniMetrik metriky;
    metriky.Sit = 1u + volba % 80;
    std::vector<THvezda> hvezdy;
    ZmerMetriky(obraz, metriky, vlakna.VlaknaPrepoctu, &hvezdy);
}

} // namespace kveldor::fuzz
