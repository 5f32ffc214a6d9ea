/*
 * Implements the modal header editor: a list of the folder's files, filtered by JeFits and
 * JeXisfTiffNeboPng, beside a grid of the current file's cards. soubory_ holds one loaded header
 * per list row, index for index, and TModelKaret reads it by reference, so the rows and the vector
 * must always change together. Add, batch edit and restore act on the current row or on the
 * selected rows; a save writes every changed file behind a progress strip and reloads the ones
 * written. Closing asks about unsaved edits. OtevriEditor is the entry point: it fills both lists,
 * runs the dialog and empties them again.
 */
#include "okno_editor.h"

#include "Dialog.h"
#include "Popisky.h"
#include "UkazatelPrubehu.h"
#include "formats/KartyFits.h"
#include "formats/UlozeniHlavicek.h"
#include "formats/pripony.h"
#include "jazyk.h"
#include "okno_editace.h"
#include "okno_nastaveni_ukladani.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace kveldor::ui {

namespace {
// The mode the add menu and the batch-edit button pass to PotvrdEditaci.
enum RezimPridani { kPridatAktualni = 0, kPridatVybrane = 1, kHromadnaUprava = 2 };
// Which rows mi_obnov_Click reloads.
enum RezimObnoveni { kObnovitAktualni = 0, kObnovitVybrane = 1, kObnovitVse = 2 };
} // namespace

Tfrm_editor::Tfrm_editor(QWidget* rodic) : QDialog(rodic)
{
    setModal(true);
    setMinimumSize(705, 300);
    resize(900, 600);
    tl_uloz = new QPushButton(this);
    tl_obnovit_puvodni = new QPushButton(this);
    tl_pridat = new QPushButton(this);
    tl_uprava = new QPushButton(this);
    tl_zavrit = new QPushButton(this);
    // No button acts as default, so Enter in the grid or the list presses none.
    for (QPushButton* tl : {tl_uloz, tl_obnovit_puvodni, tl_pridat, tl_uprava, tl_zavrit}) tl->setAutoDefault(false);
    auto* horni = new QHBoxLayout;
    for (QPushButton* tl : {tl_uloz, tl_obnovit_puvodni, tl_pridat, tl_uprava}) horni->addWidget(tl);
    horni->addStretch();
    horni->addWidget(tl_zavrit);

    pnl_ukazatel = new QWidget(this);
    // An 8-pixel strip for the progress indicator, shown only while a save runs.
    pnl_ukazatel->setFixedHeight(8);
    Ukazatel = new TUkazatelPrubehu(pnl_ukazatel);
    auto* ukazatel = new QHBoxLayout(pnl_ukazatel);
    ukazatel->setContentsMargins(0, 0, 0, 0);
    ukazatel->addWidget(Ukazatel);
    pnl_ukazatel->hide();

    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setMinimumWidth(200);
    // The model refers to soubory_, a member of this dialog; the destructor deletes it before that
    // member is destroyed.
    model_ = new TModelKaret(soubory_, this);
    vlParametryEditor = new QTableView(this);
    vlParametryEditor->setModel(model_);
    vlParametryEditor->verticalHeader()->hide();
    vlParametryEditor->horizontalHeader()->setDefaultSectionSize(150);
    vlParametryEditor->horizontalHeader()->setStretchLastSection(true);
    vlParametryEditor->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing start an edit; Delete never reaches the view, because eventFilter
    // takes it first.
    vlParametryEditor->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed);
    vlParametryEditor->installEventFilter(this);
    lbl_jenProCteni = new QLabel(this);
    lbl_jenProCteni->setWordWrap(true);
    lbl_jenProCteni->hide();
    auto* pravy = new QWidget(this);
    auto* sloupecPravy = new QVBoxLayout(pravy);
    sloupecPravy->setContentsMargins(0, 0, 0, 0);
    sloupecPravy->addWidget(lbl_jenProCteni);
    sloupecPravy->addWidget(vlParametryEditor, 1);
    auto* rozdeleni = new QSplitter(this);
    rozdeleni->addWidget(ListBox1);
    rozdeleni->addWidget(pravy);
    rozdeleni->setStretchFactor(1, 1);
    rozdeleni->setChildrenCollapsible(false);

    auto* sloupec = new QVBoxLayout(this);
    sloupec->addLayout(horni);
    sloupec->addWidget(pnl_ukazatel);
    sloupec->addWidget(rozdeleni, 1);

    menu_pridat = new QMenu(this);
    mi_pridat_aktualni = menu_pridat->addAction(QString());
    mi_pridat_vybrane = menu_pridat->addAction(QString());
    menu_obnovit = new QMenu(this);
    mi_obnov_aktualni = menu_obnovit->addAction(QString());
    mi_obnov_vybrane = menu_obnovit->addAction(QString());
    mi_obnov_vse = menu_obnovit->addAction(QString());
    frm_editace = new Tfrm_editace(this);
    frm_nastaveni_ukladani = new Tfrm_nastaveni_ukladani(this);

    connect(tl_uloz, &QPushButton::clicked, this, &Tfrm_editor::tl_ulozClick);
    connect(tl_zavrit, &QPushButton::clicked, this, &Tfrm_editor::reject);
    connect(tl_pridat, &QPushButton::clicked, this, &Tfrm_editor::tl_pridatClick);
    connect(tl_uprava, &QPushButton::clicked, this, &Tfrm_editor::tl_upravaClick);
    connect(tl_obnovit_puvodni, &QPushButton::clicked, this, &Tfrm_editor::tl_obnovit_puvodniClick);
    connect(mi_pridat_aktualni, &QAction::triggered, this, [this] { mi_pridat_Click(kPridatAktualni); });
    connect(mi_pridat_vybrane, &QAction::triggered, this, [this] { mi_pridat_Click(kPridatVybrane); });
    connect(mi_obnov_aktualni, &QAction::triggered, this, [this] { mi_obnov_Click(kObnovitAktualni); });
    connect(mi_obnov_vybrane, &QAction::triggered, this, [this] { mi_obnov_Click(kObnovitVybrane); });
    connect(mi_obnov_vse, &QAction::triggered, this, [this] { mi_obnov_Click(kObnovitVse); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, &Tfrm_editor::ListBox1Click);
    PrelozPopisky();
    connect(&OznameniJazyka(), &TOznameniJazyka::zmenen, this, &Tfrm_editor::PrelozPopisky);
}

Tfrm_editor::~Tfrm_editor()
{
    // The model reads soubory_, and the table asks it for its rows while the
    // window's children go: it goes first, while the files are still there.
    delete model_;
}

void Tfrm_editor::PrelozPopisky()
{
    // Each widget's caption comes from the text table by its entry number.
    PouzijPopisky({{this, 109},
                   {tl_uloz, 103},
                   {tl_obnovit_puvodni, 106},
                   {tl_pridat, 104},
                   {tl_uprava, 105},
                   {tl_zavrit, 107},
                   {mi_pridat_aktualni, 101},
                   {mi_pridat_vybrane, 102},
                   {mi_obnov_aktualni, 98},
                   {mi_obnov_vybrane, 99},
                   {mi_obnov_vse, 100}});
    // Read-only marks and their reasons are texts too, so they are redone in the new language, as
    // is the banner of the shown file.
    for (int i = 0; i < ListBox1->count(); ++i) OznacJenProCteni(i);
    ZobrazHlavicku(ListBox1->currentRow());
}

void Tfrm_editor::Priprav(const std::string& adresar, const std::vector<std::string>& jmena, const std::string& aktualni)
{
    // The list and vector are emptied and the model detached before refilling, so the model never
    // reads a row outside the vector.
    adresar_ = adresar;
    ListBox1->clear();
    soubory_.clear();
    model_->NastavSoubor(-1);
    for (const std::string& jmeno : jmena) {
        // Files that fail both tests get no row, so list rows need not match positions in jmena.
        if (!JeFits(jmeno) && !JeXisfTiffNeboPng(jmeno)) continue;
        ListBox1->addItem(QString::fromStdString(jmeno));
        // The slot is pushed first, so index size-1 exists when NactiHlavicku fills it.
        soubory_.push_back({});
        NactiHlavicku(int(soubory_.size()) - 1);
    }
    // When aktualni is absent from jmena or was filtered out, the first row is selected.
    const auto it = std::find(jmena.begin(), jmena.end(), aktualni);
    int vybrany = 0;
    for (int i = 0; it != jmena.end() && i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->text().toStdString() == aktualni) {
            vybrany = i;
            break;
        }
    // With no rows currentRow stays -1 and ZobrazHlavicku shows nothing.
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(vybrany);
    ZobrazHlavicku(ListBox1->currentRow());
}

void Tfrm_editor::OtevriEditor(const std::string& adresar, const std::vector<std::string>& jmena,
                               const std::string& aktualni)
{
    Priprav(adresar, jmena, aktualni);
    // The dialog opens only when at least one file got a row.
    if (ListBox1->count() > 0) exec();
    // Cleared on every exit, so no headers are kept between openings.
    model_->NastavSoubor(-1);
    soubory_.clear();
    ListBox1->clear();
}

void Tfrm_editor::NactiHlavicku(int i)
{
    const std::string jmeno = ListBox1->item(i)->text().toStdString();
    // Replaces the slot with a fresh read from disk, which discards any edits of that file.
    soubory_[i] = NactiHlavickuEditoru((std::filesystem::path(adresar_) / jmeno).string());
    OznacJenProCteni(i);
}

void Tfrm_editor::OznacJenProCteni(int i)
{
    QListWidgetItem* polozka = ListBox1->item(i);
    const bool jenProCteni = !soubory_[i].Zapisovatelny();
    // Read-only files are greyed, with their reason as tooltip; writable ones get the normal text
    // colour and no tooltip.
    polozka->setForeground(jenProCteni ? palette().brush(QPalette::Disabled, QPalette::Text)
                                       : palette().brush(QPalette::Active, QPalette::Text));
    polozka->setToolTip(jenProCteni ? QString::fromStdString(TextDuvodu(soubory_[i], JazykJadra(IndexJazyka))) : QString());
}

void Tfrm_editor::ZobrazHlavicku(int i)
{
    model_->NastavSoubor(i);
    // The banner above the grid repeats the reason for a read-only file and is hidden otherwise.
    const bool jenProCteni = i >= 0 && !soubory_[i].Zapisovatelny();
    lbl_jenProCteni->setVisible(jenProCteni);
    if (jenProCteni)
        lbl_jenProCteni->setText(QString::fromStdString(TextDuvodu(soubory_[i], JazykJadra(IndexJazyka))));
}

void Tfrm_editor::ListBox1Click() { ZobrazHlavicku(ListBox1->currentRow()); }

bool Tfrm_editor::MaZmeny() const
{
    return std::any_of(soubory_.begin(), soubory_.end(), [](const TSouborEditoru& s) { return s.MaZmeny(); });
}

std::vector<int> Tfrm_editor::VybraneZapisovatelne() const
{
    // The selected rows whose files can be written, in list order; read-only selections are
    // silently left out.
    std::vector<int> vybrane;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected() && soubory_[i].Zapisovatelny()) vybrane.push_back(i);
    return vybrane;
}

bool Tfrm_editor::eventFilter(QObject* objekt, QEvent* udalost)
{
    // An open cell editor has the focus and takes its own Delete keys.
    if (objekt == vlParametryEditor && udalost->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(udalost)->key() == Qt::Key_Delete) {
        // The current cell's row; PrepniSmazani rejects -1 and protected or read-only cards, and
        // the key is consumed either way.
        model_->PrepniSmazani(vlParametryEditor->currentIndex().row());
        return true;
    }
    return QDialog::eventFilter(objekt, udalost);
}

void Tfrm_editor::tl_pridatClick()
{
    // With several files selected, a menu offers the current file or the selection; otherwise the
    // card goes straight to the current file.
    if (ListBox1->selectedItems().size() > 1) menu_pridat->exec(tl_pridat->mapToGlobal(tl_pridat->rect().bottomLeft()));
    else mi_pridat_Click(kPridatAktualni);
}

void Tfrm_editor::mi_pridat_Click(int tag)
{
    // Empty fields with an editable keyword.
    frm_editace->Priprav({}, {}, false, 96);
    PotvrdEditaci(tag);
}

void Tfrm_editor::tl_upravaClick()
{
    // A batch edit needs at least two selected files; with fewer, a warning is shown.
    if (ListBox1->selectedItems().size() < 2) {
        ZobrazDialog(Text(95), Text(49), TypDialogu::Varovani, this);
        return;
    }
    const QModelIndex bunka = vlParametryEditor->currentIndex();
    if (!bunka.isValid()) return; // no card chosen since the grid was filled
    // The current card's keyword and value prefill the dialog, with the keyword locked.
    frm_editace->Priprav(model_->index(bunka.row(), 0).data().toString(), model_->index(bunka.row(), 1).data().toString(),
                         true, 97);
    PotvrdEditaci(kHromadnaUprava);
}

void Tfrm_editor::PotvrdEditaci(int rezimPridani)
{
    if (frm_editace->exec() != QDialog::Accepted) return;
    const std::string klic = frm_editace->e_vlastnost->text().toStdString();
    const std::string hodnota = frm_editace->e_hodnota->text().toStdString();
    // A keyword or value that is blank after trimming cancels silently; when both are present, the
    // untrimmed text is what is stored.
    if (frm_editace->e_vlastnost->text().trimmed().isEmpty() || frm_editace->e_hodnota->text().trimmed().isEmpty()) return;
    std::vector<int> cile;
    if (rezimPridani == kPridatAktualni) {
        const int i = ListBox1->currentRow();
        // The current file is a target only if it can be written.
        if (i >= 0 && soubory_[i].Zapisovatelny()) cile.push_back(i);
    } else {
        cile = VybraneZapisovatelne();
    }
    for (int i : cile) {
        // The batch edit sets the keyword's value in each target through NastavHodnotu; the add
        // modes append a new card through PridejRadek.
        if (rezimPridani == kHromadnaUprava) NastavHodnotu(soubory_[i], klic, hodnota);
        else PridejRadek(soubory_[i], klic, hodnota);
    }
    // The grid is reset, because the shown file's rows may have changed.
    model_->Obnov();
}

void Tfrm_editor::tl_obnovit_puvodniClick()
{
    // The selection entry is enabled only when more than one file is selected.
    mi_obnov_vybrane->setEnabled(ListBox1->selectedItems().size() > 1);
    menu_obnovit->exec(tl_obnovit_puvodni->mapToGlobal(tl_obnovit_puvodni->rect().bottomLeft()));
}

void Tfrm_editor::mi_obnov_Click(int tag)
{
    for (int i = 0; i < ListBox1->count(); ++i) {
        const bool obnovit = tag == kObnovitVse || (tag == kObnovitVybrane && ListBox1->item(i)->isSelected()) ||
                             (tag == kObnovitAktualni && i == ListBox1->currentRow());
        // Reloading discards the edits of every file it reads again.
        if (obnovit) NactiHlavicku(i);
    }
    ZobrazHlavicku(ListBox1->currentRow());
}

void Tfrm_editor::tl_ulozClick() { UlozHlavicky(); }

bool Tfrm_editor::UlozHlavicky()
{
    // Refuses to start while a save runs and does nothing when no file has changes; both cases
    // return false.
    if (ukladani_ || !MaZmeny()) return false;
    if (frm_nastaveni_ukladani->ZobrazMoznostiUkladani(QString::fromStdString(adresar_)) != QDialog::Accepted) return false;

    // A save is work: the strip repaints, user input waits until it ends.
    ukladani_ = true;
    // The strip's maximum is the number of files with changes.
    const auto celkem = std::count_if(soubory_.begin(), soubory_.end(), [](const TSouborEditoru& s) { return s.MaZmeny(); });
    Ukazatel->Minimum = 0;
    Ukazatel->Maximum = static_cast<std::int32_t>(celkem);
    Ukazatel->NastavPozici(0);
    pnl_ukazatel->show();
    Ukazatel->Zobraz();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VysledekUlozeni vysledek;
    // The callback moves the strip and calls ZpracujZpravy after each step; with spustPraci_ set
    // the save is run through it, otherwise directly here.
    const auto uloz = [&] {
        vysledek = kveldor::UlozHlavicky(soubory_, frm_nastaveni_ukladani->Volby(), JazykJadra(IndexJazyka),
                                         [this](std::size_t hotovo, std::size_t) {
                                             Ukazatel->NastavPozici(static_cast<int>(hotovo));
                                             Ukazatel->ZpracujZpravy();
                                         });
    };
    if (spustPraci_) spustPraci_(uloz);
    else uloz();
    QApplication::restoreOverrideCursor();
    pnl_ukazatel->hide();
    // Cleared only after the save returns, so reject and a second save stay blocked until then.
    ukladani_ = false;

    // Written files show what is now stored; the others keep their edits.
    QStringList zapsane;
    // Result entries are matched to files by index; only entries in state Zapsan are reloaded, so
    // refused or failed files keep their edits.
    for (std::size_t i = 0; i < vysledek.Soubory.size(); ++i) {
        if (vysledek.Soubory[i].Stav != StavUlozeni::Zapsan) continue;
        zapsane << QString::fromStdString(vysledek.Soubory[i].Cil);
        NactiHlavicku(int(i));
    }
    ZobrazHlavicku(ListBox1->currentRow());
    // zapsano carries the target paths of the written files and is emitted only when at least one
    // was written.
    if (!zapsane.isEmpty()) emit zapsano(zapsane);
    const std::string zprava = vysledek.Zprava(JazykJadra(IndexJazyka));
    if (!zprava.empty()) ZobrazDialog(QString::fromStdString(zprava), Text(76), TypDialogu::Varovani, this);
    // True only when the result reports every file written; reject relies on this to decide
    // whether to close.
    return vysledek.VseZapsano();
}

void Tfrm_editor::reject()
{
    // Closing is ignored while a save runs.
    if (ukladani_) return;
    if (MaZmeny()) {
        // Yes closes only if the save wrote everything, No closes and drops the edits, and any
        // other answer keeps the dialog open.
        switch (ZobrazDialog(Text(93), Text(94), TypDialogu::Otazka, this)) {
        case VysledekDialogu::Ano:
            if (!UlozHlavicky()) return;
            break;
        case VysledekDialogu::Ne: break;
        default: return;
        }
    }
    QDialog::reject();
}

} // namespace kveldor::ui
