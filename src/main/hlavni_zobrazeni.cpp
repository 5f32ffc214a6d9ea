// The window's side of the image view: what the view asks about the list,
// the status and playback, and the relayout when the information panel
// comes or goes.
#include "hlavni.h"

#include "PanelInformaci.h"
#include "PanelNahledu.h"
#include "PanelStavu.h"

#include <QListWidget>
#include <QSplitter>

namespace kveldor {

bool Tfrm_hlavni::SouborVybran() const { return SeznamSouboru_->currentRow() >= 0; }

QString Tfrm_hlavni::TextChybyObrazu() const { return TextPanelu(2); }

bool Tfrm_hlavni::KlikNaObraz() { return prehravani_->PrepniPrehravaniSer(); }

void Tfrm_hlavni::ZobrazRezimHlazeni(const QString& text) { NastavPanelStavu(4, text); }

void Tfrm_hlavni::MetodaPrekresleniZmenena()
{
    nahledy_->Panel()->NastavPrevzorkovani(PrevzorkovaniNahledu());
    if (!nahledy_->RezimNahledu()) pohled_->Prekresli();
}

void Tfrm_hlavni::PrepniInformace()
{
    pnl_Informace->setVisible(pnl_Informace->isHidden());
    // The scroll box takes its new size now, and the view is laid out for it.
    rozdeleni_->refresh();
    pohled_->Rozvrhni();
}

void Tfrm_hlavni::showEvent(QShowEvent* udalost)
{
    QMainWindow::showEvent(udalost);
    pohled_->PripravPamet();
}

} // namespace kveldor
