/*
 * Caches one TStatistikySouboru per record of the folder, indexed by the record number the window
 * reports, and measures the shown image on request. NovaSlozka sizes the cache, and Zapomen and
 * Uloz replace one entry. Record numbers outside the cache are ignored on writes and answered with
 * an empty entry on reads. The median panel's signal runs tl_medianClick, which measures only when
 * no work runs, the image loaded without error, it has elements, and its entry does not already
 * hold for the current RAW mode and frame. ZobrazPanelMedianu then shows the values or the button.
 */
#include "RizeniStatistik.h"

#include "PanelMedianu.h"
#include "StrazPrace.h"

#include "engine/MereniSouboru.h"
#include "formats/runlog.h"

#include <QApplication>

namespace kveldor {

TRizeniStatistik::TRizeniStatistik(const TOknoStatistik& okno, TPanelMedianu& panel, TStrazPrace& straz,
                                   RozdelovacPrace& vlakna, QObject* rodic)
    : QObject(rodic), okno_(okno), panel_(panel), straz_(straz), vlakna_(vlakna)
{
    connect(&panel_, &TPanelMedianu::spocitatMedian, this, &TRizeniStatistik::tl_medianClick);
}

// Every entry is reset to a default-constructed value.
void TRizeniStatistik::NovaSlozka(std::size_t zaznamu) { zaznamy_.assign(zaznamu, TStatistikySouboru{}); }

void TRizeniStatistik::Zapomen(std::int32_t zaznam) { Uloz(zaznam, TStatistikySouboru{}); }

const TStatistikySouboru& TRizeniStatistik::Statistiky(std::int32_t zaznam) const
{
    // A single static empty entry is returned by reference for unknown records, so the reference
    // stays valid.
    static const TStatistikySouboru zadne;
    return zaznam >= 0 && std::size_t(zaznam) < zaznamy_.size() ? zaznamy_[std::size_t(zaznam)] : zadne;
}

void TRizeniStatistik::Uloz(std::int32_t zaznam, const TStatistikySouboru& statistiky)
{
    if (zaznam >= 0 && std::size_t(zaznam) < zaznamy_.size()) zaznamy_[std::size_t(zaznam)] = statistiky;
}

TStatistikySouboru* TRizeniStatistik::StatistikyZobrazeneho()
{
    const std::int32_t zaznam = okno_.ZaznamZobrazeneho();
    return zaznam >= 0 && std::size_t(zaznam) < zaznamy_.size() ? &zaznamy_[std::size_t(zaznam)] : nullptr;
}

std::uint64_t TRizeniStatistik::SnimekProStatistiky() const
{
    const TStavSnimku& snimek = okno_.Snimek();
    // Only series files are measured per frame; every other kind counts as frame 1.
    return snimek.DruhSouboru == kDruhSer ? snimek.AktualniSnimek : 1;
}

void TRizeniStatistik::ZobrazPanelMedianu()
{
    const TStatistikySouboru* statistiky = StatistikyZobrazeneho();
    const bool platne = statistiky && statistiky->PlatiPro(okno_.NahledRawu(), SnimekProStatistiky());
    panel_.Zobraz(platne ? statistiky : nullptr);
}

void TRizeniStatistik::tl_medianClick()
{
    TStatistikySouboru* statistiky = StatistikyZobrazeneho();
    const TStavSnimku& snimek = okno_.Snimek();
    if (!statistiky || straz_.Bezi() || snimek.ChybaSouboru != 0 || snimek.PocetPrvku == 0) return;
    if (statistiky->PlatiPro(okno_.NahledRawu(), SnimekProStatistiky())) return;
    ZapisDoLogu("Vypočítávám medián snímku");
    {
        // TPrace marks work as running for this block, so the guard's other users postpone their
        // actions until the measurement ends.
        const TStrazPrace::TPrace prace(straz_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const TStatistikySouboru nove = ZmerSnimek(snimek, vlakna_, okno_.NahledRawu(), SnimekProStatistiky());
        QApplication::restoreOverrideCursor();
        // A measurement that was not completed leaves the old entry in place.
        if (nove.Spocitano()) *statistiky = nove;
    }
    ZobrazPanelMedianu();
}

} // namespace kveldor
