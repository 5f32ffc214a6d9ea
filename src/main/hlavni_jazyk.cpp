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
        {tl_Otevri, ui::kTextOtevritAdresar},
        {MenuItem12, ui::kTextKvalitaJpg},
        {MenuItem8, ui::kTextUlozitSnimek},
        {mi_UlozVyrez, ui::kTextZobrazenyVyrez},
        {mi_UlozCelySnimek, ui::kTextCelySnimek},
        {tl_Informace, ui::kTextZobrazitInformaceZFitu},
        {rbNazev, ui::kTextPodleNazvu},
        {rbCas, ui::kTextPodleCasu},
        {mi_Smazat, ui::kTextPresunoutDoSmazanych},
        {rbSurove, ui::kTextSurovaData},
        {rbNahled, ui::kTextNahled},
        {tl_VlastniRazeni, ui::kTextVlastniRazeniHodnot},
        {mi_BarevnaSchemata, ui::kTextBarevnaSchemata},
        {mi_VychoziBarevneSchema, ui::kTextVychozi},
        {mi_VlastniBarevneSchema, ui::kTextVlastniSchema},
        {mi_Upravit_vlastni, ui::kTextUpravitVlastniSchema},
        {mi_RezimPrehravani, ui::kTextPrehravaniSnimku},
        {mi_Editor, ui::kTextEditorFitsHlavicky},
        {tl_znovu_nacti, ui::kTextZnovuNacistAdresar, "", true},
        {mi_HromadneMazani, ui::kTextHromadneMazani},
    });
    urovne_->NastavPopisky();
    orientace_->NastavPopisky();
    pohled_->NastavPopisky();
    prehravani_->Sekvence()->NastavPopisky();
    nahledy_->PopiskyNahledu();
    metriky_->PrelozPopisky();
    const bool cesky = ui::IndexJazyka == ui::kCestina;
    dok_metriky->setWindowTitle(cesky ? QStringLiteral("Tabulka metrik") : QStringLiteral("Metrics table"));
    mi_TabulkaMetrik->setText(cesky ? QStringLiteral("Tabulka metrik (M)") : QStringLiteral("Metrics table (M)"));
    NastavPanelStavu(kPanelPoctuSouboru, QStringLiteral("%1: %2").arg(ui::Texty[ui::kSlotPocetSouboru]).arg(soubory_.size()));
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
