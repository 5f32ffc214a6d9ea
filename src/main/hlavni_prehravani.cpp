// The window's side of playback: it hosts the slide-show bar and the SER bar,
// answers their questions through one connecting object, shows SER frames
// through the SER frame player, and keeps the bars in step with the file
// shown and the playback mode.
#include "hlavni.h"

#include "PanelMedianu.h"
#include "PanelPrehravani.h"
#include "PanelSer.h"
#include "PlochaObrazu.h"

#include "engine/Histogram.h"
#include "engine/PrehravacSer.h"
#include "engine/Vlakna.h"
#include "formats/SER_format.h"
#include "formats/pripony.h"
#include "support/Posuvnik.h"
#include "support/Sipka.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kveldor {

class TPropojeniPrehravani final : public TPanelPrehravani::TOkno, public TPanelSer::TOkno {
public:
    explicit TPropojeniPrehravani(Tfrm_hlavni& okno) : o_(okno) {}

    std::int32_t PocetRadku() const override { return o_.SeznamSouboru_->count(); }
    std::int32_t VybranyRadek() const override { return o_.SeznamSouboru_->currentRow(); }
    bool RadekJeSer(std::int32_t radek) const override { return JeSer(o_.soubory_[std::size_t(radek)].Nazev); }
    void VyberRadek(std::int32_t radek) override { o_.PosunVSeznamu(radek); }
    bool SouborNacten() const override { return o_.snimek_.ChybaSouboru == 0; }

    void PrehravaniZmeneno(bool bezi) override
    {
        for (QWidget* w : o_.OvladaniBehemPrehravani()) w->setEnabled(!bezi);
        if (!bezi) o_.pnl_ukazatel->hide();
        o_.HlavniScrollBox->setFocus();
    }

    bool ZobrazSnimekSer(std::int64_t cislo) override { return o_.ZobrazSnimekSer(cislo); }

    void PrehravaniSerZmeneno(bool bezi) override
    {
        // Nothing that would load another file, leave the video or open a
        // dialog over it while its frames run.
        for (QWidget* w : {o_.TlacitkoMedianu(), static_cast<QWidget*>(o_.tl_Otevri),
                           static_cast<QWidget*>(o_.nahledy_->Tlacitko()), static_cast<QWidget*>(o_.tl_znovu_nacti),
                           static_cast<QWidget*>(o_.tl_VlastniRazeni), static_cast<QWidget*>(o_.SeznamSouboru_)})
            w->setEnabled(!bezi);
        o_.HlavniScrollBox->setFocus();
    }

private:
    Tfrm_hlavni& o_;
};

void Tfrm_hlavni::VytvorPanelyPrehravani()
{
    propojeniPrehravani_.reset(new TPropojeniPrehravani(*this));
    // The slide-show bar shares the top bar's place with the RAW bar.
    pnl_ovl_prehravani = new TPanelPrehravani(*propojeniPrehravani_, *straz_, pnl_horni);
    static_cast<QHBoxLayout*>(pnl_horni->layout())->insertWidget(1, pnl_ovl_prehravani);
    panelSer_ = new TPanelSer(*propojeniPrehravani_, *straz_, this);
}

void Tfrm_hlavni::SmazPropojeni::operator()(TPropojeniPrehravani* propojeni) const { delete propojeni; }

void Tfrm_hlavni::mi_RezimPrehravaniClick()
{
    pnl_ovl_prehravani->Zastav();
    ZobrazListuPrehravani();
}

void Tfrm_hlavni::ZobrazListuPrehravani()
{
    // Over the thumbnail grid neither bar is up.
    const bool lista = mi_RezimPrehravani->isChecked();
    pnl_ovl_prehravani->setVisible(lista && !nahledy_->RezimNahledu());
    pnl_ovl_raw->setVisible(!lista && !nahledy_->RezimNahledu());
}

std::vector<QWidget*> Tfrm_hlavni::OvladaniBehemPrehravani() const
{
    // The level controls, gamma, the open button and the list: the folder
    // and the levels stay as they are while the slide show runs.
    return {pnl_histogram, SpodniHranice, HorniHranice, Arrow1, Arrow2, Arrow3, Arrow4, tl_Limity, rbNepamatovat,
            rbPamatovat, rbAutomaticky, proMinimum, proMaximum, tl_AutoHist, cbInverze, cbSuperpixel,
            cbGammaKorekce, fseGamma, TlacitkoMedianu(), tl_Otevri, SeznamSouboru_};
}

QWidget* Tfrm_hlavni::TlacitkoMedianu() const
{
    return pnl_median->findChild<QWidget*>(QStringLiteral("tl_median"));
}

void Tfrm_hlavni::SerZobrazeno(bool ser)
{
    if (ser) {
        prehravacSer_.Zacni(*serSoubor_);
        if (!nahledy_->RezimNahledu()) panelSer_->Zobraz(std::int64_t(snimek_.PocetSnimku));
        return;
    }
    // No SER frame is shown any more (another kind, or a failed load): the
    // bar must not read from a released file.
    prehravacSer_.Ukonci();
    panelSer_->Skryj();
    mi_RezimPrehravani->setEnabled(true);
}

bool Tfrm_hlavni::ZobrazSnimekSer(std::int64_t cislo)
{
    if (snimek_.DruhSouboru != kDruhSer || snimek_.ChybaSouboru != 0 || !serSoubor_ || snimek_.NacitaniBezi ||
        snimek_.PocetPrvku == 0)
        return false;
    const TStrazPrace::TPrace prace(*straz_);
    prepocetBezi_ = true;
    const bool ok = prehravacSer_.ZobrazSnimek(std::uint64_t(cislo - 1), snimek_, NastaveniZobrazeni(),
                                                histogramSnimku_, zobrazeni_, &bmpHst_);
    // The panel's picture of the samples follows the frame; without a
    // filter pattern the counts are the mapping's own.
    kveldor::ZjistiHistogram(vlakna_.VlaknaPrepoctu, snimek_, histogramSnimku_, &bmpHstPuvodni_);
    snimek_.HistogramZjisten = true;
    prepocetBezi_ = false;
    PoPrekresleni();
    statistiky_->ZobrazPanelMedianu(); // the values of this frame, if they were measured
    pbVystup->repaint(); // painted before the next frame is read
    return ok;
}

void Tfrm_hlavni::ZastavPrehravani()
{
    pnl_ovl_prehravani->Zastav();
    panelSer_->Zastav();
}

bool Tfrm_hlavni::PrehravaniSerBezi() const { return panelSer_->PrehravaniSerBezi(); }

} // namespace kveldor
