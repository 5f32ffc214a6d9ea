/*
 * Measures each file's statistics on a shared pool of threads. TMeric::Zmer rejects SER videos by
 * path alone, then loads the file into the sample block the previous file left. It takes the
 * statistics from the histogram counted during the load when that histogram is exact for the data
 * code, and otherwise sorts the samples through ZmerSnimek. It then runs the caller's callback and
 * keeps the block for the next file. TextDuvodu turns a reason into Czech or English text.
 */
#include "MereniSouboru.h"

#include "Histogram.h"

#include "formats/NacteniSouboru.h"
#include "formats/pripony.h"

#include <cmath>

namespace kveldor {

namespace {

// 64-bit integers come back from their rescale with rounding error: the
// file's whole numbers, and the half of an even count's median, are restored.
void ZaokrouhliNaCelaCisla(TVysledekMedianu& v)
{
    // Minimum and maximum go to the nearest whole number, and the median to the nearest half. For
    // example, a median of 12345.4999 gives round(24690.9998) / 2 = 12345.5.
    for (double* x : {&v.MinimumR, &v.MaximumR}) *x = std::round(*x);
    v.MedianR = std::round(2 * v.MedianR) / 2;
}

} // namespace

TStatistikySouboru ZmerSnimek(const TStavSnimku& snimek, RozdelovacPrace& rozdelovac, bool nahledRaw,
                              std::uint64_t snimekSer)
{
    TStatistikySouboru s;
    s.NahledRaw = nahledRaw;
    s.Snimek = snimekSer;
    s.CelaCisla = CelaCislaKodu(snimek.TypDatSnimku, snimek.Hodnoty);
    // The frame's own value mapping is passed so the statistics come out in its values.
    SpocitejMedian(s.Hodnoty, snimek.TypDatSnimku, snimek.PocetPrvku, snimek.SirkaSnimku, snimek.VyskaSnimku,
                   snimek.SurovaData.data(), rozdelovac, &snimek.Hodnoty);
    // Only 64-bit integer frames need this rounding.
    if (snimek.TypDatSnimku == kS64Sedy) ZaokrouhliNaCelaCisla(s.Hodnoty);
    return s;
}

TMereniSouboru TMeric::Zmer(const std::string& cesta, bool nahledRaw, const PoNacteni* dale)
{
    TVlaknaPrepoctu& vlakna = vlakna_;
    TMereniSouboru mereni;
    // The check goes by path, before anything is read, so a SER file costs no load.
    if (JeSer(cesta)) {
        mereni.druh = kDruhSer;
        mereni.duvod = TDuvod::Ser;
        return mereni;
    }
    TPocitaniPriNacteni pocitani(vlakna);
    VolbyNacteni volby;
    volby.nahledRaw = nahledRaw;
    volby.rozdelovac = &rozdelovac_;
    volby.sledovac = &pocitani;
    NactenySoubor soubor;
    // The previous file's block is handed to the load so that a frame of the same size reuses its
    // memory.
    soubor.obraz.Data = std::move(zasoba_);
    NactiSoubor(cesta, volby, soubor);
    mereni.stav = soubor.obraz.Stav;
    mereni.chyba = soubor.obraz.Chyba;
    mereni.druh = soubor.druh;
    if (mereni.stav != kNacteno) {
        // A failed load still returns the block to the pool, so the next file can reuse it.
        zasoba_ = std::move(soubor.obraz.Data);
        mereni.duvod = TDuvod::Nenacteno;
        return mereni;
    }
    TStavSnimku snimek;
    snimek.Prevezmi(soubor.obraz);
    const std::uint32_t kod = snimek.TypDatSnimku;
    TStatistikySouboru& s = mereni.statistiky;
    // Allocated on the first file that loads, then reused for every later file.
    if (!histogram_) histogram_ = std::make_unique<THistogramSnimku>();
    // Dokonci is tried only for codes with an exact histogram. If it fails, the samples are sorted
    // instead.
    if (HistogramJePresny(kod) && pocitani.Dokonci(snimek, *histogram_)) {
        s.NahledRaw = nahledRaw;
        s.CelaCisla = CelaCislaKodu(kod, snimek.Hodnoty);
        s.Hodnoty = StatistikyZHistogramu(histogram_->Histogram, kod, snimek.Hodnoty);
    } else {
        s = ZmerSnimek(snimek, rozdelovac_, nahledRaw, 1);
    }
    // A file without statistics still goes on to the callback, and its samples are still returned.
    if (!s.Spocitano()) mereni.duvod = TDuvod::BezStatistik;
    // The callback runs before the samples move back to zasoba_, which is the only time they are
    // still valid in snimek.
    if (dale) (*dale)(snimek, soubor.tabulka);
    zasoba_ = std::move(snimek.SurovaData);
    return mereni;
}

std::string TextDuvodu(TDuvod duvod, const TMereniSouboru& mereni, Jazyk jazyk)
{
    const bool cz = jazyk == Jazyk::Cestina;
    switch (duvod) {
    case TDuvod::Zadny: return {};
    case TDuvod::Ser: return cz ? "video SER se neměří" : "SER videos are not measured";
    case TDuvod::Nenacteno: {
        std::string text(ZpravaStavu(mereni.stav, jazyk));
        if (!mereni.chyba.empty()) text += " (" + mereni.chyba + ")";
        return text;
    }
    case TDuvod::BezStatistik: return cz ? "pro tento typ dat nejsou statistiky" : "no statistics for this data type";
    case TDuvod::ReferenceNezmerena: return cz ? "reference nebyla změřena" : "the reference was not measured";
    case TDuvod::JinyDruh: return cz ? "jiný druh souboru než reference" : "another kind of file than the reference";
    case TDuvod::SedyProtiBarevne: return cz ? "šedý snímek proti barevné referenci" : "grey image against a colour reference";
    case TDuvod::BarevnyProtiSedemu: return cz ? "barevný snímek proti šedé referenci" : "colour image against a grey reference";
    }
    // Reached only for values outside the enumeration.
    return {};
}

} // namespace kveldor
