/*
 * Builds the modal single-card dialog: keyword and value fields in a grid above right-aligned
 * confirm and cancel buttons. Priprav is meant to be called before each exec to fill the fields
 * and choose the confirm caption. PrelozPopisky reapplies every caption, now and whenever the
 * language changes.
 */
#include "okno_editace.h"

#include "Popisky.h"
#include "jazyk.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kveldor::ui {

namespace {
// The keyword field takes at most 8 characters.
constexpr int kDelkaKlice = 8;
constexpr int kDelkaHodnoty = 70; // a value card's columns after "KEYWORD = "
} // namespace

Tfrm_editace::Tfrm_editace(QWidget* rodic) : QDialog(rodic)
{
    setModal(true);
    lbl_vlastnost = new QLabel(this);
    lbl_hodnota = new QLabel(this);
    e_vlastnost = new QLineEdit(this);
    e_vlastnost->setMaxLength(kDelkaKlice);
    e_hodnota = new QLineEdit(this);
    e_hodnota->setMaxLength(kDelkaHodnoty);
    // The minimum width is half the advance of 70 'M' characters in the field's own font.
    e_hodnota->setMinimumWidth(e_hodnota->fontMetrics().horizontalAdvance(QString(kDelkaHodnoty, QLatin1Char('M'))) / 2);
    lbl_vlastnost->setBuddy(e_vlastnost);
    lbl_hodnota->setBuddy(e_hodnota);
    tl_potvrzeni = new QPushButton(this);
    // The default button, so Enter in either field confirms.
    tl_potvrzeni->setDefault(true);
    tl_zrusit = new QPushButton(this);

    auto* mrizka = new QGridLayout(this);
    mrizka->addWidget(lbl_vlastnost, 0, 0);
    mrizka->addWidget(e_vlastnost, 1, 0);
    mrizka->addWidget(lbl_hodnota, 0, 1);
    mrizka->addWidget(e_hodnota, 1, 1);
    // Only the value column grows when the dialog is widened.
    mrizka->setColumnStretch(1, 1);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(tl_potvrzeni);
    tlacitka->addWidget(tl_zrusit);
    // The button row spans both columns in the third grid row.
    mrizka->addLayout(tlacitka, 2, 0, 1, 2);

    connect(tl_potvrzeni, &QPushButton::clicked, this, &QDialog::accept);
    connect(tl_zrusit, &QPushButton::clicked, this, &QDialog::reject);
    PrelozPopisky();
    // Captions also follow later language changes.
    connect(&OznameniJazyka(), &TOznameniJazyka::zmenen, this, &Tfrm_editace::PrelozPopisky);
}

void Tfrm_editace::PrelozPopisky()
{
    PouzijPopisky({{this, kTextEditace},
                   {lbl_vlastnost, kTextVlastnost},
                   {lbl_hodnota, kTextHodnota},
                   {tl_potvrzeni, popisekPotvrzeni_},
                   {tl_zrusit, kTextZrusit}});
}

void Tfrm_editace::Priprav(const QString& klic, const QString& hodnota, bool klicPevny, std::size_t popisekPotvrzeni)
{
    // Stored before PrelozPopisky, so the new caption shows now and survives a later language
    // change.
    popisekPotvrzeni_ = popisekPotvrzeni;
    PrelozPopisky();
    e_vlastnost->setText(klic);
    // A fixed keyword stays visible but cannot be edited.
    e_vlastnost->setEnabled(!klicPevny);
    e_hodnota->setText(hodnota);
    (klicPevny ? e_hodnota : e_vlastnost)->setFocus();
}

} // namespace kveldor::ui
