/*
 * Runs the window's playback through two bars, the slide-show bar and the SER bar, which this
 * object creates and serves as their window. The mode and view flags decide which bar is visible.
 * Space and image clicks go to whichever bar is up, and the bars' questions about rows and files
 * are answered from the list widget and the window's file vector.
 */
#include "RizeniPrehravani.h"

#include "formats/definice.h"
#include "formats/pripony.h"
#include "support/Posuvnik.h"

#include <QListWidget>

namespace kveldor {

TRizeniPrehravani::TRizeniPrehravani(TOknoPrehravani& okno, TStrazPrace& straz, QListWidget& seznam,
                                     QWidget& listaRaw, QWidget* rodic)
    : QObject(rodic), okno_(okno), seznam_(seznam), listaRaw_(listaRaw)
{
    // Both bars take *this as their window interface and are parented to rodic, not to this
    // object.
    sekvence_ = new TPanelPrehravani(*this, straz, rodic);
    ser_ = new TPanelSer(*this, straz, rodic);
}

void TRizeniPrehravani::mi_RezimPrehravaniClick()
{
    sekvence_->Zastav();
    ZobrazListu();
}

void TRizeniPrehravani::ZobrazListu()
{
    const bool lista = okno_.RezimPrehravani();
    const bool obraz = !okno_.RezimNahledu();
    // Mode on with the single image: slide-show bar shown, RAW bar hidden; grid view: both hidden.
    sekvence_->setVisible(lista && obraz);
    listaRaw_.setVisible(!lista && obraz);
}

void TRizeniPrehravani::SerZobrazeno(bool ser, std::int64_t pocetSnimku)
{
    if (ser) {
        // In the grid view the SER bar is neither shown nor hidden here.
        if (!okno_.RezimNahledu()) ser_->Zobraz(pocetSnimku);
        return;
    }
    // No SER frame is shown any more (another kind, or a failed load): the
    // bar must not read from a released file.
    ser_->Skryj();
}

void TRizeniPrehravani::Zastav()
{
    sekvence_->Zastav();
    ser_->Zastav();
}

bool TRizeniPrehravani::PrepniPrehravani()
{
    // A visible slide-show bar takes Space before any SER bar.
    if (sekvence_->isVisible()) {
        sekvence_->tl_pre_spust_zastavClick();
        return true;
    }
    return PrepniPrehravaniSer();
}

bool TRizeniPrehravani::PrepniPrehravaniSer()
{
    if (!ser_->ListaViditelna()) return false;
    ser_->tl_ser_prehravaniClick(); // also stops a running playback
    return true;
}

std::vector<const QWidget*> TRizeniPrehravani::OvladaniSKlavesami() const
{
    // The delay control is found by object name; findChild gives nullptr when none matches.
    return {ser_->tb_ser_fps, ser_->tb_ser_ukazatel, sekvence_->findChild<QWidget*>(QStringLiteral("seProdlevaPrehravani"))};
}

std::int32_t TRizeniPrehravani::PocetRadku() const { return seznam_.count(); }

std::int32_t TRizeniPrehravani::VybranyRadek() const { return seznam_.currentRow(); }

// radek must be a valid index into Soubory(); it is not checked here.
bool TRizeniPrehravani::RadekJeSer(std::int32_t radek) const { return JeSer(okno_.Soubory()[std::size_t(radek)].Nazev); }

// A file error code of zero counts as loaded.
bool TRizeniPrehravani::SouborNacten() const { return okno_.Snimek().ChybaSouboru == 0; }

} // namespace kveldor
