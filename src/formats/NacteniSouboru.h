// Loads any supported file by its kind: the one load path of the viewer,
// the command-line tool, the thumbnail and measuring runs, tests and
// benchmarks.
#pragma once

#include "RozdelovacPrace.h"
#include "SER_format.h"
#include "definice.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kveldor {

class SledovacVzorku;

struct VolbyNacteni {
    Jazyk jazyk = Jazyk::Anglictina;
    bool nahledRaw = true;         // RAW: the embedded preview instead of the decoded image
    std::uint64_t snimek = 1;      // SER: 1-based frame
    UkazatelPrubehu* ukazatel = nullptr;
    RozdelovacPrace* rozdelovac = nullptr;
    SledovacVzorku* sledovac = nullptr; // FITS: sees the final samples while they are hot
    // Told the kind the name gives (kDruhZadny: none) once the file is known
    // to exist and before it is read: the viewer logs it and readies its controls.
    std::function<void(std::int32_t druh)> predCtenim;
};

struct NactenySoubor {
    TVysledekNacteni obraz;
    std::int32_t druh = kDruhZadny;
    std::uint64_t pocetSnimku = 0; // SER only
    std::int32_t colorId = 0;      // SER only: its ColorID
    std::uint8_t orientaceExif = 0;
    TabulkaHlavicky tabulka;
    std::unique_ptr<TSERsoubor> ser; // SER: the open video, for the frames after the loaded one
};

// The kind a file's name gives, in the order FITS, SER, RAW, XISF, TIFF, PNG.
std::int32_t DruhPodleJmena(const std::string& cesta);

// Fills `soubor`; its obraz.Stav tells how the load ended and obraz.Chyba,
// when the reader knows, why it failed.
void NactiSoubor(const std::string& cesta, const VolbyNacteni& volby, NactenySoubor& soubor);

const char* NazevDruhu(std::int32_t druh);

// A reader's reason framed for the user, "Reason: …"; the reason itself
// stays as the reader (cfitsio, LibRaw) gave it. Empty without a reason.
std::string PopisDuvodu(std::string_view duvod, Jazyk jazyk);

} // namespace kveldor
