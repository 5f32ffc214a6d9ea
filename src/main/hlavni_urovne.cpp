// The level sliders as far as loading and the display mapping need them:
// their range and positions, the labels, the step, and a new mapping when
// a level changes.
#include "hlavni.h"

#include "engine/AutomatickeRoztazeni.h"
#include "support/OknoLimit.h"
#include "support/Posuvnik.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace kveldor {

void Tfrm_hlavni::NastavPosuvniky()
{
    {
        const QSignalBlocker horni(HorniHranice), spodni(SpodniHranice);
        HorniHranice->NastavMaximum(limity_.HorniMaximum);
        HorniHranice->NastavPozici(limity_.HorniPozice);
        SpodniHranice->NastavMaximum(limity_.SpodniMaximum);
        SpodniHranice->NastavPozici(limity_.SpodniPozice);
    }
    limity_.HorniPozice = HorniHranice->Pozice();
    limity_.SpodniPozice = SpodniHranice->Pozice();
    tl_Limity->setText(QString::number(std::trunc(limity_.HorniMaximum), 'f', 0));
    ZobrazPozice();
}

void Tfrm_hlavni::ZmenaUrovni()
{
    limity_.HorniPozice = HorniHranice->Pozice();
    limity_.SpodniPozice = SpodniHranice->Pozice();
    ZobrazPozice();
    if (snimek_.NacitaniBezi || snimek_.PocetPrvku == 0) return;
    PrekresliObraz();
}

void Tfrm_hlavni::NastavMaximumUrovni()
{
    const double plny = PlnyRozsahTridy(snimek_.TridaDat);
    limity_.HorniMaximum = plny;
    limity_.SpodniMaximum = plny - 1;
    uzivatelskyLimit_ = false;
    NastavPosuvniky();
}

void Tfrm_hlavni::ZadejLimit()
{
    ui::Tfrm_limit okno(this);
    const std::int64_t limit = okno.Zeptej(snimek_.TridaDat, tl_Limity->mapToGlobal(QPoint(0, tl_Limity->height())));
    if (limit <= 0) return;
    limity_.HorniMaximum = double(limit);
    limity_.SpodniMaximum = double(limit) - 1;
    uzivatelskyLimit_ = true;
    NastavPosuvniky();
    ZmenaUrovni();
}

void Tfrm_hlavni::NastavKrok(double krok)
{
    HorniHranice->NastavVelikostStranky(krok);
    SpodniHranice->NastavVelikostStranky(krok);
}

} // namespace kveldor
