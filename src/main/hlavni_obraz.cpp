// The window's side of the pixel work on the recalculation pool: the sample
// histogram and the display mapping into VystupniBitmapa.
#include "hlavni.h"

#include "PanelInformaci.h"
#include "PlochaObrazu.h"

#include "engine/Histogram.h"
#include "engine/Vlakna.h"
#include "support/Posuvnik.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>

#include <cmath>

namespace kveldor {

void Tfrm_hlavni::ZjistiHistogram()
{
    if (snimek_.ChybaSouboru != 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    casPrepoctu_ = kveldor::ZjistiHistogram(vlakna_.VlaknaPrepoctu, snimek_, histogramSnimku_, &bmpHstPuvodni_);
    prepocetBezi_ = false;
    QApplication::restoreOverrideCursor();
    pnl_histogram->update();
}

std::int32_t Tfrm_hlavni::VzorMasky() const
{
    const QAction* vzory[] = {mi_b_zadny, mi_b_rggb, mi_b_grbg, mi_b_gbrg, mi_b_bggr};
    for (std::int32_t i = 0; i < 5; ++i)
        if (vzory[i]->isChecked()) return i;
    return 0;
}

void Tfrm_hlavni::PostavGammu() { PostavTabulkuGamma(tabulkaGamma_, ExponentGammy(fseGamma->value())); }

TNastaveniZobrazeni Tfrm_hlavni::NastaveniZobrazeni() const
{
    TNastaveniZobrazeni nastaveni;
    nastaveni.SpodniMez = std::uint64_t(std::trunc(SpodniHranice->Pozice()));
    nastaveni.HorniMez = std::uint64_t(std::trunc(HorniHranice->Pozice()));
    nastaveni.Inverze = cbInverze->isChecked();
    nastaveni.TypMasky = VzorMasky();
    nastaveni.UhelOtoceni = orientace_.UhelOtoceni;
    nastaveni.PrevracenoHorizontalne = orientace_.PrevracenoHorizontalne;
    nastaveni.PrevracenoVertikalne = orientace_.PrevracenoVertikalne;
    nastaveni.Gamma = cbGammaKorekce->isChecked() ? &tabulkaGamma_ : nullptr;
    nastaveni.Superpixel = cbSuperpixel->isChecked();
    return nastaveni;
}

void Tfrm_hlavni::PrekresliObraz()
{
    if (snimek_.ChybaSouboru != 0 || snimek_.PocetPrvku == 0 || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    if (snimek_.DruhSouboru != kDruhSer) QApplication::setOverrideCursor(Qt::WaitCursor);
    prepocetBezi_ = true;
    casPrepoctu_ = kveldor::PrekresliObraz(vlakna_.VlaknaPrepoctu, snimek_, NastaveniZobrazeni(), histogramSnimku_,
                                           zobrazeni_, &bmpHst_);
    prepocetBezi_ = false;
    if (snimek_.DruhSouboru != kDruhSer) QApplication::restoreOverrideCursor();
    PoPrekresleni();
}

void Tfrm_hlavni::PoPrekresleni()
{
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    cbSkalovaniChange();
    pnl_histogram->update();
    pnl_Informace->NastavSuperpixel(cbSuperpixel->isChecked());
    pnl_Informace->PripravNavigaci();
    if (pbSachovnice->isVisible()) pbSachovnice->update();
}

} // namespace kveldor
