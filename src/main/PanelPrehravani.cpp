/*
 * Runs the slide show over the window's file list, reaching the window only through TOkno. The
 * start button arms a QTimer whose interval comes from the delay box. Each timeout stops the
 * timer, takes one step and restarts it only after the window has loaded the next file.
 * DalsiRadekPrehravani chooses that file from the direction, the repeat mode and which lines are
 * SER, or returns kKonecPrehravani to end the show. Steps due while TStrazPrace reports work are
 * handed to it to run later.
 */
#include "PanelPrehravani.h"

#include "engine/KrokPrehravani.h"
#include "StrazPrace.h"

#include "support/jazyk.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTransform>

namespace kveldor {

// Buttons take no focus, so clicking them leaves keyboard focus where it was.
QToolButton* TlacitkoPrehravani(QWidget* rodic, const char* jmeno, const char* ikona)
{
    auto* tlacitko = new QToolButton(rodic);
    tlacitko->setObjectName(QLatin1String(jmeno));
    tlacitko->setAutoRaise(true);
    tlacitko->setFocusPolicy(Qt::NoFocus);
    NastavIkonu(tlacitko, ikona);
    return tlacitko;
}

void NastavIkonu(QToolButton* tlacitko, const char* ikona)
{
    // The name maps to the resource ":/ikony/<name>.png".
    tlacitko->setIcon(QIcon(QStringLiteral(":/ikony/%1.png").arg(QLatin1String(ikona))));
}

void OtocIkonu(QToolButton* tlacitko)
{
    // The icon is rendered at the button's icon size and the pixmap turned; a second call turns it
    // back.
    const QPixmap obraz = tlacitko->icon().pixmap(tlacitko->iconSize());
    tlacitko->setIcon(QIcon(obraz.transformed(QTransform().rotate(180))));
}

TPanelPrehravani::TPanelPrehravani(TOkno& okno, TStrazPrace& straz, QWidget* rodic)
    : QWidget(rodic), okno_(okno), straz_(straz)
{
    setObjectName(QStringLiteral("pnl_ovl_prehravani"));
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(0, 0, 0, 0);
    Label7 = new QLabel(this);
    seProdlevaPrehravani = new QSpinBox(this);
    seProdlevaPrehravani->setObjectName(QStringLiteral("seProdlevaPrehravani"));
    // The delay is in whole seconds, 0 to 10, 1 by default.
    seProdlevaPrehravani->setRange(0, 10);
    seProdlevaPrehravani->setValue(1);
    tl_pre_zpet = TlacitkoPrehravani(this, "tl_pre_zpet", "PRE_ZPET");
    tl_pre_spust_zastav = TlacitkoPrehravani(this, "tl_pre_spust_zastav", "PRE_SPUST");
    tl_pre_opakuj = TlacitkoPrehravani(this, "tl_pre_opakuj", "PRE_JEDNOU");
    tl_pre_smer = TlacitkoPrehravani(this, "tl_pre_smer", "PRE_SMER");
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, seProdlevaPrehravani, tl_pre_zpet, tl_pre_spust_zastav,
                                                      tl_pre_opakuj, tl_pre_smer})
        radek->addWidget(w);

    CasovacPrehravani = new QTimer(this);
    CasovacPrehravani->setObjectName(QStringLiteral("CasovacPrehravani"));
    connect(CasovacPrehravani, &QTimer::timeout, this, [this] { CasovacPrehravaniTimer(); });
    connect(tl_pre_zpet, &QToolButton::clicked, this, [this] { tl_pre_zpetClick(); });
    connect(tl_pre_spust_zastav, &QToolButton::clicked, this, [this] { tl_pre_spust_zastavClick(); });
    connect(tl_pre_opakuj, &QToolButton::clicked, this, [this] { tl_pre_opakujClick(); });
    connect(tl_pre_smer, &QToolButton::clicked, this, [this] { tl_pre_smerClick(); });
    NastavPopisky();
    hide();
}

void TPanelPrehravani::NastavPopisky() { Label7->setText(ui::Text(88)); }

void TPanelPrehravani::tl_pre_spust_zastavClick()
{
    // One button both starts and stops.
    if (prehravaniBezi_) {
        Zastav();
        return;
    }
    const std::int32_t n = okno_.PocetRadku();
    if (n == 0) return; // nothing to play
    prehravaniBezi_ = true;
    neuspesnychKroku_ = 0;
    okno_.PrehravaniZmeneno(true);
    // A delay of 3 gives 3000 ms.
    const int prodleva = seProdlevaPrehravani->value() * 1000;
    CasovacPrehravani->setInterval(prodleva == 0 ? 100 : prodleva); // an interval of 0 would stop the timer
    const std::int32_t i = okno_.VybranyRadek();
    // Starting at the end in the playing direction first jumps to the other end, so the show runs
    // over the whole list.
    if (smerVpred_ && i == n - 1) okno_.VyberRadek(0);
    if (!smerVpred_ && i == 0) okno_.VyberRadek(n - 1);
    if (!prehravaniBezi_) return; // the load ended it (a SER switched the mode off)
    CasovacPrehravani->start();
    // The pause glyph appears only once the timer is really running.
    NastavIkonu(tl_pre_spust_zastav, "PRE_PAUZA");
}

void TPanelPrehravani::Zastav()
{
    // Calling it while stopped does nothing, so every path may call it freely.
    if (!prehravaniBezi_) return;
    prehravaniBezi_ = false;
    CasovacPrehravani->stop();
    NastavIkonu(tl_pre_spust_zastav, "PRE_SPUST");
    okno_.PrehravaniZmeneno(false);
}

void TPanelPrehravani::CasovacPrehravaniTimer()
{
    // Each step loads a whole file: the timer waits for it, so that the pace
    // is the delay plus the load.
    CasovacPrehravani->stop();
    if (straz_.Bezi()) {
        // The step is deferred while work runs instead of loading a file in the middle of it.
        straz_.Odloz(QStringLiteral("navigace"), [this] { Krok(); });
        return;
    }
    Krok();
}

void TPanelPrehravani::Krok()
{
    if (!prehravaniBezi_) return; // stopped (or the window closed) while the tick waited
    const std::int32_t n = okno_.PocetRadku();
    // The next line depends on the count, the current line, the direction, the repeat mode and
    // which lines are SER.
    const std::int32_t dalsi = DalsiRadekPrehravani(n, okno_.VybranyRadek(), smerVpred_, opakovatPrehravani_,
                                                    [this](std::int32_t i) { return okno_.RadekJeSer(i); });
    if (dalsi == kKonecPrehravani) {
        Zastav();
        return;
    }
    okno_.VyberRadek(dalsi);
    // The load itself may have stopped playback.
    if (!prehravaniBezi_) return;
    // A whole round without one file shown ends playback instead of cycling
    // through errors.
    neuspesnychKroku_ = okno_.SouborNacten() ? 0 : neuspesnychKroku_ + 1;
    // With 5 lines, 5 failed loads in a row stop the show; one good load resets the count to 0.
    if (neuspesnychKroku_ >= okno_.PocetRadku()) {
        Zastav();
        return;
    }
    // The timer restarts only after the load, so the delay counts from its end.
    CasovacPrehravani->start();
}

void TPanelPrehravani::tl_pre_zpetClick()
{
    Zastav();
    const std::int32_t n = okno_.PocetRadku();
    // Stops first, then goes to the start of the playing direction: the first line forward, the
    // last backward.
    if (n > 0) okno_.VyberRadek(smerVpred_ ? 0 : n - 1);
}

void TPanelPrehravani::tl_pre_opakujClick()
{
    opakovatPrehravani_ = !opakovatPrehravani_;
    // The glyph shows the mode now in force.
    NastavIkonu(tl_pre_opakuj, opakovatPrehravani_ ? "PRE_OPAKUJ" : "PRE_JEDNOU");
}

void TPanelPrehravani::tl_pre_smerClick()
{
    smerVpred_ = !smerVpred_;
    // The same glyph is turned rather than swapped, and each click turns it again.
    OtocIkonu(tl_pre_smer);
}

} // namespace kveldor
