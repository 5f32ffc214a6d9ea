// Thumbnail mode: the grid in place of the image view, the runs that fill
// it, clicks in it kept in step with the file list, and its keys. The grid
// and the runs are their own classes; this file only wires them.
#include "hlavni.h"

#include "PanelNahledu.h"
#include "PlochaObrazu.h"
#include "RizeniNahledu.h"

#include "engine/Vlakna.h"
#include "formats/SER_format.h"
#include "support/UkazatelPrubehu.h"
#include "support/jazyk.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace kveldor {

void Tfrm_hlavni::VytvorNahledy(QBoxLayout* sloupec)
{
    rizeniNahledu_ = new TRizeniNahledu(vlakna_.PredavaniNahledu, this);
    PanelNahledu_ = new TPanelNahledu(*rizeniNahledu_, this);
    PanelNahledu_->hide();
    sloupec->insertWidget(sloupec->indexOf(HlavniScrollBox) + 1, PanelNahledu_, 1);

    tl_Nahledy = new QPushButton(pnl_horni);
    tl_Nahledy->setObjectName(QStringLiteral("tl_Nahledy"));
    pnl_ovl_nah = new QWidget(pnl_horni);
    auto* radek = new QHBoxLayout(pnl_ovl_nah);
    radek->setContentsMargins(0, 0, 0, 0);
    rb_Nahledy_spolecne = new QRadioButton(pnl_ovl_nah);
    rb_Nahledy_individualne = new QRadioButton(pnl_ovl_nah);
    rb_Nahledy_spolecne->setChecked(true);
    auto* skupina = new QButtonGroup(pnl_ovl_nah);
    skupina->addButton(rb_Nahledy_spolecne);
    skupina->addButton(rb_Nahledy_individualne);
    // The runs have their own indicator: a load's strip stays the load's.
    PrubehNahledu = new ui::TUkazatelPrubehu(pnl_ovl_nah);
    PrubehNahledu->setFixedSize(100, 7);
    PrubehNahledu->hide();
    radek->addWidget(rb_Nahledy_spolecne);
    radek->addWidget(rb_Nahledy_individualne);
    radek->addWidget(PrubehNahledu);
    pnl_ovl_nah->hide();
    if (auto* horni = qobject_cast<QBoxLayout*>(pnl_horni->layout())) {
        horni->insertWidget(0, tl_Nahledy);
        horni->insertWidget(1, pnl_ovl_nah);
    }

    connect(tl_Nahledy, &QPushButton::clicked, this, &Tfrm_hlavni::tl_NahledyClick);
    connect(skupina, &QButtonGroup::buttonClicked, this, [this] {
        if (!soubory_.empty()) ObnovNahledy(-1);
    });
    connect(PanelNahledu_, &TPanelNahledu::Klik, this, &Tfrm_hlavni::NahledKlik);
    // A double click opens its cell's file, whatever its first click did.
    connect(PanelNahledu_, &TPanelNahledu::Dvojklik, this, [this](int pozice) {
        NahledKlik(pozice, Qt::NoModifier);
        tl_NahledyClick();
    });
    connect(rizeniNahledu_, &TRizeniNahledu::Prubeh, this, [this](int hotovo, int celkem) {
        PrubehNahledu->Maximum = std::max(1, celkem);
        PrubehNahledu->NastavPozici(hotovo);
    });
    connect(rizeniNahledu_, &TRizeniNahledu::Konec, PrubehNahledu, &QWidget::hide);
}

void Tfrm_hlavni::PopiskyNahledu()
{
    tl_Nahledy->setText(ui::Text(rezimNahledu_ ? 59 : 54));
    rb_Nahledy_individualne->setText(ui::Text(81));
    rb_Nahledy_spolecne->setText(ui::Text(82));
}

void Tfrm_hlavni::tl_NahledyClick()
{
    if (aplikaceKonci_) return;
    if (rezimNahledu_) {
        OpustRezimNahledu(true);
        return;
    }
    ZastavPrehravani(); // neither playback runs under the grid
    rezimNahledu_ = true;
    ZobrazListuPrehravani();
    SerZobrazeno(false); // the grid closes the video below
    pnl_ovl_nah->show();
    PopiskyNahledu();
    HlavniScrollBox->hide();
    PanelNahledu_->NastavPrevzorkovani(PrevzorkovaniNahledu());
    PanelNahledu_->show();
    if (soubory_.empty()) return;
    // The grid shows every file; the SER file of the single view is closed.
    serSoubor_.reset();
    PanelNahledu_->RozmistiNahledy();
    VyberDoNahledu(true);
    ObnovNahledy(-1);
}

void Tfrm_hlavni::OpustRezimNahledu(bool nacist)
{
    if (!rezimNahledu_) return;
    rizeniNahledu_->ZastavNahledy();
    PrubehNahledu->hide();
    rezimNahledu_ = false;
    PopiskyNahledu();
    PanelNahledu_->hide();
    HlavniScrollBox->show();
    ZobrazListuPrehravani();
    pnl_ovl_nah->hide();
    const int i = SeznamSouboru_->currentRow();
    if (nacist && i >= 0 && std::size_t(i) < soubory_.size()) {
        aktualniIndex_ = i;
        NactiSoubor(soubory_[std::size_t(i)].Nazev);
    }
}

Qt::TransformationMode Tfrm_hlavni::PrevzorkovaniNahledu() const
{
    return MetodaPrekresleni() == 2 ? Qt::SmoothTransformation : Qt::FastTransformation;
}

bool Tfrm_hlavni::ObnovNahledyVRezimu(std::int32_t pozice)
{
    if (!rezimNahledu_) return false;
    ObnovNahledy(pozice);
    return true;
}

void Tfrm_hlavni::ObnovNahledy(std::int32_t pozice)
{
    if (aplikaceKonci_ || soubory_.empty()) return;
    std::vector<TRizeniNahledu::TSoubor> soubory;
    soubory.reserve(soubory_.size());
    for (const TSoubor& s : soubory_)
        soubory.push_back({static_cast<std::int32_t>(s.IndexStruktury), adresar_ + s.Nazev});
    // Everything the workers read is copied here: the controls may change
    // while they run.
    TNastaveniNahledu nastaveni;
    nastaveni.Individualne = rb_Nahledy_individualne->isChecked();
    const std::int32_t trida = limity_.SpodniMaximum > 65535 ? 2 : limity_.SpodniMaximum > 255 ? 1 : 0;
    nastaveni.Spolecne = SpolecneUrovneNahledu(limity_.SpodniPozice, limity_.HorniPozice, trida);
    nastaveni.ProMinimum = proMinimum->value();
    nastaveni.ProMaximum = proMaximum->value();
    if (cbGammaKorekce->isChecked()) nastaveni.Gamma = std::make_shared<const TTabulkaGamma>(tabulkaGamma_);
    PrubehNahledu->Zobraz();
    rizeniNahledu_->ObnovNahledy(soubory, pozice, std::move(nastaveni));
}

void Tfrm_hlavni::PredNovouSlozkou()
{
    OpustRezimNahledu(false);
    rizeniNahledu_->NovaSlozka(0);
}

void Tfrm_hlavni::SeznamDoNahledu()
{
    if (rizeniNahledu_->Pocet() != strukturySouboru_.size()) rizeniNahledu_->NovaSlozka(strukturySouboru_.size());
    std::vector<std::int32_t> zaznamy;
    QStringList nazvy;
    for (const TSoubor& s : soubory_) {
        zaznamy.push_back(static_cast<std::int32_t>(s.IndexStruktury));
        nazvy.append(QString::fromStdString(s.Nazev));
    }
    PanelNahledu_->NastavBunky(std::move(zaznamy), std::move(nazvy));
    VyberDoNahledu(false);
}

void Tfrm_hlavni::VyberDoNahledu(bool posunout)
{
    std::vector<bool> vybrane(std::size_t(SeznamSouboru_->count()));
    for (int radek = 0; radek < SeznamSouboru_->count(); ++radek) {
        vybrane[std::size_t(radek)] = SeznamSouboru_->item(radek)->isSelected();
        strukturySouboru_[std::size_t(soubory_[std::size_t(radek)].IndexStruktury)].Vybran = vybrane[std::size_t(radek)];
    }
    PanelNahledu_->NastavVybrane(std::move(vybrane));
    if (!posunout) return;
    // A selection made in the list: a later Shift-click starts from it.
    kotvaVyberu_ = -1;
    if (rezimNahledu_) PanelNahledu_->Ukaz(SeznamSouboru_->currentRow());
}

void Tfrm_hlavni::NahledKlik(int a, Qt::KeyboardModifiers modifikatory)
{
    if (aplikaceKonci_ || a < 0 || a >= SeznamSouboru_->count()) return;
    const bool ctrl = modifikatory & Qt::ControlModifier;
    const bool shift = modifikatory & Qt::ShiftModifier;
    {
        // The selection changes below must not load anything by themselves.
        const QSignalBlocker blokace(SeznamSouboru_);
        QListWidgetItem* polozka = SeznamSouboru_->item(a);
        if (!ctrl) SeznamSouboru_->clearSelection();
        if (ctrl && polozka->isSelected()) {
            polozka->setSelected(false);
        } else if (!ctrl && shift) {
            // The anchor is where the last plain click was, not the file
            // loaded since.
            if (kotvaVyberu_ < 0) kotvaVyberu_ = std::max(0, SeznamSouboru_->currentRow());
            const int kotva = kotvaVyberu_;
            for (int i = std::min(kotva, a); i <= std::max(kotva, a); ++i) SeznamSouboru_->item(i)->setSelected(true);
        } else {
            polozka->setSelected(true);
            kotvaVyberu_ = -1;
        }
        if (a != aktualniIndex_ && polozka->isSelected())
            SeznamSouboru_->setCurrentRow(a, QItemSelectionModel::NoUpdate);
    }
    if (a != aktualniIndex_ && SeznamSouboru_->item(a)->isSelected()) {
        aktualniIndex_ = a;
        NactiSoubor(soubory_[std::size_t(a)].Nazev);
    }
    VyberDoNahledu(false);
}

bool Tfrm_hlavni::KlavesaNahledu(int klavesa)
{
    const int i = SeznamSouboru_->currentRow();
    const int n = SeznamSouboru_->count();
    if (!rezimNahledu_ || !NavigaceDovolena()) return false;
    const int c = PanelNahledu_->PocetSloupcu();
    if (klavesa == Qt::Key_Up && i >= 1) {
        PosunVSeznamu(std::max(0, i - c));
        return true;
    }
    if (klavesa == Qt::Key_Down && i < n - 1) {
        PosunVSeznamu(std::min(i + c, n - 1));
        return true;
    }
    return false;
}

} // namespace kveldor
