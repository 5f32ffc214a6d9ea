// Captions of the main window from the language table, and the texts that
// depend on the file shown when the user switches the language.
#include "hlavni.h"

#include <QAction>
#include <QDockWidget>

#include "PanelPrehravani.h"
#include "PanelSer.h"

#include "support/Popisky.h"
#include "support/jazyk.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace kveldor {

void Tfrm_hlavni::NastavJazyk(unsigned index)
{
    ui::PrepniJazyk(index);
    NastavTitulek();
    ui::PouzijPopisky({
        {tl_Otevri, 9},
        {MenuItem12, 16},
        {MenuItem8, 37},
        {mi_UlozVyrez, 38},
        {mi_UlozCelySnimek, 39},
        {tl_Informace, 17},
        {rbNazev, 18},
        {rbCas, 19},
        {mi_Smazat, 36},
        {rbSurove, 52},
        {rbNahled, 53},
        {tl_VlastniRazeni, 61},
        {mi_BarevnaSchemata, 140},
        {mi_VychoziBarevneSchema, 141},
        {mi_VlastniBarevneSchema, 142},
        {mi_Upravit_vlastni, 143},
        {mi_RezimPrehravani, 87},
        {mi_Editor, 89},
        {mi_doprava, 118},
        {mi_doleva, 119},
        {mi_horizontalne, 120},
        {mi_vertikalne, 121},
        {mi_otoc_180, 122},
        {mi_aplikuj_na_vsechny, 123},
        {mi_ignoruj_otaceni_z_exifu, 124},
        {tl_znovu_nacti, 139, "", true},
        {mi_HromadneMazani, 149},
    });
    urovne_->NastavPopisky();
    pohled_->NastavPopisky();
    prehravani_->Sekvence()->NastavPopisky();
    nahledy_->PopiskyNahledu();
    metriky_->PrelozPopisky();
    const bool cesky = ui::IndexJazyka == ui::kCestina;
    dok_metriky->setWindowTitle(cesky ? QStringLiteral("Tabulka metrik") : QStringLiteral("Metrics table"));
    mi_TabulkaMetrik->setText(cesky ? QStringLiteral("Tabulka metrik (M)") : QStringLiteral("Metrics table (M)"));
    NastavPanelStavu(1, QStringLiteral("%1: %2").arg(ui::Texty[26]).arg(soubory_.size()));
}

void Tfrm_hlavni::ZmenaJazyka(unsigned index)
{
    NastavJazyk(index);
    // A failure is shown in the new language whether or not a file was shown before it.
    if (snimek_.ChybaSouboru != 0) {
        ZobrazStavChyby();
        return;
    }
    if (snimek_.DruhSouboru == kDruhZadny) return;
    ZobrazVPaneluDatovyTypSouboru();
    ZobrazRozliseni();
    ZobrazCasy();
}

} // namespace kveldor
