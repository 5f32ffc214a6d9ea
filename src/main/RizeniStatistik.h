// The statistics of the folder's files: each record's cached values (kept
// until the folder is read again or the file rewritten), their measurement
// for the shown file when the median panel's button asks, and what the
// panel shows.
#pragma once

#include "engine/StatistikySouboru.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace kveldor {

class RozdelovacPrace;
class TPanelMedianu;
class TStrazPrace;
struct TStavSnimku;

// What the controller asks of the window that hosts it.
class TOknoStatistik {
public:
    virtual const TStavSnimku& Snimek() const = 0;
    // The record (IndexStruktury) of the file shown, -1 with none.
    virtual std::int32_t ZaznamZobrazeneho() const = 0;
    // RAW files are shown from their preview (else their raw data).
    virtual bool NahledRawu() const = 0;

protected:
    ~TOknoStatistik() = default;
};

class TRizeniStatistik : public QObject {
public:
    // `vlakna`: the pool the measurement of the shown file runs on.
    TRizeniStatistik(const TOknoStatistik& okno, TPanelMedianu& panel, TStrazPrace& straz,
                     RozdelovacPrace& vlakna, QObject* rodic = nullptr);

    // A folder was read: `zaznamu` records without statistics.
    void NovaSlozka(std::size_t zaznamu);
    // The record's file was rewritten: what was measured on it is gone.
    void Zapomen(std::int32_t zaznam);
    // A record's cached entry (empty for an unknown record), and a new one.
    const TStatistikySouboru& Statistiky(std::int32_t zaznam) const;
    void Uloz(std::int32_t zaznam, const TStatistikySouboru& statistiky);

    // `ZobrazPanelMedianu`: the shown file's values when they hold for the
    // RAW mode and frame shown, the button otherwise.
    void ZobrazPanelMedianu();
    // `tl_medianClick`: measures the shown image, at most once per file,
    // RAW mode and frame.
    void tl_medianClick();

private:
    TStatistikySouboru* StatistikyZobrazeneho();
    std::uint64_t SnimekProStatistiky() const;

    const TOknoStatistik& okno_;
    TPanelMedianu& panel_;
    TStrazPrace& straz_;
    RozdelovacPrace& vlakna_;
    std::vector<TStatistikySouboru> zaznamy_;
};

} // namespace kveldor
