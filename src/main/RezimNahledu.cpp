/*
 * Builds and drives thumbnail mode. The constructor creates the run controller, the grid panel,
 * the mode button and a bar holding two radio buttons and a progress strip, all hidden at first,
 * and wires the grid's clicks and the controller's progress back to this object. Entering the mode
 * hands the image view to the grid, copies the list's selection into it and starts a run over
 * every file. Leaving stops the runs and can load the current line. Grid clicks are applied to the
 * window's QListWidget with its signals blocked, then the clicked file is loaded and the selection
 * is mirrored back into the grid.
 */
#include "RezimNahledu.h"

#include "PanelNahledu.h"
#include "RizeniNahledu.h"

#include "support/UkazatelPrubehu.h"
#include "support/jazyk.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace kveldor {

TRezimNahledu::TRezimNahledu(TOknoNahledu& okno, TPredavaniNahledu& predavani, QListWidget& seznam, QWidget* rodic)
    : QObject(rodic), okno_(okno), seznam_(seznam)
{
    // The controller's parent is this object, and the panel and other widgets have `rodic` as
    // parent, so Qt deletes them together with their parents.
    rizeniNahledu_ = new TRizeniNahledu(predavani, this);
    PanelNahledu_ = new TPanelNahledu(*rizeniNahledu_, rodic);
    PanelNahledu_->hide();

    tl_Nahledy = new QPushButton(rodic);
    tl_Nahledy->setObjectName(QStringLiteral("tl_Nahledy"));
    pnl_ovl_nah = new QWidget(rodic);
    auto* radek = new QHBoxLayout(pnl_ovl_nah);
    radek->setContentsMargins(0, 0, 0, 0);
    rb_Nahledy_spolecne = new QRadioButton(pnl_ovl_nah);
    rb_Nahledy_individualne = new QRadioButton(pnl_ovl_nah);
    // The shared choice starts checked, so the first run reads `Individualne` as false.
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

    connect(tl_Nahledy, &QPushButton::clicked, this, &TRezimNahledu::tl_NahledyClick);
    // Switching between the two histogram choices changes every thumbnail's levels, so a new run
    // covers all files with no position served first.
    connect(skupina, &QButtonGroup::buttonClicked, this, [this] { ObnovNahledy(-1); });
    connect(PanelNahledu_, &TPanelNahledu::Klik, this, &TRezimNahledu::NahledKlik);
    // A double click opens its cell's file, whatever its first click did.
    connect(PanelNahledu_, &TPanelNahledu::Dvojklik, this, [this](int pozice) {
        // The double click is first applied as a plain click, which selects that cell alone and
        // loads it unless it is already shown. The mode button's action then leaves the grid and
        // loads the list's current line.
        NahledKlik(pozice, Qt::NoModifier);
        tl_NahledyClick();
    });
    connect(rizeniNahledu_, &TRizeniNahledu::Prubeh, this, [this](int hotovo, int celkem) {
        // The maximum is kept at least 1, so a run over 0 files shows as 0 of 1 and never as an
        // empty range.
        PrubehNahledu->Maximum = std::max(1, celkem);
        PrubehNahledu->NastavPozici(hotovo);
    });
    // The strip stays hidden after a run ends until ObnovNahledy shows it for the next run.
    connect(rizeniNahledu_, &TRizeniNahledu::Konec, PrubehNahledu, &QWidget::hide);
}

void TRezimNahledu::PopiskyNahledu()
{
    // The button's label follows the mode: kTextJedenSnimek while the grid is up, kTextNahledy
    // otherwise.
    tl_Nahledy->setText(ui::Text(rezimNahledu_ ? ui::kTextJedenSnimek : ui::kTextNahledy));
    rb_Nahledy_individualne->setText(ui::Text(ui::kTextIndividualniHistogram));
    rb_Nahledy_spolecne->setText(ui::Text(ui::kTextNastavenyHistogram));
}

void TRezimNahledu::tl_NahledyClick()
{
    if (okno_.Konci()) return;
    if (rezimNahledu_) {
        OpustRezimNahledu(true);
        return;
    }
    // The flag is set before PopiskyNahledu so that the label switches now.
    rezimNahledu_ = true;
    okno_.MrizkaZobrazena(true);
    pnl_ovl_nah->show();
    PopiskyNahledu();
    PanelNahledu_->NastavPrevzorkovani(okno_.PrevzorkovaniNahledu());
    PanelNahledu_->show();
    // With no files the grid is shown empty, with no layout, no selection and no run.
    if (okno_.Soubory().empty()) return;
    // Cells are laid out before the selection is mirrored. VyberDoNahledu(true) also scrolls to
    // the current line, which needs rezimNahledu_ to be already true.
    PanelNahledu_->RozmistiNahledy();
    VyberDoNahledu(true);
    ObnovNahledy(-1);
}

void TRezimNahledu::OpustRezimNahledu(bool nacist)
{
    // Calling this outside the mode does nothing, which lets PredNovouSlozkou call it
    // unconditionally.
    if (!rezimNahledu_) return;
    rizeniNahledu_->ZastavNahledy();
    PrubehNahledu->hide();
    rezimNahledu_ = false;
    PopiskyNahledu();
    PanelNahledu_->hide();
    okno_.MrizkaZobrazena(false);
    pnl_ovl_nah->hide();
    const int i = seznam_.currentRow();
    // A file is loaded only when asked and only when the current row indexes Soubory. A row of -1
    // (no current row) or one past the list loads nothing.
    if (nacist && i >= 0 && std::size_t(i) < okno_.Soubory().size()) okno_.NactiRadek(i);
}

bool TRezimNahledu::ObnovNahledyVRezimu(std::int32_t pozice)
{
    if (!rezimNahledu_) return false;
    ObnovNahledy(pozice);
    return true;
}

void TRezimNahledu::ObnovNahledy(std::int32_t pozice)
{
    const std::vector<TSoubor>& seznam = okno_.Soubory();
    // Nothing starts while the window closes or when the list is empty, and the strip keeps its
    // old state.
    if (okno_.Konci() || seznam.empty()) return;
    std::vector<TRizeniNahledu::TSoubor> soubory;
    soubory.reserve(seznam.size());
    // Each job pairs the file's record index with its full path, which is the folder (ending in a
    // separator) followed by the name.
    for (const TSoubor& s : seznam) soubory.push_back({s.IndexStruktury, okno_.Adresar() + s.Nazev});
    // Everything the workers read is copied here: the controls may change
    // while they run.
    TNastaveniNahledu nastaveni = okno_.NastaveniNahledu();
    nastaveni.Individualne = rb_Nahledy_individualne->isChecked();
    PrubehNahledu->Zobraz();
    rizeniNahledu_->ObnovNahledy(soubory, pozice, std::move(nastaveni));
}

void TRezimNahledu::PredNovouSlozkou()
{
    // The old folder's current line is not loaded. NovaSlozka(0) then drops the controller's
    // records.
    OpustRezimNahledu(false);
    rizeniNahledu_->NovaSlozka(0);
}

void TRezimNahledu::SeznamDoNahledu()
{
    // Records are rebuilt only when the window's record count differs. A sort keeps the count, so
    // records and their thumbnails survive it.
    if (rizeniNahledu_->Pocet() != okno_.PocetZaznamu()) rizeniNahledu_->NovaSlozka(okno_.PocetZaznamu());
    std::vector<std::int32_t> zaznamy;
    QStringList nazvy;
    for (const TSoubor& s : okno_.Soubory()) {
        zaznamy.push_back(s.IndexStruktury);
        nazvy.append(QString::fromStdString(s.Nazev));
    }
    PanelNahledu_->NastavBunky(std::move(zaznamy), std::move(nazvy));
    VyberDoNahledu(false);
}

void TRezimNahledu::VyberDoNahledu(bool posunout)
{
    // One flag per list row, so grid cell i mirrors list row i.
    std::vector<bool> vybrane(std::size_t(seznam_.count()));
    for (int radek = 0; radek < seznam_.count(); ++radek) vybrane[std::size_t(radek)] = seznam_.item(radek)->isSelected();
    PanelNahledu_->NastavVybrane(std::move(vybrane));
    if (!posunout) return;
    // A selection made in the list: a later Shift-click starts from it.
    kotvaVyberu_ = -1;
    if (rezimNahledu_) PanelNahledu_->Ukaz(seznam_.currentRow());
}

void TRezimNahledu::NahledKlik(int a, Qt::KeyboardModifiers modifikatory)
{
    if (okno_.Konci() || a < 0 || a >= seznam_.count()) return;
    const bool ctrl = modifikatory & Qt::ControlModifier;
    const bool shift = modifikatory & Qt::ShiftModifier;
    const std::int32_t zobrazeny = okno_.ZobrazenyRadek();
    {
        // The selection changes below must not load anything by themselves.
        const QSignalBlocker blokace(&seznam_);
        QListWidgetItem* polozka = seznam_.item(a);
        if (!ctrl) seznam_.clearSelection();
        if (ctrl && polozka->isSelected()) {
            polozka->setSelected(false);
        } else if (!ctrl && shift) {
            // The anchor is where the last plain click was, not the file
            // loaded since.
            if (kotvaVyberu_ < 0) kotvaVyberu_ = std::max(0, seznam_.currentRow());
            // Example: with current row 3, a Shift-click on 7 selects 3..7. A following
            // Shift-click on 1 keeps anchor 3, clears the selection and selects 1..3.
            const int kotva = kotvaVyberu_;
            for (int i = std::min(kotva, a); i <= std::max(kotva, a); ++i) seznam_.item(i)->setSelected(true);
        } else {
            polozka->setSelected(true);
            kotvaVyberu_ = -1;
        }
        // NoUpdate moves the current row without touching the selection. This happens only for a
        // selected cell that isn't already shown.
        if (a != zobrazeny && polozka->isSelected()) seznam_.setCurrentRow(a, QItemSelectionModel::NoUpdate);
    }
    // The file is loaded after the blocker is gone. A Ctrl-click that deselects the cell loads
    // nothing.
    if (a != zobrazeny && seznam_.item(a)->isSelected()) okno_.NactiRadek(a);
    VyberDoNahledu(false);
}

bool TRezimNahledu::KlavesaNahledu(int klavesa)
{
    const int i = seznam_.currentRow();
    const int n = seznam_.count();
    // Returns false outside the mode or when navigation is not allowed, so the caller handles the
    // key itself.
    if (!rezimNahledu_ || !okno_.NavigaceDovolena()) return false;
    const int c = PanelNahledu_->PocetSloupcu();
    // Moves are clamped to the list: with c=4, Up from row 2 goes to row 0, and Down from row 5 of
    // 8 goes to row 7. On the first or last row the key is left unused.
    if (klavesa == Qt::Key_Up && i >= 1) {
        okno_.PosunVSeznamu(std::max(0, i - c));
        return true;
    }
    if (klavesa == Qt::Key_Down && i < n - 1) {
        okno_.PosunVSeznamu(std::min(i + c, n - 1));
        return true;
    }
    return false;
}

} // namespace kveldor
