/*
 * Runs the main window's file list. It owns the open and refresh buttons, the three sort choices
 * with a direction button, and a QListWidget whose row i always matches soubory_[i]. Precti reads
 * a folder into soubory_, Serad sorts it and rewrites the rows, and each change of the current row
 * goes to Klik. Klik tells the window which file to load or, while the work guard reports work,
 * postpones the choice. zobrazeny_ is the row whose file the window shows, or -1; several methods
 * reset it so that Klik loads the current row again. Most row rewrites block the list's signals,
 * so loading happens only through Klik.
 */
#include "RizeniSeznamu.h"

#include "StrazPrace.h"

#include "formats/pripony.h"
#include "formats/runlog.h"
#include "support/BarevneSchema.h"
#include "support/Nastaveni.h"
#include "support/Popisky.h"
#include "support/jazyk.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace kveldor {

namespace fs = std::filesystem;

namespace {

std::string SlozkaSOddelovacem(const std::string& slozka)
{
    // An empty path stays empty, and a path already ending in the separator is kept as it is, so
    // the separator is never doubled. On POSIX, "/data/noc" becomes "/data/noc/".
    if (slozka.empty() || slozka.back() == fs::path::preferred_separator) return slozka;
    return slozka + char(fs::path::preferred_separator);
}

// The open dialog's groups "FITS|*.FIT;*.FITS|..." as Qt name filters. The
// patterns come in both letter cases, because the folder listing ignores
// the case of an extension.
QStringList FiltrDialogu()
{
    // The filter text alternates a description and its pattern list separated by '|': even indexes
    // are descriptions and odd indexes their patterns.
    const QStringList casti =
        QString::fromStdString(FiltrOtevreni(ui::JazykJadra(ui::IndexJazyka))).split(QLatin1Char('|'));
    QStringList filtry;
    // The condition i + 1 < size drops a trailing description with no patterns after it.
    for (qsizetype i = 0; i + 1 < casti.size(); i += 2) {
        QStringList vzory;
        // Each pattern is listed twice. For example, "FITS|*.fit;*.fits" becomes "FITS (*.fit
        // *.FIT *.fits *.FITS)".
        for (const QString& vzor : casti[i + 1].split(QLatin1Char(';'))) vzory << vzor.toLower() << vzor.toUpper();
        filtry << casti[i] + QStringLiteral(" (") + vzory.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filtry;
}

QHBoxLayout* Radek(QVBoxLayout& sloupec)
{
    auto* radek = new QHBoxLayout;
    // Zero margins keep the nested row flush with the rest of the column.
    radek->setContentsMargins(0, 0, 0, 0);
    sloupec.addLayout(radek);
    return radek;
}

} // namespace

TRizeniSeznamu::TRizeniSeznamu(TOknoSeznamu& okno, TStrazPrace& straz, QWidget& rodic)
    : QObject(&rodic), okno_(okno), straz_(straz), rodic_(rodic)
{
}

void TRizeniSeznamu::VytvorRadekOtevreni(QVBoxLayout& sloupec, QWidget* rodic)
{
    QHBoxLayout* radek = Radek(sloupec);
    tl_Otevri = new QPushButton(rodic);
    tl_znovu_nacti = new QToolButton(rodic);
    tl_Otevri->setObjectName(QStringLiteral("tl_Otevri"));
    tl_znovu_nacti->setObjectName(QStringLiteral("tl_znovu_nacti"));
    radek->addWidget(tl_Otevri, 1);
    radek->addWidget(tl_znovu_nacti);
    connect(tl_Otevri, &QPushButton::clicked, this, [this] { Otevri(); });
    connect(tl_znovu_nacti, &QToolButton::clicked, this, [this] { Obnov(); });
}

void TRizeniSeznamu::VytvorSeznam(QVBoxLayout& sloupec, QWidget* rodic)
{
    QHBoxLayout* radek = Radek(sloupec);
    rbNazev = new QRadioButton(rodic);
    rbCas = new QRadioButton(rodic);
    // The date choice keeps this fixed label; NastavPopisky does not relabel it.
    rbDatum = new QRadioButton(QStringLiteral("DATE-OBS"), rodic);
    rbDatum->setObjectName(QStringLiteral("rbDatum"));
    // Sorting by name is the default until PouzijNastaveni runs.
    rbNazev->setChecked(true);
    auto* razeni = new QButtonGroup(rodic);
    tl_Razeni = new QToolButton(rodic);
    tl_Razeni->setObjectName(QStringLiteral("tl_Razeni"));
    radek->setSpacing(2); // three choices and the button within the column's default width
    for (QRadioButton* volba : {rbNazev, rbCas, rbDatum}) {
        razeni->addButton(volba);
        radek->addWidget(volba);
        // Connected to clicked, which a user click emits but setChecked does not, so loading
        // settings never re-sorts.
        connect(volba, &QRadioButton::clicked, this, [this] { ZmenitRazeni(); });
    }
    radek->addStretch(1);
    radek->addWidget(tl_Razeni);
    // Flips the direction, shows the matching arrow, and re-sorts with the current choice.
    connect(tl_Razeni, &QToolButton::clicked, this, [this] {
        vzestupne_ = !vzestupne_;
        NastavIkonuRazeni();
        ZmenitRazeni();
    });

    SeznamSouboru_ = new QListWidget(rodic);
    // Extended selection lets several rows be selected for Vybrane and Odeber.
    SeznamSouboru_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sloupec.addWidget(SeznamSouboru_, 1);
    // Every change of the current row, by mouse or keys, goes to Klik. Code that must not load a
    // file blocks this signal.
    connect(SeznamSouboru_, &QListWidget::currentRowChanged, this, [this] { Klik(); });
}

void TRizeniSeznamu::NastavPopisky()
{
    ui::PouzijPopisky({
        {tl_Otevri, ui::kTextOtevritAdresar},
        {rbNazev, ui::kTextPodleNazvu},
        {rbCas, ui::kTextPodleCasu},
        {tl_znovu_nacti, ui::kTextZnovuNacistAdresar, "", true},
    });
}

void TRizeniSeznamu::NastavIkony()
{
    tl_znovu_nacti->setIcon(QIcon(QStringLiteral(":/ikony/ZNOVUNACIST.png")));
    NastavIkonuRazeni();
}

void TRizeniSeznamu::NastavIkonuRazeni()
{
    // Ascending order shows the down arrow and descending order the up arrow.
    tl_Razeni->setIcon(QIcon(vzestupne_ ? QStringLiteral(":/ikony/SIPKA_DOLU.png")
                                        : QStringLiteral(":/ikony/SIPKA_NAHORU.png")));
}

void TRizeniSeznamu::PouzijNastaveni(const ui::TNastaveni& n)
{
    // Two flags encode three choices. razenidatum takes precedence; otherwise razeni true means
    // name and false means time. For example, razeni false with razenidatum false selects time.
    rbNazev->setChecked(n.razeni && !n.razenidatum);
    rbCas->setChecked(!n.razeni && !n.razenidatum);
    rbDatum->setChecked(n.razenidatum);
    vzestupne_ = n.vzestupne;
}

void TRizeniSeznamu::UlozNastaveni(ui::TNastaveni& n) const
{
    // Saved as the same two flags: the time choice is stored as neither flag set. The folder is
    // stored with its trailing separator.
    n.razeni = rbNazev->isChecked();
    n.razenidatum = rbDatum->isChecked();
    n.vzestupne = vzestupne_;
    n.slozka = adresar_;
}

QString TRizeniSeznamu::Titulek() const
{
    // With no row shown, or an index past the end, the title is the program name followed by the
    // folder.
    if (zobrazeny_ < 0 || std::size_t(zobrazeny_) >= soubory_.size())
        return ui::Text(ui::kTextNazevProgramu) + QStringLiteral(" - ") + QString::fromStdString(adresar_);
    // adresar_ ends in a separator, so parent_path first drops it and filename then gives the
    // folder's own name: "/data/noc/" becomes "/data/noc" and then "noc".
    const std::string slozka = fs::path(adresar_).parent_path().filename().string();
    // The place is 1-based: zobrazeny_ 16 in a list of 40 reads "17 / 40".
    return QStringLiteral("%1 — %2 / %3 — %4")
        .arg(QString::fromStdString(soubory_[std::size_t(zobrazeny_)].Nazev))
        .arg(zobrazeny_ + 1)
        .arg(soubory_.size())
        .arg(QString::fromStdString(slozka));
}

void TRizeniSeznamu::Precti(const std::string& adresar)
{
    // No row counts as shown until Serad or Klik sets one. The list is cleared with its signals
    // blocked, so clearing emits no currentRowChanged.
    zobrazeny_ = -1;
    adresar_ = SlozkaSOddelovacem(adresar);
    {
        const QSignalBlocker blokace(SeznamSouboru_);
        SeznamSouboru_->clear();
    }
    soubory_ = PrectiAdresar(adresar_);
    // Odeber leaves this count unchanged, so after removals it can exceed soubory_.size(); it
    // stays the number of records made when the folder was read.
    pocetZaznamu_ = soubory_.size();
}

void TRizeniSeznamu::Vyprazdni()
{
    soubory_.clear();
    pocetZaznamu_ = 0;
}

void TRizeniSeznamu::Serad(const std::string& jmeno, bool zobrazit)
{
    // Nothing happens for an empty list or while the window is closing.
    if (soubory_.empty() || okno_.Konci()) return;
    ZapisDoLogu("Seřazení seznamu souborů");
    const Stopky stopky;
    // A single file needs no sorting, and the wait cursor is shown only while sorting runs.
    if (soubory_.size() >= 2) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Date order also takes the folder. The other two orders take only the records, with a
        // flag that chooses name (true) or time (false).
        if (rbDatum->isChecked())
            SeradPodleDataPozorovani(adresar_, soubory_, vzestupne_);
        else
            SeradSoubory(soubory_, rbNazev->isChecked(), vzestupne_);
        QApplication::restoreOverrideCursor();
    }
    QStringList nazvy;
    nazvy.reserve(qsizetype(soubory_.size()));
    int vyber = 0;
    bool nalezeno = false;
    for (std::size_t i = 0; i < soubory_.size(); ++i) {
        nazvy.append(QString::fromStdString(soubory_[i].Nazev));
        // The first match wins. An empty jmeno matches nothing, so row 0 is selected.
        if (!nalezeno && !jmeno.empty() && soubory_[i].Nazev == jmeno) {
            vyber = int(i);
            nalezeno = true;
        }
    }
    // With a name, zobrazeny_ becomes that file's new row, so the row set below already counts as
    // shown and a plain re-sort loads nothing; ZobrazZnovu clears it again when zobrazit asks for
    // a load. Without a name, zobrazeny_ keeps its value (-1 after Precti).
    if (!jmeno.empty()) zobrazeny_ = vyber;
    // PoradiZmeneno is called before the rows are rewritten and SeznamNaplnen after them, as the
    // window interface expects.
    okno_.PoradiZmeneno();
    {
        const QSignalBlocker blokace(SeznamSouboru_);
        SeznamSouboru_->clear();
        SeznamSouboru_->addItems(nazvy);
        // The row is set with signals blocked, so only the ZobrazZnovu call below can load it.
        SeznamSouboru_->setCurrentRow(vyber, QItemSelectionModel::ClearAndSelect);
    }
    if (zobrazit) ZobrazZnovu();
    okno_.SeznamNaplnen();
    ZapisDoLoguF("Seřazení trvalo %.3f ms", stopky.Ms());
}

void TRizeniSeznamu::Klik()
{
    const int i = SeznamSouboru_->currentRow();
    // Returns when there is no current row, when the row is already shown, or when the list is
    // empty.
    if (i < 0 || i == zobrazeny_ || soubory_.empty()) return;
    if (straz_.Bezi()) {
        // The selection keeps naming the file shown; the last request made
        // during the work is shown when it ends.
        const std::string jmeno = soubory_[std::size_t(i)].Nazev;
        {
            const QSignalBlocker blokace(SeznamSouboru_);
            // Puts the selection back on the shown row; with zobrazeny_ at -1 this clears the
            // current row.
            SeznamSouboru_->setCurrentRow(zobrazeny_, QItemSelectionModel::ClearAndSelect);
        }
        // The file's name is captured rather than its row, because the list may be re-sorted or
        // read again before the postponed call runs. VyberSoubor then finds the file by name, or
        // does nothing if it is gone.
        straz_.Odloz(QStringLiteral("navigace"), [this, jmeno] { VyberSoubor(jmeno); });
        return;
    }
    // zobrazeny_ is set before the window is called, so a Klik reached again during loading
    // returns early.
    zobrazeny_ = i;
    okno_.SouborVybran(soubory_[std::size_t(i)].Nazev);
}

const std::string& TRizeniSeznamu::Zobraz(std::int32_t radek)
{
    // No bounds check: the caller must pass a row inside soubory_. The list's current row stays
    // where it is.
    zobrazeny_ = radek;
    return soubory_[std::size_t(radek)].Nazev;
}

void TRizeniSeznamu::Posun(int radek)
{
    // If the row changes, setCurrentRow already reaches Klik through the signal. The explicit Klik
    // covers an unchanged row, which emits no signal; a second call on a shown row returns early.
    SeznamSouboru_->setCurrentRow(radek, QItemSelectionModel::ClearAndSelect);
    Klik();
}

void TRizeniSeznamu::ZobrazZnovu()
{
    // Clearing zobrazeny_ makes Klik reload the current row even though it is the one shown.
    zobrazeny_ = -1;
    Klik();
}

void TRizeniSeznamu::ZobrazZnovu(int radek)
{
    zobrazeny_ = -1;
    {
        const QSignalBlocker blokace(SeznamSouboru_);
        // Set with signals blocked, so only the explicit Klik below loads the row, and only once.
        SeznamSouboru_->setCurrentRow(radek, QItemSelectionModel::ClearAndSelect);
    }
    Klik();
}

void TRizeniSeznamu::VyberSoubor(const std::string& jmeno)
{
    const auto soubor =
        std::find_if(soubory_.begin(), soubory_.end(), [&](const TSoubor& s) { return s.Nazev == jmeno; });
    if (soubor != soubory_.end()) Posun(int(soubor - soubory_.begin()));
}

std::vector<int> TRizeniSeznamu::Vybrane() const
{
    std::vector<int> radky;
    // Rows are collected from last to first. For example, selected rows 2, 5 and 7 give {7, 5, 2}.
    for (int c = SeznamSouboru_->count() - 1; c >= 0; --c)
        if (SeznamSouboru_->item(c)->isSelected()) radky.push_back(c);
    return radky;
}

void TRizeniSeznamu::Odeber(const std::vector<int>& radky)
{
    std::vector<int> odzadu = radky;
    // Sorted in descending order whatever order the input has, so erasing a higher row never
    // shifts a lower row still to be erased.
    std::sort(odzadu.rbegin(), odzadu.rend());
    const QSignalBlocker blokace(SeznamSouboru_);
    for (const int c : odzadu) {
        soubory_.erase(soubory_.begin() + c);
        // takeItem only detaches the item from the widget, so it is deleted here.
        delete SeznamSouboru_->takeItem(c);
    }
}

void TRizeniSeznamu::Vyber(const std::vector<std::string>& nazvy)
{
    const QSignalBlocker blokace(SeznamSouboru_);
    // Relies on list row c matching soubory_[c].
    for (int c = 0; c < SeznamSouboru_->count(); ++c)
        if (std::find(nazvy.begin(), nazvy.end(), soubory_[std::size_t(c)].Nazev) != nazvy.end())
            SeznamSouboru_->item(c)->setSelected(true);
}

void TRizeniSeznamu::Obnov()
{
    const int i = SeznamSouboru_->currentRow();
    // With no current row an empty name is passed, and the window then shows the first file.
    const std::string jmeno = i >= 0 && std::size_t(i) < soubory_.size() ? soubory_[std::size_t(i)].Nazev : std::string();
    okno_.NactiAdresar(adresar_, jmeno);
}

void TRizeniSeznamu::Otevri()
{
    // A folder chooser: the folder is what is opened (an empty one too); its
    // images are shown greyed under the filter for orientation.
    QFileDialog dialog(&rodic_, ui::Text(ui::kTextVybratAdresar), QString::fromStdString(adresar_));
    // Chran is applied to the chooser before it is shown.
    ui::TBarevneSchema::Instance().Chran(&dialog); // the chooser keeps the start-up colours
    dialog.setObjectName(QStringLiteral("VyberSlozky"));
    // Directory mode returns a folder; the name filters only grey the images shown inside it.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ReadOnly);
    const QStringList filtry = FiltrDialogu();
    dialog.setNameFilters(filtry);
    // kIndexFiltruOtevreni is 1-based. value() returns an empty string instead of failing when the
    // index is out of range.
    dialog.selectNameFilter(filtry.value(kIndexFiltruOtevreni - 1));
    // Returns when the dialog is cancelled or returns no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // An empty name makes the window show the new folder's first file.
    okno_.NactiAdresar(dialog.selectedFiles().front().toStdString(), std::string());
}

void TRizeniSeznamu::ZmenitRazeni()
{
    if (soubory_.empty()) return;
    if (straz_.Bezi()) {
        // Postponed under the key "razeni"; when it runs it reads the current row of that later
        // moment.
        straz_.Odloz(QStringLiteral("razeni"), [this] { ZmenitRazeni(); });
        return;
    }
    const int i = SeznamSouboru_->currentRow();
    // The current file's name keeps it selected after the sort, and zobrazit false loads nothing.
    Serad(i >= 0 ? soubory_[std::size_t(i)].Nazev : std::string(), false);
}

} // namespace kveldor
