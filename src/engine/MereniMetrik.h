// A file's frame metrics: loaded as the bulk move loads it (its median from
// the histogram counted during the load), its saturation level and
// colour-filter pattern read from its header, then measured.
#pragma once

#include "MereniSouboru.h"
#include "MetrikySnimku.h"

#include <limits>
#include <string>
#include <vector>

namespace kveldor {

struct TMetrikySouboru {
    TMereniSouboru soubor; // load status, kind and the median as `medians` gives it
    TMetrikySnimku metriky;
    // Arcseconds per pixel at the image's centre from the header's world
    // coordinate system; NaN without one.
    double meritko = std::numeric_limits<double>::quiet_NaN();
    bool Zmereno() const { return soubor.Zmereno() && metriky.Zmereno(); }
};

// The keywords of a header the metrics read: SATURATE (else DATAMAX) as a
// number, and whether BAYERPAT names a pattern.
struct TKlicoveHodnoty {
    std::optional<double> saturace;
    bool bayer = false;
};
TKlicoveHodnoty CtiKlicoveHodnoty(const TabulkaHlavicky& hlavicka);

// What the metrics measure of an image in memory.
TObrazMetrik ObrazMetrik(const TStavSnimku& snimek, const TKlicoveHodnoty& klice = {});

class TMericMetrik {
public:
    TMericMetrik(TVlaknaPrepoctu& vlakna, const TNastaveniMetrik& nastaveni)
        : rozdelovac_(vlakna), meric_(vlakna), nastaveni_(nastaveni)
    {
    }
    // RAW files as their preview or decoded; with `hvezdy`, the file's stars
    // are appended to it.
    TMetrikySouboru Zmer(const std::string& cesta, bool nahledRaw, std::vector<THvezda>* hvezdy = nullptr);

private:
    TRozdelovacPoKusech rozdelovac_;
    TMeric meric_;
    TNastaveniMetrik nastaveni_;
};

// Why a file has no metrics: the load's reason, else the measuring's.
std::string TextDuvoduSouboru(const TMetrikySouboru& m);

} // namespace kveldor
