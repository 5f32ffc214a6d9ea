/*
 * Renders a file with the rendering options and optionally replaces the image with a W×H corners
 * mosaic. It then encodes the result as JPEG and writes it beside the source under the snapshot or
 * mosaic suffix. On success the written path goes to standard output; failures go to standard
 * error with exit status 1.
 */
#include "Prikazy.h"
#include "VolbyVykresleni.h"

#include "engine/Sachovnice.h"
#include "formats/ZapisExportu.h"
#include "formats/jpeg.h"

#include <filesystem>
#include <iostream>

namespace kveldor::cli {

namespace {

const char* TextChyby(StavZapisu stav)
{
    // Every state other than NelzeVytvorit is reported as a write failure.
    return stav == StavZapisu::NelzeVytvorit ? "Can not create file" : "Can not write to file";
}

} // namespace

int PrikazExport(Argumenty& argumenty)
{
    VolbyVykresleni volby;
    CtiVolbyVykresleni(argumenty, volby);
    std::optional<std::pair<std::uint32_t, std::uint32_t>> rohy;
    if (const auto r = argumenty.Volba("corners", 2)) {
        const long long w = Argumenty::CeleCislo((*r)[0], "--corners W");
        const long long h = Argumenty::CeleCislo((*r)[1], "--corners H");
        // Each side is limited to kNejvetsiStranaJpeg, the largest side the JPEG encoder accepts.
        if (w < 3 || h < 3 || w > kNejvetsiStranaJpeg || h > kNejvetsiStranaJpeg)
            throw ChybaPouziti("--corners takes W and H in 3 .. 65535");
        rohy = std::pair{std::uint32_t(w), std::uint32_t(h)};
    }
    const std::string cesta = argumenty.Dalsi("FILE");
    argumenty.Dokonceno();

    ZpracovaniObrazu z;
    if (!Vykresli(z, cesta, volby)) return 1;
    // The whole image is always the full-resolution bitmap, as in the viewer.
    const TBitmapa* obraz = &z.zobrazeni.VystupniBitmapa;
    TBitmapa sachovnice;
    if (rohy) {
        if (!SlozSachovnici(*obraz, rohy->first, rohy->second, sachovnice)) {
            std::cerr << cesta << ": no memory for the corners\n";
            return 1;
        }
        obraz = &sachovnice;
    }
    const std::filesystem::path soubor(cesta);
    std::string adresar = soubor.parent_path().string();
    // A source given as a bare name yields an empty folder; otherwise a trailing '/' lets
    // ZapisExport join the folder and the name directly.
    if (!adresar.empty()) adresar += '/';
    std::vector<std::uint8_t> jpeg;
    // This preset result stands for an encoding failure; the folder is shown as "." when the
    // source had none.
    TVysledekExportu vysledek{StavZapisu::NelzeZapsat, adresar.empty() ? "." : adresar,
                              "the image cannot be encoded as a JPEG"};
    if (KodujJpeg(obraz->Pixely.data(), obraz->Sirka, obraz->Vyska, volby.kvalita, jpeg))
        vysledek = ZapisExport(adresar, ZakladNazvuExportu(soubor.filename().string()),
                               rohy ? kPriponaSachovnice : kPriponaSnimku, jpeg);
    if (vysledek.Stav != StavZapisu::Zapsano) {
        std::cerr << "kveldor-cli export: " << TextChyby(vysledek.Stav) << " (" << vysledek.Cesta
                  << "): " << vysledek.Duvod << "\n";
        return 1;
    }
    std::cout << vysledek.Cesta << "\n";
    return 0;
}

} // namespace kveldor::cli
