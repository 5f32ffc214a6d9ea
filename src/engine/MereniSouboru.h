// Measuring one file of the list for the median panel's cache and the bulk
// move: its load status, kind, channels and statistics in its own values,
// read without any window.
#pragma once

#include "RozdelovacPoKusech.h"
#include "StatistikySouboru.h"
#include "VlaknaPrepoctu.h"

#include "formats/SampleBuffer.h"
#include "formats/definice.h"

#include <memory>
#include <string>

namespace kveldor {

// Why a file carries no statistics, or why it was not compared.
enum class TDuvod {
    Zadny,
    Ser,                  // SER videos are not measured
    Nenacteno,            // the load failed: its status and the reader's text
    BezStatistik,         // a pixel-format code without statistics
    ReferenceNezmerena,   // the reference has no statistics
    JinyDruh,             // FITS against RAW or the other way round
    SedyProtiBarevne,     // channel counts differ
    BarevnyProtiSedemu,
};

struct TMereniSouboru {
    std::uint8_t stav = kNacteno; // the load status
    std::string chyba;            // the reader's own text (LibRaw's), when it had one
    std::int32_t druh = kDruhZadny;
    TDuvod duvod = TDuvod::Zadny;
    TStatistikySouboru statistiky;

    bool Zmereno() const { return statistiky.Spocitano(); }
};

// The statistics of an image in memory (the shown one, a SER frame), keyed to
// the RAW mode and frame it was loaded in.
TStatistikySouboru ZmerSnimek(const TStavSnimku& snimek, RozdelovacPrace& rozdelovac, bool nahledRaw,
                              std::uint64_t snimekSer);

// Measures file after file on one pool. Each file is loaded (RAW in the
// given mode) into the sample block the previous one left, so frames of one
// size are faulted in once and memory stays that of the largest file. 8- and
// 16-bit samples take their statistics from the histogram counted while
// they are converted; other codes are sorted.
class TMeric {
public:
    // What a caller does with a loaded image before its samples are given back.
    using PoNacteni = FunctionRef<void(const TStavSnimku& snimek, const TabulkaHlavicky& hlavicka)>;

    explicit TMeric(TVlaknaPrepoctu& vlakna) : vlakna_(vlakna), rozdelovac_(vlakna) {}
    TMereniSouboru Zmer(const std::string& cesta, bool nahledRaw, const PoNacteni* dale = nullptr);

private:
    TVlaknaPrepoctu& vlakna_;
    TRozdelovacPoKusech rozdelovac_; // the reading and measuring, piece by piece
    SampleBuffer zasoba_;
    // Kept from file to file: its 1.5 MB are not cleared again for each.
    std::unique_ptr<THistogramSnimku> histogram_;
};

// One file measured alone: its samples are freed before it returns.
inline TMereniSouboru ZmerSoubor(const std::string& cesta, bool nahledRaw, TVlaknaPrepoctu& vlakna)
{
    return TMeric(vlakna).Zmer(cesta, nahledRaw);
}

// The reason as a line says it; a failed load gives its status text with the
// reader's own in brackets.
std::string TextDuvodu(TDuvod duvod, const TMereniSouboru& mereni, Jazyk jazyk);

} // namespace kveldor
