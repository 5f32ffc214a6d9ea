// The window's side of playback: where the bars sit, what it locks while they
// play, and showing a SER frame through the SER frame player. Which bar is up
// and how the bars answer is TRizeniPrehravani's.
#include "hlavni.h"

#include "PanelMedianu.h"
#include "PlochaObrazu.h"

#include "engine/PrehravacSer.h"
#include "engine/Vlakna.h"
#include "formats/SER_format.h"
#include "support/Posuvnik.h"
#include "support/Sipka.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kveldor {

void Tfrm_hlavni::VytvorPanelyPrehravani()
{
    prehravani_ = new TRizeniPrehravani(*this, *straz_, *SeznamSouboru(), *pnl_ovl_raw, this);
    // The slide-show bar shares the top bar's place with the RAW bar.
    static_cast<QHBoxLayout*>(pnl_horni->layout())->insertWidget(1, prehravani_->Sekvence());
}

bool Tfrm_hlavni::RezimPrehravani() const { return mi_RezimPrehravani->isChecked(); }

void Tfrm_hlavni::ZamkniBehemPrehravani(bool ser, bool zamknout)
{
    QWidget* median = pnl_median->findChild<QWidget*>(QStringLiteral("tl_median"));
    // Slide show: the level controls and gamma, the open button and the list;
    // the folder and the levels stay as they are. A video's frames: nothing
    // that would load another file, leave the video or open a dialog over it.
    const std::vector<QWidget*> zamcene =
        ser ? std::vector<QWidget*>{median, seznam_->TlacitkoOtevri(), nahledy_->Tlacitko(), seznam_->TlacitkoObnovit(),
                                    tl_VlastniRazeni, SeznamSouboru()}
            : std::vector<QWidget*>{median, seznam_->TlacitkoOtevri(), SeznamSouboru()};
    if (!ser) urovne_->Zamkni(zamknout);
    for (QWidget* w : zamcene) w->setEnabled(!zamknout);
    if (!ser && !zamknout) pnl_ukazatel->hide();
    pohled_->ScrollBox()->setFocus();
}

void Tfrm_hlavni::SerZobrazeno(bool ser)
{
    if (ser) {
        prehravacSer_.Zacni(*serSoubor_);
    } else {
        prehravacSer_.Ukonci();
        mi_RezimPrehravani->setEnabled(true);
    }
    prehravani_->SerZobrazeno(ser, std::int64_t(snimek_.PocetSnimku));
}

bool Tfrm_hlavni::ZobrazSnimekSer(std::int64_t cislo)
{
    if (snimek_.DruhSouboru != kDruhSer || snimek_.ChybaSouboru != 0 || !serSoubor_ || snimek_.NacitaniBezi ||
        snimek_.PocetPrvku == 0)
        return false;
    const TStrazPrace::TPrace prace(*straz_);
    bool ok = false;
    {
        const TRizeniPohledu::TPrepocet prepocet(*pohled_);
        ok = prehravacSer_.ZobrazSnimek(std::uint64_t(cislo - 1), snimek_, NastaveniZobrazeni(), histogramSnimku_,
                                        zobrazeni_, &urovne_->HistogramUpraveny());
        // The panel's picture of the samples follows the frame; without a
        // filter pattern the counts are the mapping's own.
        SpocitejHistogramSnimku();
    }
    PoPrekresleni();
    statistiky_->ZobrazPanelMedianu(); // the values of this frame, if they were measured
    pohled_->PrekresliHned(); // painted before the next frame is read
    return ok;
}

} // namespace kveldor
