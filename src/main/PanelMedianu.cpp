/*
 * Builds the median panel as a grid and chooses what it shows from the file's statistics. Row 0
 * holds a button that spans the grid and emits spocitatMedian. Below it come a Min/Max/Median
 * header and three channel rows of value labels. Zobraz decides which rows are visible and sets
 * the panel's height; HodnotyMedianu writes the numbers. The captions follow each language change.
 */
#include "PanelMedianu.h"

#include "support/jazyk.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace kveldor {

namespace {


// Makes a named label, right-aligned by default for numbers.
QLabel* Popisek(QWidget* rodic, const char* jmeno, Qt::Alignment zarovnani = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* popisek = new QLabel(rodic);
    popisek->setObjectName(QString::fromLatin1(jmeno));
    popisek->setAlignment(zarovnani);
    return popisek;
}

} // namespace

TPanelMedianu::TPanelMedianu(double meritkoUI, QWidget* rodic) : QWidget(rodic), meritkoUI_(meritkoUI)
{
    setObjectName(QStringLiteral("pnl_median"));
    mrizka_ = new QGridLayout(this);
    mrizka_->setContentsMargins(0, 0, 0, 0);
    // The columns stand apart by the same gap whatever the widths of their values.
    mrizka_->setHorizontalSpacing(int(std::lround(30 * meritkoUI_)));
    mrizka_->setVerticalSpacing(0);

    tl_median = new QPushButton(this);
    tl_median->setObjectName(QStringLiteral("tl_median"));
    connect(tl_median, &QPushButton::clicked, this, &TPanelMedianu::spocitatMedian);
    // The button spans all four columns of row 0.
    mrizka_->addWidget(tl_median, 0, 0, 1, 4);

    lbl_Min = Popisek(this, "lbl_Min");
    lbl_Max = Popisek(this, "lbl_Max");
    lbl_Median = Popisek(this, "lbl_Median");
    mrizka_->addWidget(lbl_Min, 1, 1);
    mrizka_->addWidget(lbl_Max, 1, 2);
    mrizka_->addWidget(lbl_Median, 1, 3);
    const char* kanaly[3] = {"lbl_R", "lbl_G", "lbl_B"};
    const char* hodnoty[3][3] = {{"lbl_miR", "lbl_maR", "lbl_meR"},
                                 {"lbl_miG", "lbl_maG", "lbl_meG"},
                                 {"lbl_miB", "lbl_maB", "lbl_meB"}};
    for (int k = 0; k < 3; ++k) {
        lbl_Kanal[k] = Popisek(this, kanaly[k], Qt::AlignLeft | Qt::AlignVCenter);
        // Skipping the four-character "lbl_" prefix leaves "R", "G" or "B" as the shown text.
        lbl_Kanal[k]->setText(QString::fromLatin1(kanaly[k] + 4));
        mrizka_->addWidget(lbl_Kanal[k], 2 + k, 0);
        for (int s = 0; s < 3; ++s) {
            lbl_Hodnota[k][s] = Popisek(this, hodnoty[k][s]);
            // Selectable, so the values can be copied with the mouse.
            lbl_Hodnota[k][s]->setTextInteractionFlags(Qt::TextSelectableByMouse);
            mrizka_->addWidget(lbl_Hodnota[k][s], 2 + k, 1 + s);
        }
    }
    // The empty stretching column 4 keeps the value columns packed to the left.
    mrizka_->setColumnStretch(4, 1);
    PrelozPopisky();
    connect(&ui::OznameniJazyka(), &ui::TOznameniJazyka::zmenen, this, &TPanelMedianu::PrelozPopisky);
    // The panel starts with no statistics, showing only the button.
    Zobraz(nullptr);
}

void TPanelMedianu::PrelozPopisky()
{
    tl_median->setText(ui::Text(ui::kTextSpocitatMedian));
    lbl_Min->setText(ui::Text(ui::kTextMinimum));
    lbl_Max->setText(ui::Text(ui::kTextMaximum));
    lbl_Median->setText(ui::Text(ui::kTextMedian));
}

void TPanelMedianu::HodnotyMedianu(const TStatistikySouboru& statistiky)
{
    const TVysledekMedianu& v = statistiky.Hodnoty;
    const bool spocitano[3] = {v.SpocitanoR, v.SpocitanoG, v.SpocitanoB};
    const double radky[3][3] = {{v.MinimumR, v.MaximumR, v.MedianR},
                                {v.MinimumG, v.MaximumG, v.MedianG},
                                {v.MinimumB, v.MaximumB, v.MedianB}};
    for (int k = 0; k < 3; ++k) {
        // A channel that was not computed keeps whatever text its labels held before.
        if (!spocitano[k]) continue;
        for (int s = 0; s < 3; ++s)
            lbl_Hodnota[k][s]->setText(QString::fromStdString(FormatujHodnotu(radky[k][s], statistiky.CelaCisla)));
    }
}

void TPanelMedianu::Zobraz(const TStatistikySouboru* statistiky)
{
    const bool hodnoty = statistiky && statistiky->Spocitano();
    // Channel names and the G and B rows appear only for three-channel files; a one-channel file
    // shows row 0 without its "R" label.
    const bool barevny = hodnoty && statistiky->Kanalu() == 3;
    if (hodnoty) HodnotyMedianu(*statistiky);
    tl_median->setVisible(!hodnoty);
    for (QLabel* hlavicka : {lbl_Min, lbl_Max, lbl_Median}) hlavicka->setVisible(hodnoty);
    for (int k = 0; k < 3; ++k) {
        lbl_Kanal[k]->setVisible(barevny);
        for (QLabel* hodnota : lbl_Hodnota[k]) hodnota->setVisible(hodnoty && (k == 0 || barevny));
    }
    // Fixed heights for button only, colour and mono are 45, 82 and 52, scaled by the UI factor.
    setFixedHeight(int(std::lround((!hodnoty ? 45 : barevny ? 82 : 52) * meritkoUI_)));
    show();
}

} // namespace kveldor
