/*
 * Edits an ordered list of keywords in a modal dialog and writes it to a file. Priprav loads the
 * stored order into the left list and offers the given keywords on the right. The buttons and
 * TSeznamRazeni's drag signal then add, remove or swap lines, and each of them sets ZmenyRazeni.
 * Every close passes through reject, where FormCloseQuery saves when the save button was used,
 * asks about unsaved changes, or refuses to close. UlozSeznam writes the lines and refreshes
 * poradiKlicu_ and ulozeno_, and ZobrazRazeni returns ulozeno_ after exec.
 */
#include "OknoRazeni.h"

#include "Dialog.h"
#include "Nastaveni.h"
#include "Popisky.h"
#include "jazyk.h"

#include "formats/PoradiKlicu.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kveldor::ui {

void TSeznamRazeni::mousePressEvent(QMouseEvent* udalost)
{
    // The base handler runs first, so a press selects the line under the cursor before drag
    // tracking begins.
    QListWidget::mousePressEvent(udalost);
    stisknuto_ = udalost->button() == Qt::LeftButton;
    // Kept as the start point for measuring the drag distance.
    zacatek_ = udalost->position().toPoint();
}

void TSeznamRazeni::mouseMoveEvent(QMouseEvent* udalost)
{
    // Tracking happens only after a left-button press; every other move gets the list's normal
    // behaviour.
    if (!stisknuto_ || !(udalost->buttons() & Qt::LeftButton)) {
        QListWidget::mouseMoveEvent(udalost);
        return;
    }
    // While the button is held the selection stays on the dragged line.
    if (!tazeni_ && (udalost->position().toPoint() - zacatek_).manhattanLength() >= QApplication::startDragDistance()) {
        tazeni_ = true;
        // One override cursor is pushed per drag, and UkonciTazeni pops it, so the two must stay
        // paired.
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
    }
}

void TSeznamRazeni::mouseReleaseEvent(QMouseEvent* udalost)
{
    stisknuto_ = false;
    if (!tazeni_) {
        QListWidget::mouseReleaseEvent(udalost);
        return;
    }
    UkonciTazeni();
    // indexAt returns an invalid index outside every line, whose row is -1.
    emit pretazeno(indexAt(udalost->position().toPoint()).row());
}

void TSeznamRazeni::UkonciTazeni()
{
    tazeni_ = false;
    QApplication::restoreOverrideCursor();
}

Tfrm_razeni::Tfrm_razeni(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    lbSeznamRazeni = new TSeznamRazeni(this);
    lbDostupne = new QListWidget(this);

    // Builds an expanding tool button whose icon is the named PNG from the ":/ikony/" resources.
    auto tlacitko = [this](const char* obrazek) {
        auto* t = new QToolButton(this);
        t->setIcon(QIcon(QStringLiteral(":/ikony/%1.png").arg(QLatin1String(obrazek))));
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return t;
    };
    tl_pridat = tlacitko("PRIDAT");
    tl_vlastni = tlacitko("VLASTNI");
    tl_odebrat = tlacitko("ODEBRAT");
    tl_nahoru = tlacitko("SIPKA_NAHORU");
    tl_dolu = tlacitko("SIPKA_DOLU");
    tl_ulozit = tlacitko("ULOZIT");
    tl_zavrit = new QPushButton(this);

    auto* tlacitka = new QVBoxLayout;
    for (QWidget* t : std::initializer_list<QWidget*>{tl_pridat, tl_vlastni, tl_odebrat, tl_nahoru, tl_dolu})
        tlacitka->addWidget(t);
    tlacitka->addStretch(1);
    tlacitka->addWidget(tl_ulozit);
    tlacitka->addWidget(tl_zavrit);

    auto* mrizka = new QGridLayout(this);
    mrizka->addWidget(Label1, 0, 0);
    mrizka->addWidget(Label2, 0, 2);
    mrizka->addWidget(lbSeznamRazeni, 1, 0);
    mrizka->addLayout(tlacitka, 1, 1);
    mrizka->addWidget(lbDostupne, 1, 2);
    mrizka->setColumnStretch(0, 1);
    mrizka->setColumnStretch(2, 1);
    setFixedSize(459, 345);

    connect(tl_pridat, &QToolButton::clicked, this, &Tfrm_razeni::tl_pridatClick);
    // A double click on an available keyword adds it just as the Add button does.
    connect(lbDostupne, &QListWidget::itemDoubleClicked, this, &Tfrm_razeni::tl_pridatClick);
    connect(tl_vlastni, &QToolButton::clicked, this, &Tfrm_razeni::tl_vlastniClick);
    connect(tl_odebrat, &QToolButton::clicked, this, &Tfrm_razeni::tl_odebratClick);
    connect(tl_nahoru, &QToolButton::clicked, this, &Tfrm_razeni::tl_nahoruClick);
    connect(tl_dolu, &QToolButton::clicked, this, &Tfrm_razeni::tl_doluClick);
    connect(tl_ulozit, &QToolButton::clicked, this, &Tfrm_razeni::tl_ulozitClick);
    connect(tl_zavrit, &QPushButton::clicked, this, &Tfrm_razeni::tl_zavritClick);
    connect(lbSeznamRazeni, &TSeznamRazeni::pretazeno, this, &Tfrm_razeni::lbSeznamRazeniDragDrop);

    PrelozPopisky();
    connect(&OznameniJazyka(), &TOznameniJazyka::zmenen, this, &Tfrm_razeni::PrelozPopisky);
}

Tfrm_razeni::~Tfrm_razeni() = default;

void Tfrm_razeni::PrelozPopisky()
{
    PouzijPopisky({{this, kTextUpravitRazeni},
                   {Label1, kTextPrednostniRazeni},
                   {Label2, kTextDostupnePolozky},
                   {tl_pridat, kTextPridat},
                   {tl_vlastni, kTextVlastni},
                   {tl_odebrat, kTextOdebrat},
                   {tl_nahoru, kTextNahoru},
                   {tl_dolu, kTextDolu},
                   {tl_ulozit, kTextUlozit},
                   {tl_zavrit, kTextZavrit}});
}

void Tfrm_razeni::Priprav(const std::vector<std::string>& klice, const std::filesystem::path& cesta)
{
    ZmenyRazeni = false;
    UlozitRazeni = false;
    ulozeno_ = false;
    cesta_ = cesta;
    // Edits left unsaved at an earlier opening are gone.
    poradiKlicu_ = NactiPoradiKlicu(NactiSeznamRazeni(cesta));
    lbSeznamRazeni->clear();
    for (const std::string& klic : poradiKlicu_) lbSeznamRazeni->addItem(QString::fromStdString(klic));
    // Selects the first line so that Up, Down and Remove have a target at once.
    if (lbSeznamRazeni->count() > 0) lbSeznamRazeni->setCurrentRow(0);
    lbDostupne->clear();
    for (const std::string& klic : klice)
        if (!klic.empty()) lbDostupne->addItem(QString::fromStdString(klic));
    if (lbDostupne->count() > 0) lbDostupne->setCurrentRow(0);
}

bool Tfrm_razeni::ZobrazRazeni(const std::vector<std::string>& klice, const std::filesystem::path& cesta)
{
    Priprav(klice, cesta);
    exec();
    // The exec result is ignored. ulozeno_ is true once any save has succeeded during this
    // opening, whether through the save button or a Yes to the question.
    return ulozeno_;
}

int Tfrm_razeni::Vybrany() const
{
    const QList<QListWidgetItem*> vybrane = lbSeznamRazeni->selectedItems();
    // Row of the first selected item, or -1 when nothing is selected.
    return vybrane.isEmpty() ? -1 : lbSeznamRazeni->row(vybrane.front());
}

void Tfrm_razeni::Vyber(int radek)
{
    // ClearAndSelect keeps exactly one line selected.
    lbSeznamRazeni->setCurrentRow(radek, QItemSelectionModel::ClearAndSelect);
}

// Only the texts change places, the items themselves stay; both rows must exist.
void Tfrm_razeni::Vymen(int i, int j)
{
    QListWidgetItem* a = lbSeznamRazeni->item(i);
    QListWidgetItem* b = lbSeznamRazeni->item(j);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
}

std::vector<std::string> Tfrm_razeni::Radky() const
{
    std::vector<std::string> radky;
    for (int i = 0; i < lbSeznamRazeni->count(); ++i) radky.push_back(lbSeznamRazeni->item(i)->text().toStdString());
    return radky;
}

void Tfrm_razeni::tl_pridatClick()
{
    const QList<QListWidgetItem*> vybrane = lbDostupne->selectedItems();
    if (vybrane.isEmpty()) return;
    const QString klic = vybrane.front()->text();
    // An exact, case-sensitive match already on the left means nothing is added.
    if (!lbSeznamRazeni->findItems(klic, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) return;
    lbSeznamRazeni->addItem(klic);
    ZmenyRazeni = true;
}

void Tfrm_razeni::tl_vlastniClick()
{
    bool potvrzeno = false;
    const QString odpoved =
        QInputDialog::getText(this, Text(kTextVlastniPolozka), Text(kTextNazev), QLineEdit::Normal, QString(), &potvrzeno).trimmed();
    // A cancelled or blank answer adds nothing.
    if (!potvrzeno || odpoved.isEmpty()) return;
    lbSeznamRazeni->addItem(odpoved);
    ZmenyRazeni = true;
}

void Tfrm_razeni::tl_odebratClick()
{
    const int i = Vybrany();
    if (i < 0) return;
    delete lbSeznamRazeni->takeItem(i);
    ZmenyRazeni = true;
    // Selection moves to the line above: removing row 3 selects row 2, removing row 0 selects the
    // new row 0, and an emptied list has no current row.
    if (i > 0) Vyber(i - 1);
    else if (lbSeznamRazeni->count() > 0) Vyber(0);
    else lbSeznamRazeni->setCurrentRow(-1);
}

void Tfrm_razeni::tl_nahoruClick()
{
    const int i = Vybrany();
    // i <= 0 covers both "no selection" (-1) and the top line.
    if (i <= 0) return;
    Vymen(i, i - 1);
    Vyber(i - 1);
    ZmenyRazeni = true;
}

void Tfrm_razeni::tl_doluClick()
{
    // Like Up, Down moves only a selected line.
    const int i = Vybrany();
    // A missing selection or the last line has nothing to move down.
    if (i < 0 || i >= lbSeznamRazeni->count() - 1) return;
    Vymen(i, i + 1);
    Vyber(i + 1);
    ZmenyRazeni = true;
}

void Tfrm_razeni::lbSeznamRazeniDragDrop(int cil)
{
    const int i = Vybrany();
    // A drop outside the lines, with nothing selected, or on the dragged line itself does nothing;
    // dragging row 0 onto row 3 swaps only those two.
    if (cil < 0 || i < 0 || cil == i) return;
    Vymen(i, cil);
    Vyber(cil);
    ZmenyRazeni = true;
}

void Tfrm_razeni::tl_ulozitClick()
{
    // The flag tells FormCloseQuery to save rather than ask.
    UlozitRazeni = true;
    reject();
}

void Tfrm_razeni::tl_zavritClick() { reject(); }

void Tfrm_razeni::reject()
{
    if (FormCloseQuery()) QDialog::reject();
}

bool Tfrm_razeni::FormCloseQuery()
{
    if (UlozitRazeni) {
        UlozitRazeni = false; // a failed save leaves the dialog as it was before the click
        return UlozSeznam();
    }
    // An unchanged list closes without any question.
    if (!ZmenyRazeni) return true;
    switch (ZobrazDialog(Text(kTextChceteUlozitZmeny), Text(kTextUlozitPolozku), TypDialogu::Otazka, this)) {
    case VysledekDialogu::Ano: return UlozSeznam();
    case VysledekDialogu::Ne: return true;
    // Any other answer, such as cancelling the question, keeps the dialog open.
    default: return false;
    }
}

bool Tfrm_razeni::UlozSeznam()
{
    const std::string text = UlozenyTextPoradi(Radky());
    if (!UlozSeznamRazeni(cesta_, text)) {
        ZobrazDialog(Text(kTextNelzeZapsatDoSouboru), Text(kTextChyba), TypDialogu::Varovani, this);
        return false;
    }
    // What the file now holds, as the next reading will see it.
    poradiKlicu_ = NactiPoradiKlicu(text);
    ZmenyRazeni = false;
    // ulozeno_ stays true for the rest of this opening, even if later edits are discarded.
    ulozeno_ = true;
    return true;
}

} // namespace kveldor::ui
