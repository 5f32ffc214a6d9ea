// The display mapping: samples of the current image to the 32-bit display
// bitmap between a lower and an upper level, with gamma, inversion, the
// colour-filter interpolation and the superpixel bitmap.
#pragma once

#include "Bitmapa.h"
#include "Gamma.h"
#include "TypyHistogramu.h"
#include "VlaknaPrepoctu.h"

#include "formats/definice.h"

#include <memory>

namespace kveldor {

// What the window's controls say about the mapping.
struct TNastaveniZobrazeni {
    std::uint64_t SpodniMez = 0; // L, the lower slider truncated
    std::uint64_t HorniMez = 1;  // U, the upper slider truncated
    bool Inverze = false;
    std::int32_t TypMasky = 0;   // the chosen pattern, before the orientation
    std::int32_t UhelOtoceni = 0;
    bool PrevracenoHorizontalne = false;
    bool PrevracenoVertikalne = false;
    const TTabulkaGamma* Gamma = nullptr; // TabulkaGamma when KorekceGamma, else null
    bool Superpixel = false;
};

struct TPlanZobrazeni;

// The mapping's outputs and the working tables it keeps between redraws.
struct TZobrazeni {
    TZobrazeni();
    ~TZobrazeni();

    // Full-resolution bitmap; the caller gives it the image's size first.
    TBitmapa VystupniBitmapa;
    // (W div 2) × (H div 2) when Superpixel is on, else 0 × 0.
    TBitmapa SuperpixelBitmapa;
    // Counts of the output values per channel (red, green, blue; grey in 0).
    TSkupinyHistogramu HistogramVystupu;
    double CasPrepoctu = 0; // milliseconds of the mapping

    std::unique_ptr<TPlanZobrazeni> plan; // tables of the last job
};

// Stretch factor K / D: K = 255, 65535 or 4294967295 by data class, D = U − L
// or 1 when U − L is below 1; computed in double, held in single.
float MeritkoZobrazeni(std::uint64_t spodniMez, std::uint64_t horniMez, std::int32_t tridaDat);

// True when the pattern is interpolated for this code (grey 8- and 16-bit
// codes); for every other code a pattern is ignored.
bool MaskaPlatiProKod(std::uint32_t kod, std::int32_t maska);

// `PrekresliObraz`: maps the current image into zobrazeni.VystupniBitmapa
// (which must already have the image's size) on the pool and, when `bmpHst`
// is given, draws the output counts there. The sample counts of the job
// replace histogram.Histogram; when histogram.VzorkySpocitany is set the
// samples are not counted again (the counts stand as they are). Nothing is
// done while snimek.ChybaSouboru is set. Returns the total milliseconds.
// `predMapovanim`, when given, runs on each worker just before it maps its
// band of whole rows (elements Od .. Do of its descriptor): the band's
// samples may be written there, and are mapped while still in cache. Not
// for a job with a filter pattern (MaskaMapovani), which reads the rows
// beside its band.
double PrekresliObraz(TVlaknaPrepoctu& vlakna, const TStavSnimku& snimek, const TNastaveniZobrazeni& nastaveni,
                      THistogramSnimku& histogram, TZobrazeni& zobrazeni, TBitmapa* bmpHst,
                      const PraceVlakna* predMapovanim = nullptr);

// The pattern a mapping of `kod` with these settings interpolates by, after
// the orientation; kMaskaZadna when none.
std::int32_t MaskaMapovani(std::uint32_t kod, const TNastaveniZobrazeni& nastaveni);

// Rebuilds SuperpixelBitmapa from VystupniBitmapa: each output pixel is the
// mean (sum >> 2) of a 2 × 2 block; colour codes per channel, other codes by
// the blue byte; an odd last row or column is dropped.
void PostavSuperpixel(const TBitmapa& vystup, bool barevny, TBitmapa& superpixel);

} // namespace kveldor
