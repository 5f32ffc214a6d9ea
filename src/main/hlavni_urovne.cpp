// The level sliders as far as loading and the display mapping need them:
// their range and positions, the labels and the step.
#include "hlavni.h"

#include "engine/AutomatickeRoztazeni.h"
#include "engine/StatistikySouboru.h"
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
        // The scales read the file's own values.
        const HodnotySouboru& h = snimek_.Hodnoty;
        for (ui::TPosuvnik* posuvnik : {HorniHranice, SpodniHranice})
            posuvnik->NastavPopisky(h.A, h.B, CelaCislaKodu(snimek_.TypDatSnimku, h));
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

void Tfrm_hlavni::NastavMaximumUrovni()
{
    const double plny = PlnyRozsahTridy(snimek_.TridaDat);
    limity_.HorniMaximum = plny;
    limity_.SpodniMaximum = plny - 1;
    uzivatelskyLimit_ = false;
    NastavPosuvniky();
}

void Tfrm_hlavni::NastavKrok(double krok)
{
    HorniHranice->NastavVelikostStranky(krok);
    SpodniHranice->NastavVelikostStranky(krok);
}

} // namespace kveldor
