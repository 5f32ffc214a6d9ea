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

bool Tfrm_hlavni::SouborVybran() const { return SeznamSouboru()->currentRow() >= 0; }

QString Tfrm_hlavni::TextChybyObrazu() const { return TextPanelu(kPanelSouboru); }

bool Tfrm_hlavni::KlikNaObraz() { return prehravani_->PrepniPrehravaniSer(); }

void Tfrm_hlavni::ZobrazRezimHlazeni(const QString& text) { NastavPanelStavu(kPanelHlazeni, text); }

void Tfrm_hlavni::UkazatelNadPixelem(std::optional<QPointF> pixel)
{
    const QString text = pixel ? QString::fromStdString(nebe_.Text(pixel->x(), pixel->y())) : QString();
    if (text.isEmpty()) {
        stavNebe_->hide();
        return;
    }
    // As wide as the widest position, so that the bar keeps still under a moving pointer.
    stavNebe_->setMinimumWidth(stavNebe_->SirkaPro(QStringLiteral("88h 88m 88.88s  −88° 88′ 88.8″")));
    stavNebe_->NastavText(text);
    stavNebe_->show();
}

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
