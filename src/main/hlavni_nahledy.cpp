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
    nahledy_ = new TRezimNahledu(*this, vlakna_.PredavaniNahledu, *SeznamSouboru_, this);
    sloupec->insertWidget(sloupec->indexOf(HlavniScrollBox) + 1, nahledy_->Panel(), 1);
    if (auto* horni = qobject_cast<QBoxLayout*>(pnl_horni->layout())) {
        horni->insertWidget(0, nahledy_->Tlacitko());
        horni->insertWidget(1, nahledy_->Ovladani());
    }
}

void Tfrm_hlavni::NactiRadek(std::int32_t radek)
{
    aktualniIndex_ = radek;
    NactiSoubor(soubory_[std::size_t(radek)].Nazev);
}

void Tfrm_hlavni::MrizkaZobrazena(bool zobrazena)
{
    if (zobrazena) {
        prehravani_->Zastav(); // neither playback runs under the grid
        SerZobrazeno(false);
        serSoubor_.reset(); // the grid shows every file; the video below is closed
    }
    HlavniScrollBox->setVisible(!zobrazena);
    prehravani_->ZobrazListu();
}

TNastaveniNahledu Tfrm_hlavni::NastaveniNahledu() const
{
    TNastaveniNahledu nastaveni;
    const std::int32_t trida = limity_.SpodniMaximum > 65535 ? 2 : limity_.SpodniMaximum > 255 ? 1 : 0;
    nastaveni.Spolecne = SpolecneUrovneNahledu(limity_.SpodniPozice, limity_.HorniPozice, trida);
    nastaveni.ProMinimum = proMinimum->value();
    nastaveni.ProMaximum = proMaximum->value();
    if (cbGammaKorekce->isChecked()) nastaveni.Gamma = std::make_shared<const TTabulkaGamma>(tabulkaGamma_);
    return nastaveni;
}

Qt::TransformationMode Tfrm_hlavni::PrevzorkovaniNahledu() const
{
    return MetodaPrekresleni() == 2 ? Qt::SmoothTransformation : Qt::FastTransformation;
}

} // namespace kveldor
