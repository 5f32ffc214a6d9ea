// The window's side of the pixel work on the recalculation pool: the sample
// histogram and the display mapping into VystupniBitmapa.
#include "hlavni.h"

#include "PlochaObrazu.h"

#include "engine/Histogram.h"
#include "engine/Vlakna.h"
#include "engine/VykresleniHistogramu.h"

#include <QApplication>

namespace kveldor {

void Tfrm_hlavni::ZjistiHistogram()
{
    if (snimek_.ChybaSouboru != 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    casPrepoctu_ = kveldor::ZjistiHistogram(vlakna_.VlaknaPrepoctu, snimek_, histogramSnimku_, &bmpHstPuvodni_);
    prepocetBezi_ = false;
    QApplication::restoreOverrideCursor();
    pnl_histogram->update();
}

void Tfrm_hlavni::PrekresliObraz()
{
    if (snimek_.ChybaSouboru != 0) return;
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    cbSkalovaniChange();
    pnl_histogram->update();
}

void Tfrm_hlavni::AutomatickeRoztazeni()
{
    if (!snimek_.HistogramZjisten) {
        ZjistiHistogram();
        snimek_.HistogramZjisten = true;
    }
    PrekresliObraz();
}

} // namespace kveldor
