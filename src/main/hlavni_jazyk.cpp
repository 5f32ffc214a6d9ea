// Captions of the main window from the language table, and the texts that
// depend on the file shown when the user switches the language.
#include "hlavni.h"

#include "PanelPrehravani.h"
#include "PanelSer.h"

#include "PlochaObrazu.h"

#include "support/Popisky.h"
#include "support/jazyk.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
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
        {rbNepamatovat, 10},
        {rbPamatovat, 11},
        {rbAutomaticky, 12},
        {tl_AutoHist, 13},
        {cbSkalovani, 14},
        {mi_Skalovani, 14},
        {cbInverze, 15},
        {mi_Inverze, 15},
        {MenuItem12, 16},
        {MenuItem8, 37},
        {mi_UlozVyrez, 38},
        {mi_UlozCelySnimek, 39},
        {tl_Informace, 17},
        {rbNazev, 18},
        {rbCas, 19},
        {mi_ZadejLimit, 26},
        {mi_Kroky, 27},
        {mi_Autohist, 28},
        {MenuItem3, 29},
        {mi_IntVyp, 30},
        {mi_IntKlik, 31},
        {mi_IntAuto, 32},
        {mi_Smazat, 36},
        {mi_SouradniceVeSnimku, 41},
        {rbSurove, 52},
        {rbNahled, 53},
        {MenuItem13, 55},
        {MenuItem14, 56},
        {MenuItem15, 57},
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
        {MenuItem11, 138},
        {tl_znovu_nacti, 139, "", true},
        {mi_HromadneMazani, 149},
    });
    pnl_histogram->update(); // its two words are drawn in the current language
    prehravani_->Sekvence()->NastavPopisky();
    nahledy_->PopiskyNahledu();

    ZobrazRezimInterpolace();
    NastavPanelStavu(1, QStringLiteral("%1: %2").arg(ui::Texty[26]).arg(soubory_.size()));
}

void Tfrm_hlavni::ZmenaJazyka(unsigned index)
{
    NastavJazyk(index);
    if (snimek_.DruhSouboru == kDruhZadny) return;
    if (snimek_.ChybaSouboru != 0) {
        NastavPanelStavu(2, TextChyby(snimek_.ChybaSouboru));
        return;
    }
    ZobrazVPaneluDatovyTypSouboru();
    ZobrazRozliseni();
    ZobrazCasy();
}

} // namespace kveldor
