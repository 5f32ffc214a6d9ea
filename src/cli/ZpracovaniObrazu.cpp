/*
 * Wraps the viewer's load, histogram, automatic stretch and display steps for the command-line
 * verbs, and reads the stretch-related options. Nacti loads the file on the recalculation threads
 * with a counting tracker, so the histogram can come out of the load itself. ZajistiHistogram
 * counts it afterwards only when that did not happen. AutomatickeUrovne and Prekresli then read
 * the shared snimek, histogram and zobrazeni state, so Nacti must succeed before they are used.
 * The free Cti... functions each read one option from Argumenty and throw ChybaPouziti on a bad
 * value.
 */
#include "ZpracovaniObrazu.h"

#include "engine/Histogram.h"
#include "engine/MaskaFiltru.h"
#include "engine/VzorFiltruSouboru.h"
#include "engine/UrovneSouboru.h"

#include <cmath>
#include <iostream>
#include <tuple>

namespace kveldor::cli {

// The pool is created once, so every load, histogram count and redraw of this object runs on the
// same VlaknaPrepoctu.
ZpracovaniObrazu::ZpracovaniObrazu() { vlakna.VytvorVlakna(); }

bool ZpracovaniObrazu::Nacti(const std::string& cesta, VolbyNacteni volby)
{
    // The histogram is counted while the samples are converted.
    TPocitaniPriNacteni pocitani(vlakna.VlaknaPrepoctu);
    // volby is taken by value, so pointing it at the pool and at the local tracker leaves the
    // caller's options untouched; pocitani must stay alive until Dokonci below, after the load has
    // written into it.
    volby.rozdelovac = &vlakna.VlaknaPrepoctu;
    volby.sledovac = &pocitani;
    NactenySoubor soubor;
    if (!NactiProPrikaz(cesta, volby, soubor)) return false;
    // The filter pattern is read from soubor before its image is handed over to snimek on the next
    // line.
    vzor = VzorFiltruNacteneho(soubor);
    snimek.Prevezmi(soubor.obraz);
    snimek.DruhSouboru = soubor.druh;
    // Cleared before Dokonci, so a flag left over from an earlier file cannot carry into this one.
    histogram.VzorkySpocitany = false;
    // HistogramZjisten is whatever the tracker reports; false makes ZajistiHistogram do a full
    // count on demand.
    snimek.HistogramZjisten = pocitani.Dokonci(snimek, histogram);
    // The display bitmap is sized to the new frame here, so Prekresli can draw without resizing;
    // on failure the load reports false even though snimek already holds the image.
    if (!zobrazeni.VystupniBitmapa.NastavVelikost(snimek.SirkaSnimku, snimek.VyskaSnimku)) {
        std::cerr << cesta << ": no memory for the display bitmap\n";
        return false;
    }
    return true;
}

void ZpracovaniObrazu::ZajistiHistogram()
{
    // Skips the extra pass when the load's tracker already counted the samples.
    if (snimek.HistogramZjisten) return;
    // Counts over the same pool that the load used.
    ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, histogram, nullptr);
    snimek.HistogramZjisten = true;
}

TUrovne ZpracovaniObrazu::AutomatickeUrovne(double proMinimum, double proMaximum)
{
    // On the first call after a load whose samples were not counted, this triggers the full count
    // before the search.
    ZajistiHistogram();
    return NajdiUrovneRoztazeni(histogram.Histogram, proMinimum, proMaximum, snimek.TridaDat,
                                {0, PlnyRozsahTridy(snimek.TridaDat)});
}

void ZpracovaniObrazu::Prekresli(const TNastaveniZobrazeni& nastaveni, TBitmapa* bmpHst)
{
    PrekresliObraz(vlakna.VlaknaPrepoctu, snimek, nastaveni, histogram, zobrazeni, bmpHst);
}

std::optional<std::pair<double, double>> CtiProcentaAuto(Argumenty& argumenty)
{
    // VolbaNejvyse accepts up to two values, so both a bare "--auto" and "--auto MIN MAX" get
    // through; exactly one value is rejected below.
    const auto hodnoty = argumenty.VolbaNejvyse("auto", 2);
    if (!hodnoty) return std::nullopt;
    // A bare --auto gives 1.0 and 99.0.
    if (hodnoty->empty()) return std::pair{kVychoziMinimum, kVychoziMaximum};
    if (hodnoty->size() != 2) throw ChybaPouziti("--auto takes MIN and MAX, or nothing");
    const double minimum = Argumenty::Cislo((*hodnoty)[0], "--auto MIN");
    const double maximum = Argumenty::Cislo((*hodnoty)[1], "--auto MAX");
    // The negated test also rejects NaN, because every comparison with NaN is false; "--auto 5 5"
    // fails because MIN must be strictly below MAX.
    if (!(minimum >= 0 && minimum < maximum && maximum <= 100))
        throw ChybaPouziti("--auto needs 0 <= MIN < MAX <= 100");
    return std::pair{minimum, maximum};
}

std::optional<std::int32_t> CtiMasku(Argumenty& argumenty)
{
    const auto volba = argumenty.Volba("bayer", 1);
    if (!volba) return std::nullopt;
    const std::string& nazev = (*volba)[0];
    // Tries every mask code from kMaskaZadna through kBggr against its name, so the accepted
    // spellings are exactly those NazevMasky returns, compared case-sensitively.
    for (std::int32_t maska = kMaskaZadna; maska <= kBggr; ++maska)
        if (nazev == NazevMasky(maska)) return maska;
    throw ChybaPouziti("--bayer takes RGGB, GRBG, GBRG, BGGR or none");
}

long long CtiUhel(Argumenty& argumenty)
{
    const auto r = argumenty.Volba("rotate", 1);
    if (!r) return 0;
    const long long uhel = Argumenty::CeleCislo((*r)[0], "--rotate");
    // Any other angle, 0 and 360 included, is a usage error.
    if (uhel != 90 && uhel != 180 && uhel != 270) throw ChybaPouziti("--rotate takes 90, 180 or 270");
    return uhel;
}

std::optional<std::pair<double, double>> CtiUrovne(Argumenty& argumenty)
{
    const auto urovne = argumenty.Volba("levels", 2);
    if (!urovne) return std::nullopt;
    const double spodni = Argumenty::Cislo((*urovne)[0], "--levels L");
    const double horni = Argumenty::Cislo((*urovne)[1], "--levels U");
    // Only finiteness is checked; the pair is returned as given, in either order.
    if (!std::isfinite(spodni) || !std::isfinite(horni)) throw ChybaPouziti("--levels takes finite numbers");
    return std::pair{spodni, horni};
}

void NastavUrovne(TNastaveniZobrazeni& nastaveni, const TStavSnimku& snimek, std::pair<double, double> urovne)
{
    // Each file value goes through UrovenZHodnoty with the image's value mapping and data class,
    // and is then cast to the settings' unsigned type.
    nastaveni.SpodniMez = static_cast<std::uint64_t>(UrovenZHodnoty(snimek.Hodnoty, snimek.TridaDat, urovne.first));
    nastaveni.HorniMez = static_cast<std::uint64_t>(UrovenZHodnoty(snimek.Hodnoty, snimek.TridaDat, urovne.second));
}

std::shared_ptr<TTabulkaGamma> CtiGammu(Argumenty& argumenty)
{
    const auto g = argumenty.Volba("gamma", 1);
    if (!g) return nullptr;
    const double hodnota = Argumenty::Cislo((*g)[0], "--gamma");
    // The negated range test also turns NaN into a usage error.
    if (!(hodnota >= 0.1 && hodnota <= 9.9)) throw ChybaPouziti("--gamma takes 0.1 .. 9.9");
    auto tabulka = std::make_shared<TTabulkaGamma>();
    // The table is built from the exponent that ExponentGammy derives from G, not from G itself.
    PostavTabulkuGamma(*tabulka, ExponentGammy(hodnota));
    return tabulka;
}

SouborAProcenta CtiSouborAProcenta(Argumenty& argumenty)
{
    SouborAProcenta a;
    // The load options are read first, then --auto, then the positional FILE; Dokonceno is called
    // last, once every expected word has been taken.
    a.volby = CtiVolbyNacteni(argumenty);
    // Without --auto the struct's defaults 1.0 and 99.0 stay.
    if (const auto procenta = CtiProcentaAuto(argumenty)) std::tie(a.minimum, a.maximum) = *procenta;
    a.cesta = argumenty.Dalsi("FILE");
    argumenty.Dokonceno();
    return a;
}

} // namespace kveldor::cli
