/*
 * Runs the dialog that edits the user's four scheme colours. It works on a copy, barvy_, which
 * Priprav takes from TBarevneSchema. Each change from a colour chooser goes through NastavBarvu to
 * ZmenaBarvy, which refreshes the swatches and recolours the preview's sample controls with
 * ObarviOvladac. UpravVlastniSchema reloads the copy, runs the dialog and writes the colours back
 * only when OK closes it, so cancelling leaves the scheme as it was.
 */
#include "OknoBarevnaSchemata.h"

#include "BarevneSchema.h"
#include "Popisky.h"
#include "jazyk.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kveldor::ui {

namespace {

const QString kUkazka = QStringLiteral("Abcdefg");

QIcon Vzorek(const QColor& barva)
{
    QPixmap obrazek(16, 16);
    obrazek.fill(barva);
    QPainter malir(&obrazek);
    malir.setPen(Qt::black);
    // With the default one-pixel pen, drawRect(0, 0, 15, 15) outlines the outermost pixels of the
    // 16×16 swatch.
    malir.drawRect(0, 0, 15, 15);
    return QIcon(obrazek);
}

} // namespace

Tfrm_barevna_schemata::Tfrm_barevna_schemata(TBarevneSchema& schema, QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      schema_(schema), barvy_(schema.VlastniBarvy())
{
    setModal(true);
    auto* sloupec = new QVBoxLayout(this);

    auto* barvy = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        Popisky[i] = new QLabel(this);
        ColorButton[i] = new QToolButton(this);
        ColorButton[i]->setObjectName(QStringLiteral("ColorButton%1").arg(i + 1));
        ColorButton[i]->setIconSize(QSize(16, 16));
        ColorButton[i]->setMinimumWidth(90);
        barvy->addWidget(Popisky[i], 0, i);
        barvy->addWidget(ColorButton[i], 1, i);
        // i is captured by value, so each button opens the chooser for its own colour.
        connect(ColorButton[i], &QToolButton::clicked, this, [this, i] { VyberBarvu(i); });
    }
    sloupec->addLayout(barvy);

    auto* tlacitka = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setDefault(true);
    Button3 = new QPushButton(this);
    tlacitka->addStretch(1);
    tlacitka->addWidget(Button2);
    tlacitka->addWidget(Button3);
    sloupec->addLayout(tlacitka);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

    GroupBox1 = new QGroupBox(this);
    auto* ramec = new QVBoxLayout(GroupBox1);
    Panel1 = new QWidget(GroupBox1);
    // Without auto-fill, the panel's palette background would not be painted in the preview.
    Panel1->setAutoFillBackground(true);
    ramec->addWidget(Panel1);
    auto* ukazky = new QGridLayout(Panel1);
    Button1 = new QPushButton(kUkazka, Panel1);
    Label1 = new QLabel(kUkazka, Panel1);
    Edit1 = new QLineEdit(kUkazka, Panel1);
    CheckBox1 = new QCheckBox(kUkazka, Panel1);
    CheckBox1->setChecked(true);
    RadioButton1 = new QRadioButton(kUkazka, Panel1);
    RadioButton1->setChecked(true);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel1);
    ListBox1 = new QListWidget(Panel1);
    for (const QChar znak : kUkazka) ListBox1->addItem(QString(znak));
    ValueListEditor1 = new QTableWidget(7, 2, Panel1);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    // The seven rows match the seven letters of kUkazka, which kUkazka[i] indexes; each row holds
    // one letter and the whole word.
    for (int i = 0; i < 7; ++i) {
        ValueListEditor1->setItem(i, 0, new QTableWidgetItem(QString(kUkazka[i])));
        ValueListEditor1->setItem(i, 1, new QTableWidgetItem(kUkazka));
    }
    ukazky->addWidget(Button1, 0, 0);
    ukazky->addWidget(Label1, 0, 1);
    ukazky->addWidget(Edit1, 1, 0);
    ukazky->addWidget(CheckBox1, 1, 1);
    ukazky->addWidget(RadioButton1, 2, 1);
    ukazky->addWidget(ScrollBar1, 2, 0);
    ukazky->addWidget(ListBox1, 3, 0);
    ukazky->addWidget(ValueListEditor1, 3, 1);
    // A stretch factor of 1 gives the preview all the extra height when the window grows.
    sloupec->addWidget(GroupBox1, 1);

    resize(460, 420);
    PrelozPopisky();
    connect(&OznameniJazyka(), &TOznameniJazyka::zmenen, this, &Tfrm_barevna_schemata::PrelozPopisky);
    Priprav();
}

void Tfrm_barevna_schemata::PrelozPopisky()
{
    PouzijPopisky({{this, kTextUpravitVlastniSchema},
                   {GroupBox1, kTextNahledSchematu},
                   {Popisky[0], kTextPozadi},
                   {Popisky[1], kTextTlacitka},
                   {Popisky[2], kTextVstupniPole},
                   {Popisky[3], kTextPismo},
                   {Button3, kTextZrusit}});
    // The header labels are set on the table itself, because they are not the text of a widget.
    ValueListEditor1->setHorizontalHeaderLabels({Text(kTextVlastnost), Text(kTextHodnota)});
}

void Tfrm_barevna_schemata::Priprav()
{
    // Reloaded on every call, so colours picked in a cancelled run do not carry over.
    barvy_ = schema_.VlastniBarvy();
    ZmenaBarvy();
}

bool Tfrm_barevna_schemata::UpravVlastniSchema()
{
    Priprav();
    // Centres the dialog on the parent's top-level window before showing it.
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    if (exec() != QDialog::Accepted) return false;
    // Reached only through OK; the scheme gets the new colours here but does not apply them.
    schema_.NastavVlastniBarvy(barvy_);
    return true;
}

void Tfrm_barevna_schemata::NastavBarvu(int index, const QColor& barva)
{
    // at() throws for an index outside 0..3 instead of writing past the end of the array.
    barvy_.at(std::size_t(index)) = barva;
    ZmenaBarvy();
}

void Tfrm_barevna_schemata::ZmenaBarvy()
{
    for (std::size_t i = 0; i < 4; ++i) ColorButton[i]->setIcon(Vzorek(barvy_[i]));
    NahledSchematu(barvy_[0], barvy_[1], barvy_[2], barvy_[3]);
}

void Tfrm_barevna_schemata::NahledSchematu(const QColor& c1, const QColor& c2, const QColor& c3, const QColor& c4)
{
    const TBarvySchematu barvy{c1, c2, c3, c4};
    for (QWidget* ovladac : std::initializer_list<QWidget*>{Panel1, Button1, Label1, Edit1, CheckBox1, RadioButton1,
                                                             ScrollBar1, ListBox1, ValueListEditor1,
                                                             ValueListEditor1->horizontalHeader()})
        TBarevneSchema::ObarviOvladac(ovladac, barvy);
}

void Tfrm_barevna_schemata::VyberBarvu(int index)
{
    QColorDialog volba(barvy_.at(std::size_t(index)), this);
    schema_.Chran(&volba); // the chooser keeps the start-up colours
    // A cancelled chooser changes nothing.
    if (volba.exec() == QDialog::Accepted) NastavBarvu(index, volba.selectedColor());
}

} // namespace kveldor::ui
