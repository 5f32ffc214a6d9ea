// The window's side of thumbnail mode: where the grid and its controls sit,
// and what the mode asks of the window. The mode itself is TRezimNahledu.
#include "hlavni.h"

#include "PanelNahledu.h"
#include "PlochaObrazu.h"

#include "engine/Vlakna.h"
#include "formats/SER_format.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>

namespace kveldor {

void Tfrm_hlavni::VytvorNahledy(QBoxLayout* sloupec)
{
    nahledy_ = new TRezimNahledu(*this, vlakna_.PredavaniNahledu, *SeznamSouboru(), this);
    sloupec->insertWidget(sloupec->indexOf(pohled_->ScrollBox()) + 1, nahledy_->Panel(), 1);
    if (auto* horni = qobject_cast<QBoxLayout*>(pnl_horni->layout())) {
        horni->insertWidget(0, nahledy_->Tlacitko());
        horni->insertWidget(1, nahledy_->Ovladani());
    }
}

void Tfrm_hlavni::MrizkaZobrazena(bool zobrazena)
{
    if (zobrazena) {
        prehravani_->Zastav(); // neither playback runs under the grid
        SerZobrazeno(false);
        serSoubor_.reset(); // the grid shows every file; the video below is closed
    }
    pohled_->ScrollBox()->setVisible(!zobrazena);
    prehravani_->ZobrazListu();
}

TNastaveniNahledu Tfrm_hlavni::NastaveniNahledu() const
{
    TNastaveniNahledu nastaveni;
    urovne_->VyplnNastaveniNahledu(nastaveni);
    return nastaveni;
}

Qt::TransformationMode Tfrm_hlavni::PrevzorkovaniNahledu() const
{
    return pohled_->MetodaPrekresleni() == TRizeniPohledu::kMetodaPrumerovanim ? Qt::SmoothTransformation
                                                                               : Qt::FastTransformation;
}

} // namespace kveldor
