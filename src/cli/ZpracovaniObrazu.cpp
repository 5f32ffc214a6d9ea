#include "ZpracovaniObrazu.h"

#include "engine/Histogram.h"

#include <iostream>
#include <tuple>

namespace kveldor::cli {

ZpracovaniObrazu::ZpracovaniObrazu() { vlakna.VytvorVlakna(); }

bool ZpracovaniObrazu::Nacti(const std::string& cesta, VolbyNacteni volby)
{
    // The histogram is counted while the samples are converted.
    TPocitaniPriNacteni pocitani(vlakna.VlaknaPrepoctu);
    volby.rozdelovac = &vlakna.VlaknaPrepoctu;
    volby.sledovac = &pocitani;
    NactenySoubor soubor;
    if (!NactiProPrikaz(cesta, volby, soubor)) return false;
    snimek.Prevezmi(soubor.obraz);
    snimek.DruhSouboru = soubor.druh;
    histogram.VzorkySpocitany = false;
    snimek.HistogramZjisten = pocitani.Dokonci(snimek, histogram);
    if (!zobrazeni.VystupniBitmapa.NastavVelikost(snimek.SirkaSnimku, snimek.VyskaSnimku)) {
        std::cerr << cesta << ": no memory for the display bitmap\n";
        return false;
    }
    return true;
}

void ZpracovaniObrazu::ZajistiHistogram()
{
    if (snimek.HistogramZjisten) return;
    ZjistiHistogram(vlakna.VlaknaPrepoctu, snimek, histogram, nullptr);
    snimek.HistogramZjisten = true;
}

TUrovne ZpracovaniObrazu::AutomatickeUrovne(double proMinimum, double proMaximum)
{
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
    const auto hodnoty = argumenty.VolbaNejvyse("auto", 2);
    if (!hodnoty) return std::nullopt;
    if (hodnoty->empty()) return std::pair{kVychoziMinimum, kVychoziMaximum};
    if (hodnoty->size() != 2) throw ChybaPouziti("--auto takes MIN and MAX, or nothing");
    const double minimum = Argumenty::Cislo((*hodnoty)[0], "--auto MIN");
    const double maximum = Argumenty::Cislo((*hodnoty)[1], "--auto MAX");
    if (!(minimum >= 0 && minimum < maximum && maximum <= 100))
        throw ChybaPouziti("--auto needs 0 <= MIN < MAX <= 100");
    return std::pair{minimum, maximum};
}

std::shared_ptr<TTabulkaGamma> CtiGammu(Argumenty& argumenty)
{
    const auto g = argumenty.Volba("gamma", 1);
    if (!g) return nullptr;
    const double hodnota = Argumenty::Cislo((*g)[0], "--gamma");
    if (!(hodnota >= 0.1 && hodnota <= 9.9)) throw ChybaPouziti("--gamma takes 0.1 .. 9.9");
    auto tabulka = std::make_shared<TTabulkaGamma>();
    PostavTabulkuGamma(*tabulka, ExponentGammy(hodnota));
    return tabulka;
}

SouborAProcenta CtiSouborAProcenta(Argumenty& argumenty)
{
    SouborAProcenta a;
    a.volby = CtiVolbyNacteni(argumenty);
    if (const auto procenta = CtiProcentaAuto(argumenty)) std::tie(a.minimum, a.maximum) = *procenta;
    a.cesta = argumenty.Dalsi("FILE");
    argumenty.Dokonceno();
    return a;
}

} // namespace kveldor::cli
