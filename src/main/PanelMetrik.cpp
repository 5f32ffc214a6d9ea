/*
 * Lays out the metrics panel as three bands. The top bar holds a progress label, a stop button,
 * the arcseconds check box and the list-order, move-marked and save-table buttons. Below it is the
 * rule bar, then a splitter with the metrics table on the caller's model on the left and, on the
 * right, a metric chooser above the night chart. PrelozPopisky sets every caption in Czech or
 * English from ui::IndexJazyka; the constructor calls it once, and it must be called again after a
 * language change.
 */
#include "PanelMetrik.h"

#include "GrafNoci.h"
#include "ListaPravidel.h"
#include "ModelMetrik.h"

#include "support/jazyk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace kveldor {

namespace {

// Any language other than Czech falls back to English.
bool Cestina() { return ui::IndexJazyka == ui::kCestina; }

QPushButton* Tlacitko(QWidget* rodic, const char* jmeno)
{
    auto* t = new QPushButton(rodic);
    t->setObjectName(QLatin1String(jmeno));
    // Not auto-default, so Enter in a dialog that hosts the panel does not press it.
    t->setAutoDefault(false);
    return t;
}

} // namespace

TPanelMetrik::TPanelMetrik(TModelMetrik& model, QWidget* rodic) : QWidget(rodic)
{
    setObjectName(QStringLiteral("pnl_metriky"));
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(2, 2, 2, 2);
    sloupec->setSpacing(2);

    auto* lista = new QHBoxLayout;
    lbl_prubeh = new QLabel(this);
    lbl_prubeh->setObjectName(QStringLiteral("lbl_prubeh_metrik"));
    tl_zastavit = Tlacitko(this, "tl_zastavit_mereni");
    tl_poradi_seznamu = Tlacitko(this, "tl_poradi_seznamu");
    tl_presun_oznacene = Tlacitko(this, "tl_presun_oznacene");
    tl_uloz_tabulku = Tlacitko(this, "tl_uloz_tabulku");
    cb_obloukove = new QCheckBox(this);
    cb_obloukove->setObjectName(QStringLiteral("cb_obloukove"));
    lista->addWidget(lbl_prubeh);
    lista->addWidget(tl_zastavit);
    lista->addStretch(1);
    lista->addWidget(cb_obloukove);
    lista->addWidget(tl_poradi_seznamu);
    lista->addWidget(tl_presun_oznacene);
    lista->addWidget(tl_uloz_tabulku);
    sloupec->addLayout(lista);

    pravidla_ = new TListaPravidel(this);
    sloupec->addWidget(pravidla_);

    auto* rozdeleni = new QSplitter(Qt::Horizontal, this);
    tabulka_ = new QTableView(rozdeleni);
    tabulka_->setObjectName(QStringLiteral("tabulka_metrik"));
    // The view keeps a pointer to the caller's model, so the model must outlive the table.
    tabulka_->setModel(&model);
    tabulka_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows, one at a time, with no editing in place.
    tabulka_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabulka_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabulka_->verticalHeader()->hide();
    // Rows are four pixels taller than a line of the widget's font.
    tabulka_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    tabulka_->horizontalHeader()->setSectionsClickable(true);
    // The headers take clicks but show no sort arrow.
    tabulka_->horizontalHeader()->setSortIndicatorShown(false);
    tabulka_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tabulka_->horizontalHeader()->setStretchLastSection(true);
    // The default column width fits the word "Eccentricity" plus 16 pixels.
    tabulka_->horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("Eccentricity")) + 16);
    // The first column gets a fixed 150 pixels.
    tabulka_->setColumnWidth(0, 150);
    tabulka_->setWordWrap(false);

    auto* pravo = new QWidget(rozdeleni);
    auto* sloupecGrafu = new QVBoxLayout(pravo);
    sloupecGrafu->setContentsMargins(0, 0, 0, 0);
    cb_metrika = new QComboBox(pravo);
    cb_metrika->setObjectName(QStringLiteral("cb_metrika"));
    graf_ = new TGrafNoci(pravo);
    sloupecGrafu->addWidget(cb_metrika);
    sloupecGrafu->addWidget(graf_, 1);
    rozdeleni->addWidget(tabulka_);
    rozdeleni->addWidget(pravo);
    // The table gets three fifths of the splitter and the chart two fifths.
    rozdeleni->setStretchFactor(0, 3);
    rozdeleni->setStretchFactor(1, 2);
    sloupec->addWidget(rozdeleni, 1);
    PrelozPopisky();
}

void TPanelMetrik::PrelozPopisky()
{
    tl_zastavit->setText(Cestina() ? QStringLiteral("Zastavit") : QStringLiteral("Stop"));
    tl_poradi_seznamu->setText(Cestina() ? QStringLiteral("Pořadí seznamu") : QStringLiteral("List order"));
    tl_presun_oznacene->setText(Cestina() ? QStringLiteral("Přesunout označené") : QStringLiteral("Move marked"));
    // Many files at one click: no question asked, the whole move is one step back.
    tl_presun_oznacene->setToolTip(
        Cestina() ? QStringLiteral("Přesune označené snímky s jejich doprovodnými soubory do _smazano_; Ctrl+Z je vrátí")
                  : QStringLiteral("Moves the marked frames and their companions into _smazano_; Ctrl+Z brings them back"));
    cb_obloukove->setText(Cestina() ? QStringLiteral("Obloukové vteřiny") : QStringLiteral("Arcseconds"));
    cb_obloukove->setToolTip(Cestina() ? QStringLiteral("FWHM a HFR v obloukových vteřinách u souborů se souřadnicemi oblohy (WCS)")
                                       : QStringLiteral("FWHM and HFR in arcseconds for the files with a world coordinate system"));
    tl_uloz_tabulku->setText(Cestina() ? QStringLiteral("Uložit tabulku…") : QStringLiteral("Save table…"));
    // In TPravidlo's order: the metrics the plot can show.
    const int vybrana = std::max(0, cb_metrika->currentIndex());
    cb_metrika->clear();
    if (Cestina())
        cb_metrika->addItems({QStringLiteral("FWHM"), QStringLiteral("HFR"), QStringLiteral("Excentricita"),
                              QStringLiteral("Hvězdy"), QStringLiteral("Pozadí"), QStringLiteral("Šum")});
    else
        cb_metrika->addItems({QStringLiteral("FWHM"), QStringLiteral("HFR"), QStringLiteral("Eccentricity"),
                              QStringLiteral("Stars"), QStringLiteral("Background"), QStringLiteral("Noise")});
    // Restores the saved choice in the new language; the items keep the same order.
    cb_metrika->setCurrentIndex(vybrana);
    // The rule bar translates its own captions.
    pravidla_->PrelozPopisky();
}

} // namespace kveldor
