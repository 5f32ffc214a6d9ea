// The window's side of the levels: what a move of the sliders or a change of
// the display options does to the image, the view and the thumbnail grid.
#include "hlavni.h"

#include "PanelInformaci.h"

#include <QListWidget>

namespace kveldor {

void Tfrm_hlavni::UrovneZmeneny(bool tazeni)
{
    pohled_->ZastavHlazeni();
    if (SeznamSouboru()->count() == 0) return;
    if (!nahledy_->ObnovNahledyVRezimu(SeznamSouboru()->currentRow())) {
        PrekresliObraz();
        pohled_->Prekresli();
    }
    pohled_->Zneplatni();
    if (!tazeni) pohled_->SpustHlazeniZmenseneho();
}

void Tfrm_hlavni::TazeniSkonceno()
{
    if (pnl_Informace->Sachovnice()->isVisible()) pnl_Informace->Sachovnice()->update();
    pohled_->Zneplatni();
    if (!nahledy_->ObnovNahledyVRezimu(-1)) pohled_->Prekresli();
}

void Tfrm_hlavni::MapovaniZmeneno(bool nahledy)
{
    if (zobrazeni_.VystupniBitmapa.Prazdna()) return;
    pohled_->ZastavHlazeni();
    pohled_->Zneplatni();
    // The mapping lays the view out again for whichever bitmap is shown,
    // the loupe window included.
    if (!nahledy || !nahledy_->ObnovNahledyVRezimu(-1)) PrekresliObraz();
    pohled_->SpustHlazeniVeSkalovani();
    pohled_->Prekresli();
}

bool Tfrm_hlavni::ObnovNahledy() { return nahledy_->ObnovNahledyVRezimu(-1); }

} // namespace kveldor
