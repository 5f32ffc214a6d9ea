/*
 * Measures a frame's sky background, noise and stars. The reader prepares the image, the
 * background is measured on a mesh, and detection groups the pixels above the threshold within a
 * budget of runs. Each group's shape is then measured in parallel, one result list per segment.
 * The stars are converted back to file values and frame pixels, and the medians of FWHM, HFR and
 * eccentricity are taken from the stars marked for shape. The text functions give the reasons and
 * the measured image's kind in English.
 */
#include "MetrikySnimku.h"

#include "CteckaMetrik.h"
#include "DetekceHvezd.h"
#include "PozadiMetrik.h"
#include "TvarHvezdy.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

constexpr unsigned kNejmensiHvezda = 5; // pixels
// What a run costs while groups are formed: its copies, its parent and group.
constexpr std::size_t kBajtuNaBeh = 4 * sizeof(TBeh);

double MedianZ(std::vector<float>& v)
{
    // With no stars for shape, each median is NaN rather than an error.
    return v.empty() ? std::numeric_limits<double>::quiet_NaN() : MedianHodnot(v.data(), v.size());
}

} // namespace

TMetrikySnimku ZmerMetriky(const TObrazMetrik& obraz, const TNastaveniMetrik& nastaveni, RozdelovacPrace& rozdelovac,
                           std::vector<THvezda>* hvezdy)
{
    TMetrikySnimku m;
    TCteckaMetrik ctecka;
    // A data code the reader cannot prepare ends the measurement before any background work.
    if (!ctecka.Priprav(obraz)) {
        m.Duvod = TDuvodMetrik::BezVzorku;
        return m;
    }
    m.Obraz = ctecka.Obraz();
    TPozadiMetrik pozadi;
    m.Duvod = pozadi.Zmer(ctecka, nastaveni.Sit, rozdelovac);
    // The background's reason is kept as the result when it leaves the metrics unmeasured.
    if (!m.Zmereno()) return m;
    m.Pozadi = ctecka.HodnotaSouboru(pozadi.Uroven());
    m.Sum = ctecka.HodnotaSouboru(pozadi.Sum());

    // The runs may take at most half of the samples' bytes.
    const std::size_t bajtu = std::size_t(obraz.Sirka) * obraz.Vyska * BajtuNaPixel(obraz.Kod);
    // Small frames still get 4096 runs. A 100x100 8-bit frame has 10,000 bytes, and 5000 /
    // kBajtuNaBeh is at most 1250, which is below that floor.
    const std::size_t limitBehu = std::max<std::size_t>(4096, bajtu / 2 / kBajtuNaBeh);
    TDetekce detekce;
    // Too many runs means too much of the frame lies above the threshold, so the whole measurement
    // stops.
    if (!detekce.Najdi(ctecka, pozadi, nastaveni.Prah, limitBehu, kNejmensiHvezda, rozdelovac)) {
        m.Duvod = TDuvodMetrik::PrilisMnohoSkupin;
        return m;
    }

    // Each segment appends only to its own list, so the groups are measured without locking. At
    // least one list exists even when PocetUseku is 0.
    std::vector<std::vector<THvezda>> useky(std::max(1u, rozdelovac.PocetUseku()));
    rozdelovac.Proved(detekce.skupiny.size(), [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        // One measurer per segment, built on the shared reader and background.
        TMeraniTvaru mereni(ctecka, pozadi);
        for (std::uint64_t g = od; g < po; ++g) {
            const TSkupina& s = detekce.skupiny[g];
            mereni.Zmer(s, &detekce.behy[s.prvniBeh], useky[usek]);
        }
    });

    const double meritko = ctecka.Meritko();
    std::vector<float> fwhm, hfr, excentricita;
    std::vector<THvezda> vse;
    for (auto& u : useky)
        for (THvezda& h : u) {
            // Flux and peak go back from the reader's working values to the file's own values.
            h.Tok = ctecka.HodnotaSouboru(h.Tok);
            h.Vrchol = ctecka.HodnotaSouboru(h.Vrchol);
            if (meritko != 1) {
                // A superpixel's centre lies between the frame's pixels it sums.
                h.X = h.X * meritko + (meritko - 1) / 2;
                h.Y = h.Y * meritko + (meritko - 1) / 2;
                h.Fwhm *= meritko;
                h.Hfr *= meritko;
            }
            // Every star counts in Hvezd, but only stars marked ProTvar feed the shape medians.
            ++m.Hvezd;
            if (h.ProTvar()) {
                fwhm.push_back(float(h.Fwhm));
                hfr.push_back(float(h.Hfr));
                excentricita.push_back(float(h.Excentricita));
            }
            if (hvezdy) vse.push_back(h);
        }
    m.HvezdTvaru = static_cast<std::uint32_t>(fwhm.size());
    m.Fwhm = MedianZ(fwhm);
    m.Hfr = MedianZ(hfr);
    m.Excentricita = MedianZ(excentricita);
    if (hvezdy) {
        // Sorting row by row and then by column makes the appended order independent of how the
        // groups were split among segments.
        std::sort(vse.begin(), vse.end(), [](const THvezda& a, const THvezda& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
        // The stars are appended after any entries the caller's vector already holds.
        hvezdy->insert(hvezdy->end(), vse.begin(), vse.end());
    }
    return m;
}

std::string TextDuvoduMetrik(TDuvodMetrik duvod)
{
    switch (duvod) {
    case TDuvodMetrik::Zadny: return {};
    case TDuvodMetrik::BezVzorku: return "this data type holds no samples to measure";
    case TDuvodMetrik::BezHodnot: return "no pixel has a value";
    case TDuvodMetrik::MaloHodnot: return "too few pixels have a value to find the sky";
    case TDuvodMetrik::PrilisMnohoSkupin: return "too much of the frame lies above the threshold to tell stars apart";
    }
    // Reached only for values outside the enumeration.
    return {};
}

const char* TextObrazu(TMerenyObraz obraz)
{
    switch (obraz) {
    case TMerenyObraz::Sedy: return "grey";
    case TMerenyObraz::PrumerRovin: return "mean of planes";
    case TMerenyObraz::Superpixely: return "2x2 superpixels";
    }
    // An unknown image kind gives an empty string.
    return "";
}

} // namespace kveldor
