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
        {MenuItem12, ui::kTextKvalitaJpg},
        {MenuItem8, ui::kTextUlozitSnimek},
        {mi_UlozVyrez, ui::kTextZobrazenyVyrez},
        {mi_UlozCelySnimek, ui::kTextCelySnimek},
        {tl_Informace, ui::kTextZobrazitInformaceZFitu},
        {mi_Smazat, ui::kTextPresunoutDoSmazanych},
        {rbSurove, ui::kTextSurovaData},
        {rbNahled, ui::kTextNahled},
        {tl_VlastniRazeni, ui::kTextVlastniRazeniHodnot},
        {mi_RezimPrehravani, ui::kTextPrehravaniSnimku},
        {mi_Editor, ui::kTextEditorFitsHlavicky},
        {mi_HromadneMazani, ui::kTextHromadneMazani},
    });
    seznam_->NastavPopisky();
    schemata_->NastavPopisky();
    urovne_->NastavPopisky();
    orientace_->NastavPopisky();
    pohled_->NastavPopisky();
    prehravani_->Sekvence()->NastavPopisky();
    nahledy_->PopiskyNahledu();
    metriky_->PrelozPopisky();
    const bool cesky = ui::IndexJazyka == ui::kCestina;
    dok_metriky->setWindowTitle(cesky ? QStringLiteral("Tabulka metrik") : QStringLiteral("Metrics table"));
    mi_TabulkaMetrik->setText(cesky ? QStringLiteral("Tabulka metrik (M)") : QStringLiteral("Metrics table (M)"));
    ZobrazPocetSouboru();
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
