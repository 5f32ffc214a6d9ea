// The window's side of the pixel work on the recalculation pool: the sample
// histogram and the display mapping into VystupniBitmapa, mapped again when
// the samples were turned.
#include "hlavni.h"

#include "PanelInformaci.h"
#include "PlochaObrazu.h"

#include "engine/Histogram.h"
#include "engine/Vlakna.h"

#include <QApplication>

namespace kveldor {

void Tfrm_hlavni::ZahodHistogram()
{
    // Both flags drop together, so the next ZajistiHistogram counts again.
    histogramSnimku_.VzorkySpocitany = false;
    snimek_.HistogramZjisten = false;
}

// The histogram is counted at most once per image. After a failed load the flag is set without
// counting, so callers stop asking, and the hourglass covers only the counting itself.
void Tfrm_hlavni::ZajistiHistogram()
{
    if (snimek_.HistogramZjisten) return;
    if (snimek_.ChybaSouboru == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The counting also fills the level panel's original histogram, and it stores the time
        // taken in casPrepoctu_.
        casPrepoctu_ = kveldor::ZjistiHistogram(vlakna_.VlaknaPrepoctu, snimek_, histogramSnimku_, &urovne_->HistogramPuvodni());
        QApplication::restoreOverrideCursor();
        urovne_->PanelHistogramu()->update();
    }
    snimek_.HistogramZjisten = true;
}

// Counts every time, without the hourglass and without checking for a failure.
void Tfrm_hlavni::SpocitejHistogramSnimku()
{
    kveldor::ZjistiHistogram(vlakna_.VlaknaPrepoctu, snimek_, histogramSnimku_, &urovne_->HistogramPuvodni());
    snimek_.HistogramZjisten = true;
}

// The level settings are combined with the current turn and mirroring, so the mapping applies both
// in one pass.
TNastaveniZobrazeni Tfrm_hlavni::NastaveniZobrazeni() const
{
    TNastaveniZobrazeni nastaveni;
    urovne_->VyplnNastaveni(nastaveni);
    const TOrientace& orientace = orientace_->Orientace();
    nastaveni.UhelOtoceni = orientace.UhelOtoceni;
    nastaveni.PrevracenoHorizontalne = orientace.PrevracenoHorizontalne;
    nastaveni.PrevracenoVertikalne = orientace.PrevracenoVertikalne;
    return nastaveni;
}

void Tfrm_hlavni::PrekresliObraz()
{
    // There is nothing to map after a failure, without samples, or when the bitmap could not be
    // sized.
    if (snimek_.ChybaSouboru != 0 || snimek_.PocetPrvku == 0 || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    // SER frames are mapped without the hourglass.
    if (snimek_.DruhSouboru != kDruhSer) QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The inner block ends the prepocet before the cursor is restored and before PoPrekresleni
        // runs.
        const TRizeniPohledu::TPrepocet prepocet(*pohled_);
        casPrepoctu_ = kveldor::PrekresliObraz(vlakna_.VlaknaPrepoctu, snimek_, NastaveniZobrazeni(), histogramSnimku_,
                                               zobrazeni_, &urovne_->HistogramUpraveny());
    }
    if (snimek_.DruhSouboru != kDruhSer) QApplication::restoreOverrideCursor();
    PoPrekresleni();
}

void Tfrm_hlavni::PoPrekresleni()
{
    pohled_->Zneplatni();
    pohled_->Rozvrhni();
    urovne_->PanelHistogramu()->update();
    pnl_Informace->NastavSuperpixel(urovne_->Superpixel());
    pnl_Informace->PripravNavigaci();
    // The checkerboard is repainted only while it is visible.
    if (pnl_Informace->Sachovnice()->isVisible()) pnl_Informace->Sachovnice()->update();
}

void Tfrm_hlavni::RozmeryZmeneny()
{
    // The bitmap takes the turned size; a failure here leaves it empty, and
    // every drawing routine then does nothing.
    zobrazeni_.VystupniBitmapa.NastavVelikost(snimek_.SirkaSnimku, snimek_.VyskaSnimku);
    // The status bar shows the sizes after the turn.
    ZobrazRozliseni();
}

void Tfrm_hlavni::OrientaceZmenena(std::int16_t uhel, std::uint8_t zrcadleni)
{
    if (snimek_.DruhSouboru == kDruhSer) prehravacSer_.Otoc(uhel, zrcadleni); // later frames turn alike
    // The still image is mapped again with the new orientation and then repainted.
    PrekresliObraz();
    pohled_->Prekresli();
}

} // namespace kveldor
