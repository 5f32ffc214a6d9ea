/*
 * Controls playback of a SER frame sequence: a frame slider with a counter, step and jump buttons,
 * a direction toggle and a hidden frame-rate row. Every slider move asks the window for that frame
 * through ZobrazSnimekSer, and a refusal stops playback. Playback uses a single-shot precise
 * timer: Tik moves the slider once at least intervalSnimkuSer_ ms have passed since
 * zacatekSnimku_, and Natahni rearms it for the rest of the interval, so a slow frame shortens the
 * next wait. Zobraz must give the frame count before play does anything, and Skryj clears it
 * again. Ticks due while TStrazPrace reports work wait for its end.
 */
#include "PanelSer.h"

#include "PanelPrehravani.h"
#include "StrazPrace.h"

#include "support/Posuvnik.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

// Right moves the slider by one, Left back by one; no other handler sees any key.
void KlavesyPosuvniku(ui::TPosuvnik* posuvnik)
{
    QObject::connect(posuvnik, &ui::TPosuvnik::stiskKlavesy, posuvnik, [posuvnik](QKeyEvent* udalost) {
        // Steps of one frame or one fps, whatever the page size.
        if (udalost->key() == Qt::Key_Right) posuvnik->NastavPozici(posuvnik->Pozice() + 1);
        if (udalost->key() == Qt::Key_Left) posuvnik->NastavPozici(posuvnik->Pozice() - 1);
        udalost->accept();
    });
}

} // namespace

TPanelSer::TPanelSer(TOkno& okno, TStrazPrace& straz, QWidget* rodic) : QWidget(rodic), okno_(okno), straz_(straz)
{
    setObjectName(QStringLiteral("pnl_ser"));
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);

    pnl_ser_fps = new QWidget(this);
    pnl_ser_fps->setObjectName(QStringLiteral("pnl_ser_fps"));
    auto* radekFps = new QHBoxLayout(pnl_ser_fps);
    radekFps->setContentsMargins(4, 2, 4, 2);
    tb_ser_fps = new ui::TPosuvnik(pnl_ser_fps);
    tb_ser_fps->setObjectName(QStringLiteral("tb_ser_fps"));
    // 1 to 100 fps, 25 by default, which is 40 ms a frame.
    tb_ser_fps->NastavMinimum(1);
    tb_ser_fps->NastavMaximum(100);
    tb_ser_fps->NastavVelikostStranky(1);
    tb_ser_fps->NastavPozici(25);
    // Label8 shows the rate being chosen; tl_ser_fps shows it only after OK.
    Label8 = new QLabel(QStringLiteral("25"), pnl_ser_fps);
    Label8->setObjectName(QStringLiteral("Label8"));
    tl_fps_ok = new QPushButton(QStringLiteral("OK"), pnl_ser_fps);
    tl_fps_ok->setObjectName(QStringLiteral("tl_fps_ok"));
    radekFps->addWidget(tb_ser_fps, 1);
    radekFps->addWidget(Label8);
    radekFps->addWidget(tl_fps_ok);

    pnl_ser_prehravani = new QWidget(this);
    pnl_ser_prehravani->setObjectName(QStringLiteral("pnl_ser_prehravani"));
    pnl_ser_prehravani->setAutoFillBackground(true);
    QPalette bila = pnl_ser_prehravani->palette();
    bila.setColor(QPalette::Window, Qt::white);
    pnl_ser_prehravani->setPalette(bila);
    auto* radek = new QHBoxLayout(pnl_ser_prehravani);
    radek->setContentsMargins(4, 2, 4, 2);
    tl_ser_zacatek = TlacitkoPrehravani(pnl_ser_prehravani, "tl_ser_zacatek", "PRE_ZPET");
    tl_ser_zpet = TlacitkoPrehravani(pnl_ser_prehravani, "tl_ser_zpet", "PRE_ZPET_JEDEN");
    tl_ser_prehravani = TlacitkoPrehravani(pnl_ser_prehravani, "tl_ser_prehravani", "PRE_SPUST");
    tl_ser_vpred = TlacitkoPrehravani(pnl_ser_prehravani, "tl_ser_vpred", "PRE_VPRED_JEDEN");
    tl_ser_dopredu = TlacitkoPrehravani(pnl_ser_prehravani, "tl_ser_dopredu", "PRE_VPRED");
    tl_ser_smer = TlacitkoPrehravani(pnl_ser_prehravani, "tl_ser_smer", "PRE_SMER");
    tl_ser_fps = new QPushButton(QStringLiteral("25 fps"), pnl_ser_prehravani);
    tl_ser_fps->setObjectName(QStringLiteral("tl_ser_fps"));
    tl_ser_fps->setFocusPolicy(Qt::NoFocus);
    lbl_ser_cislo_snimku = new QLabel(QStringLiteral("1/1"), pnl_ser_prehravani);
    lbl_ser_cislo_snimku->setObjectName(QStringLiteral("lbl_ser_cislo_snimku"));
    lbl_ser_cislo_snimku->setAlignment(Qt::AlignCenter);
    // Wide enough for five-digit numbers on both sides, so the label does not grow as the numbers
    // do.
    lbl_ser_cislo_snimku->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000/00000")));
    tb_ser_ukazatel = new ui::TPosuvnik(pnl_ser_prehravani);
    tb_ser_ukazatel->setObjectName(QStringLiteral("tb_ser_ukazatel"));
    tb_ser_ukazatel->NastavMinimum(1);
    // A maximum of 1 until Zobraz sets the frame count.
    tb_ser_ukazatel->NastavMaximum(1);
    tb_ser_ukazatel->NastavVelikostStranky(1);
    tb_ser_ukazatel->NastavPozici(1);
    for (QWidget* w : std::initializer_list<QWidget*>{tl_ser_zacatek, tl_ser_zpet, tl_ser_prehravani, tl_ser_vpred,
                                                      tl_ser_dopredu, tl_ser_smer, tl_ser_fps, lbl_ser_cislo_snimku})
        radek->addWidget(w);
    // The slider takes the width the buttons leave.
    radek->addWidget(tb_ser_ukazatel, 1);
    sloupec->addWidget(pnl_ser_fps);
    sloupec->addWidget(pnl_ser_prehravani);

    casovac_ = new QTimer(this);
    // Single-shot: Natahni rearms it after each tick, so at most one timeout is ever pending.
    casovac_->setSingleShot(true);
    casovac_->setTimerType(Qt::PreciseTimer);
    connect(casovac_, &QTimer::timeout, this, [this] { Tik(); });
    connect(tl_ser_prehravani, &QToolButton::clicked, this, [this] { tl_ser_prehravaniClick(); });
    connect(tl_ser_zacatek, &QToolButton::clicked, this, [this] { tl_ser_zacatekClick(); });
    connect(tl_ser_zpet, &QToolButton::clicked, this, [this] { tl_ser_zpetClick(); });
    connect(tl_ser_vpred, &QToolButton::clicked, this, [this] { tl_ser_vpredClick(); });
    connect(tl_ser_dopredu, &QToolButton::clicked, this, [this] { tl_ser_dopreduClick(); });
    connect(tl_ser_smer, &QToolButton::clicked, this, [this] { tl_ser_smerClick(); });
    connect(tl_ser_fps, &QPushButton::clicked, this, [this] { tl_ser_fpsClick(); });
    connect(tl_fps_ok, &QPushButton::clicked, this, [this] { tl_fps_okClick(); });
    // Each slider move, whether from the user, a button or Tik, shows the frame.
    connect(tb_ser_ukazatel, &ui::TPosuvnik::zmena, this, [this] { TrackBar1Change(); });
    connect(tb_ser_fps, &ui::TPosuvnik::zmena, this,
            [this] { Label8->setText(QString::number(std::trunc(tb_ser_fps->Pozice()), 'f', 0)); });
    // Grabbing the frame slider stops playback.
    connect(tb_ser_ukazatel, &ui::TPosuvnik::stiskMysi, this, [this](Qt::MouseButton tlacitko) {
        if (tlacitko == Qt::LeftButton && prehravaniSerBezi_) Zastav();
    });
    // Both sliders step by one with the arrow keys and swallow every key.
    KlavesyPosuvniku(tb_ser_ukazatel);
    KlavesyPosuvniku(tb_ser_fps);
    // Both rows stay hidden until Zobraz shows the playback row.
    pnl_ser_fps->hide();
    pnl_ser_prehravani->hide();
}

// Milliseconds; only differences of Ted are used, so the clock's origin does not matter.
std::int64_t TPanelSer::Ted() const
{
    // A clock set in hodiny_ replaces the real one.
    if (hodiny_) return hodiny_();
    // Otherwise one process-wide timer, started on the first call.
    static QElapsedTimer hodiny = [] {
        QElapsedTimer h;
        h.start();
        return h;
    }();
    return hodiny.elapsed();
}

void TPanelSer::Zobraz(std::int64_t pocetSnimku)
{
    // Stops any playback of the previous sequence before the new one is set up.
    Zastav();
    pocetSnimku_ = pocetSnimku;
    {
        // The first frame is already shown: set the slider without reading it again.
        const QSignalBlocker blokace(tb_ser_ukazatel);
        tb_ser_ukazatel->NastavMaximum(double(pocetSnimku));
        tb_ser_ukazatel->NastavPozici(1);
    }
    // The blocked signals skip the repaint the slider would otherwise ask for.
    tb_ser_ukazatel->update();
    lbl_ser_cislo_snimku->setText(QStringLiteral("%1/%2").arg(1).arg(pocetSnimku));
    pnl_ser_prehravani->show();
    pnl_ser_fps->hide();
}

void TPanelSer::Skryj()
{
    Zastav();
    // A count of 0 turns the play button into a no-op until the next Zobraz.
    pocetSnimku_ = 0;
    pnl_ser_prehravani->hide();
    pnl_ser_fps->hide();
}

bool TPanelSer::ListaViditelna() const { return pnl_ser_prehravani->isVisible(); }

void TPanelSer::TrackBar1Change()
{
    // 12.9 becomes frame 12; a frame the window cannot show stops playback.
    const auto cislo = static_cast<std::int64_t>(std::trunc(tb_ser_ukazatel->Pozice()));
    lbl_ser_cislo_snimku->setText(QStringLiteral("%1/%2").arg(cislo).arg(pocetSnimku_));
    if (!okno_.ZobrazSnimekSer(cislo)) Zastav();
}

void TPanelSer::tl_ser_prehravaniClick()
{
    if (prehravaniSerBezi_) {
        Zastav();
        return;
    }
    if (pocetSnimku_ <= 0) return;
    prehravaniSerBezi_ = true;
    okno_.PrehravaniSerZmeneno(true);
    NastavIkonu(tl_ser_prehravani, "PRE_PAUZA");
    // The rate is taken from the fps slider even without OK: 25 fps gives 40 ms, 30 fps gives 33.
    intervalSnimkuSer_ = static_cast<std::int32_t>(std::lround(1000.0 / tb_ser_fps->Pozice()));
    // The clock starts now, so the first step comes one interval later.
    zacatekSnimku_ = Ted();
    // Forward from the last frame starts again at the first, backward from
    // the first at the last.
    const double pozice = tb_ser_ukazatel->Pozice();
    if (smerSerVpred_ && pozice >= double(pocetSnimku_)) tb_ser_ukazatel->NastavPozici(1);
    if (!smerSerVpred_ && pozice <= 1) tb_ser_ukazatel->NastavPozici(double(pocetSnimku_));
    // The jump above shows a frame, and a failed frame stops playback, so the timer is armed only
    // if it still runs.
    if (prehravaniSerBezi_) Natahni();
}

void TPanelSer::Zastav()
{
    // Stops the timer even when not playing, cancelling any pending tick.
    casovac_->stop();
    if (!prehravaniSerBezi_) return;
    prehravaniSerBezi_ = false;
    NastavIkonu(tl_ser_prehravani, "PRE_SPUST");
    okno_.PrehravaniSerZmeneno(false);
}

void TPanelSer::Natahni()
{
    const std::int64_t uplynulo = Ted() - zacatekSnimku_;
    // The wait is the interval minus the time already spent, clamped to 0 up to the interval: 40
    // and 15 spent give 25, 55 spent gives 0 and fires at once.
    casovac_->start(int(std::clamp<std::int64_t>(intervalSnimkuSer_ - uplynulo, 0, intervalSnimkuSer_)));
}

void TPanelSer::Tik()
{
    if (!prehravaniSerBezi_) return; // stopped, or the window closing, while the tick was queued
    if (straz_.Bezi()) {
        // Work lets events run: the frame waits for its end.
        straz_.Odloz(QStringLiteral("snimek_ser"), [this] { Tik(); });
        return;
    }
    const std::int64_t ted = Ted();
    // A timeout that came early only rearms for the remainder.
    if (ted - zacatekSnimku_ < intervalSnimkuSer_) {
        Natahni();
        return;
    }
    const double pozice = tb_ser_ukazatel->Pozice();
    const double dalsi = smerSerVpred_ ? pozice + 1 : pozice - 1;
    // Forward from frame 100 of 100 gives 101, past the end, so playback stops.
    if (dalsi < 1 || dalsi > double(pocetSnimku_)) {
        Zastav(); // SER playback does not repeat
        return;
    }
    // The frame's start is taken before the slider moves, so the time its load takes counts toward
    // the next interval.
    zacatekSnimku_ = ted;
    tb_ser_ukazatel->NastavPozici(dalsi);
    // Showing the frame may have stopped playback.
    if (!prehravaniSerBezi_) return;
    emit snimekPrehran(static_cast<qint64>(dalsi));
    Natahni();
}

void TPanelSer::Krok(double pozice)
{
    // Every manual step stops playback first; the slider's change then shows the frame.
    Zastav();
    tb_ser_ukazatel->NastavPozici(pozice);
}

void TPanelSer::tl_ser_zacatekClick() { Krok(1); }
void TPanelSer::tl_ser_zpetClick() { Krok(tb_ser_ukazatel->Pozice() - 1); }
void TPanelSer::tl_ser_vpredClick() { Krok(tb_ser_ukazatel->Pozice() + 1); }
// The slider's maximum is the last frame.
void TPanelSer::tl_ser_dopreduClick() { Krok(tb_ser_ukazatel->Maximum()); }

void TPanelSer::tl_ser_smerClick()
{
    smerSerVpred_ = !smerSerVpred_;
    OtocIkonu(tl_ser_smer);
}

// Toggles the frame-rate row.
void TPanelSer::tl_ser_fpsClick() { pnl_ser_fps->setVisible(!pnl_ser_fps->isVisible()); }

void TPanelSer::tl_fps_okClick()
{
    // The new rate applies from the next tick, and the button's text copies the chosen value.
    intervalSnimkuSer_ = static_cast<std::int32_t>(std::lround(1000.0 / tb_ser_fps->Pozice()));
    pnl_ser_fps->hide();
    tl_ser_fps->setText(Label8->text() + QStringLiteral(" fps"));
}

} // namespace kveldor
