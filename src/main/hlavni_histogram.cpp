// The histogram panel and the level controls: the two level sliders with
// their arrows and keys, the range button with its limit and step menu, the
// level modes and percentages of the automatic stretch, inversion,
// superpixel, gamma and the colour-filter pattern.
#include "hlavni.h"

#include "PlochaObrazu.h"

#include "engine/AutomatickeRoztazeni.h"
#include "support/OknoLimit.h"
#include "support/Posuvnik.h"
#include "support/Sipka.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>


namespace kveldor {

namespace {

// Steps of the step menu, by tag / 10.
constexpr double kKroky[] = {1, 5, 10, 50, 100, 500, 1000, 10000, 100000, 1000000};
// Index of the 1000 step in kKroky, where ZmenVelikostKroku clips larger steps.
constexpr std::size_t kKrok1000 = 6;

// The histogram caption for the histogram being shown is drawn bright, the other one dark.
const QColor kLimetkova(0, 255, 0);
const QColor kTmaveZelena(0, 128, 0);

// Enter in a percentage field: the field's text is taken first, as leaving
// the field would.
class TEnterVPoli : public QObject {
public:
    // Parented to the field, so the filter is deleted together with it.
    TEnterVPoli(QDoubleSpinBox* pole, std::function<void()> priEnteru)
        : QObject(pole), pole_(pole), priEnteru_(std::move(priEnteru))
    {
        pole->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* udalost) override
    {
        if (udalost->type() != QEvent::KeyPress) return false;
        const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
        if (klavesa != Qt::Key_Return && klavesa != Qt::Key_Enter) return false;
        // interpretText commits the typed text to the value before the callback runs, so the
        // callback sees what was typed; returning false still lets the field handle the key.
        pole_->interpretText();
        priEnteru_();
        return false;
    }

private:
    QDoubleSpinBox* pole_;
    std::function<void()> priEnteru_;
};

} // namespace

// Builds the row arrow–slider–arrow and stores the arrows by slider: the lower slider gets Arrow2
// on the left and Arrow1 on the right, and any other slider gets Arrow3 and Arrow4.
QHBoxLayout* Tfrm_hlavni::RadekPosuvniku(ui::TPosuvnik* posuvnik)
{
    using Smer = ui::TSipka::Smer;
    auto* vlevo = new ui::TSipka(Smer::Vlevo, pnl_hlavni);
    auto* vpravo = new ui::TSipka(Smer::Vpravo, pnl_hlavni);
    const bool spodni = posuvnik == SpodniHranice;
    (spodni ? Arrow2 : Arrow3) = vlevo;
    (spodni ? Arrow1 : Arrow4) = vpravo;
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(0, 0, 0, 0);
    radek->addWidget(vlevo, 0, Qt::AlignTop);
    radek->addWidget(posuvnik, 1);
    radek->addWidget(vpravo, 0, Qt::AlignTop);
    for (ui::TSipka* sipka : {vlevo, vpravo}) {
        sipka->setFixedSize(20, 20);
        // Arrows start in the resting colour; the hover colour is switched in and out by
        // PripojOvladaceUrovni.
        sipka->NastavBarvuSipky(barvaSipky_);
    }
    return radek;
}

void Tfrm_hlavni::PripojOvladaceUrovni()
{
    // Named for whoever looks the controls up (tests, style sheets).
    for (auto [ovladac, jmeno] : std::initializer_list<std::pair<QObject*, const char*>>{
             {HorniHranice, "HorniHranice"}, {SpodniHranice, "SpodniHranice"}, {Arrow1, "Arrow1"},
             {Arrow2, "Arrow2"}, {Arrow3, "Arrow3"}, {Arrow4, "Arrow4"}, {pnl_histogram, "pnl_histogram"},
             {tl_Limity, "tl_Limity"}, {mi_Maximum, "mi_Maximum"}, {mi_ZadejLimit, "mi_ZadejLimit"},
             {rbNepamatovat, "rbNepamatovat"}, {rbPamatovat, "rbPamatovat"}, {rbAutomaticky, "rbAutomaticky"},
             {proMinimum, "proMinimum"}, {proMaximum, "proMaximum"}, {tl_AutoHist, "tl_AutoHist"},
             {cbInverze, "cbInverze"}, {cbSuperpixel, "cbSuperpixel"}, {cbGammaKorekce, "cbGammaKorekce"},
             {fseGamma, "fseGamma"}, {mi_Inverze, "mi_Inverze"}, {mi_SuperpixelCFA, "mi_SuperpixelCFA"},
             {mi_b_zadny, "mi_b_zadny"}, {mi_b_rggb, "mi_b_rggb"}, {mi_b_grbg, "mi_b_grbg"},
             {mi_b_gbrg, "mi_b_gbrg"}, {mi_b_bggr, "mi_b_bggr"}, {mi_JazykCesky, "mi_JazykCesky"},
             {mi_JazykAnglicky, "mi_JazykAnglicky"}, {lbl_Horni, "lbl_Horni"}, {lbl_Spodni, "lbl_Spodni"}})
        ovladac->setObjectName(QLatin1String(jmeno));
    // Each step item's data is its index times 10, and ZmenVelikostKroku divides by 10 to get the
    // index back; for example, index 2 is named "mi_Krok10" and gets data 20. The loop indexes
    // kKroky, so there can be at most 10 step items.
    for (std::size_t i = 0; i < miKroky_.size(); ++i) {
        miKroky_[i]->setObjectName(QStringLiteral("mi_Krok%1").arg(kKroky[i], 0, 'f', 0));
        miKroky_[i]->setData(int(i * 10));
    }
    // Tag 10 sets the maximum range; NastavLimitHistogramu treats any other tag as a request for a
    // typed limit.
    mi_Maximum->setData(10);
    mi_ZadejLimit->setData(20);
    // potvrdLimitEnterem reads these tags back: 10 checks the minimum field, anything else the
    // maximum field.
    proMinimum->setProperty("tag", 10);
    proMaximum->setProperty("tag", 20);
    barvaSipkyPodMysi_ = palette().color(QPalette::Highlight);

    connect(HorniHranice, &ui::TPosuvnik::zmena, this, [this] { ZmenaRozsahuHistogramuHorni(); });
    connect(SpodniHranice, &ui::TPosuvnik::zmena, this, [this] { ZmenaRozsahuHistogramuSpodni(); });
    for (ui::TPosuvnik* posuvnik : {SpodniHranice, HorniHranice}) {
        connect(posuvnik, &ui::TPosuvnik::stiskKlavesy, this,
                [this, posuvnik](QKeyEvent* udalost) { HraniceKeyDown(posuvnik, udalost); });
        connect(posuvnik, &ui::TPosuvnik::stiskMysi, this, [this] { ZacalJsem(); });
        connect(posuvnik, &ui::TPosuvnik::uvolneniMysi, this, [this] { PrestalJsem(); });
    }
    // Arrow1 and Arrow4 raise their slider by one page, and Arrow2 and Arrow3 lower it; for
    // example, with the lower slider at 100 and a page of 10, Arrow1 moves it to 110.
    const std::pair<ui::TSipka*, std::pair<ui::TPosuvnik*, double>> sipky[] = {
        {Arrow1, {SpodniHranice, 1}}, {Arrow2, {SpodniHranice, -1}},
        {Arrow3, {HorniHranice, -1}}, {Arrow4, {HorniHranice, 1}}};
    for (const auto& [sipka, cil] : sipky) {
        connect(sipka, &ui::TSipka::klik, this, [posuvnik = cil.first, smer = cil.second] {
            posuvnik->NastavPozici(posuvnik->Pozice() + smer * posuvnik->VelikostStranky());
        });
        connect(sipka, &ui::TSipka::vstup, this, [this, sipka] { sipka->NastavBarvuSipky(barvaSipkyPodMysi_); });
        connect(sipka, &ui::TSipka::odchod, this, [this, sipka] { sipka->NastavBarvuSipky(barvaSipky_); });
    }

    pnl_histogram->PriKresleni = [this](QPainter& malir) { pnl_histogramPaint(malir); };
    pnl_histogram->PriUvolneni = [this](QMouseEvent* udalost) {
        // A release counts as a click only for the left button inside the panel, so pressing and
        // then dragging out does nothing.
        if (udalost->button() == Qt::LeftButton && pnl_histogram->rect().contains(udalost->position().toPoint()))
            pnl_histogramClick();
    };

    connect(tl_Limity, &QPushButton::clicked, this,
            [this] { kont_limit->popup(tl_Limity->mapToGlobal(QPoint(0, tl_Limity->height()))); });
    for (QAction* limit : {mi_Maximum, mi_ZadejLimit})
        connect(limit, &QAction::triggered, this, [this, limit] { NastavLimitHistogramu(limit->data().toInt()); });
    for (QAction* krok : miKroky_)
        connect(krok, &QAction::triggered, this, [this, krok] { ZmenVelikostKroku(krok->data().toInt()); });

    connect(tl_AutoHist, &QPushButton::clicked, this, [this] { AutomatickeRoztazeni(); });
    connect(mi_Autohist, &QAction::triggered, this, [this] { AutomatickeRoztazeni(); });
    connect(rbAutomaticky, &QRadioButton::clicked, this, [this] { AutomatickeRoztazeni(); });
    connect(proMinimum, &QDoubleSpinBox::editingFinished, this, [this] { proZkontrolujMinimum(); });
    connect(proMaximum, &QDoubleSpinBox::editingFinished, this, [this] { proZkontrolujMaximum(); });
    for (QDoubleSpinBox* pole : {proMinimum, proMaximum})
        new TEnterVPoli(pole, [this, pole] { potvrdLimitEnterem(pole->property("tag").toInt()); });

    connect(cbInverze, &QCheckBox::toggled, this, [this] { cbInverzeChange(); });
    connect(mi_Inverze, &QAction::triggered, this, [this] { mi_InverzeClick(); });
    connect(cbSuperpixel, &QCheckBox::toggled, this, [this] { cbSuperpixelChange(); });
    connect(mi_SuperpixelCFA, &QAction::triggered, this, [this] { mi_SuperpixelCFAClick(); });
    connect(cbGammaKorekce, &QCheckBox::toggled, this, [this] { cbGammaKorekceChange(); });
    connect(fseGamma, &QDoubleSpinBox::valueChanged, this, [this] { fseGammaChange(); });
    for (QAction* vzor : {mi_b_zadny, mi_b_rggb, mi_b_grbg, mi_b_gbrg, mi_b_bggr})
        connect(vzor, &QAction::triggered, this, [this] { ZmenTypBayerFiltru(); });
}

// --- Level sliders --------------------------------------------------------

void Tfrm_hlavni::ZmenaRozsahuHistogramuHorni() { ZmenaRozsahuHistogramu(true); }
void Tfrm_hlavni::ZmenaRozsahuHistogramuSpodni() { ZmenaRozsahuHistogramu(false); }

void Tfrm_hlavni::ZmenaRozsahuHistogramu(bool horni)
{
    // AutomatickeRoztazeni sets NacitaniBezi while it moves the sliders, so this handler stays
    // idle then.
    if (snimek_.NacitaniBezi) return;
    // Stopped so that a pending smooth pass does not run with the old levels.
    CasovacInterpolace->stop();
    {
        // The levels never meet: the slider that moved gives way.
        const QSignalBlocker blokace(horni ? HorniHranice : SpodniHranice);
        // The blocker keeps the correction from re-entering this handler. For example, with the
        // lower slider at 50 and the upper moved to 50, the upper is set to 51.
        if (horni && HorniHranice->Pozice() <= SpodniHranice->Pozice())
            HorniHranice->NastavPozici(SpodniHranice->Pozice() + 1);
        if (!horni && SpodniHranice->Pozice() >= HorniHranice->Pozice())
            SpodniHranice->NastavPozici(HorniHranice->Pozice() - 1);
    }
    // The positions are copied only after the correction, so limity_ always holds a lower level
    // below the upper one.
    limity_.HorniPozice = HorniHranice->Pozice();
    limity_.SpodniPozice = SpodniHranice->Pozice();
    ZobrazPozice();
    (horni ? lbl_Horni : lbl_Spodni)->repaint();

    if (SeznamSouboru()->count() == 0) return;
    // If the thumbnail mode does not take the change, the main image and the output are redrawn
    // instead.
    if (!nahledy_->ObnovNahledyVRezimu(SeznamSouboru()->currentRow())) {
        PrekresliObraz();
        pbVystup->update();
    }
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    // Smoothing is rescheduled only when no slider is being dragged, the zoom is below 100 and
    // automatic interpolation is on.
    if (!tazeniPosuvniku_ && priblizeni_ < 100 && mi_IntAuto->isChecked()) CasovacInterpolace->start();
}

void Tfrm_hlavni::HraniceKeyDown(ui::TPosuvnik* posuvnik, QKeyEvent* udalost)
{
    switch (udalost->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Right: posuvnik->NastavPozici(posuvnik->Pozice() + posuvnik->VelikostStranky()); break;
    case Qt::Key_PageDown:
    case Qt::Key_Left: posuvnik->NastavPozici(posuvnik->Pozice() - posuvnik->VelikostStranky()); break;
    default: break;
    }
    // Accepted for every key, including ones not handled above.
    udalost->accept(); // the slider's own key handling never runs
}

// While this is set, level changes do not start the interpolation timer.
void Tfrm_hlavni::ZacalJsem() { tazeniPosuvniku_ = true; }

void Tfrm_hlavni::PrestalJsem()
{
    // When dragging ends, the checkerboard and the output are refreshed once.
    tazeniPosuvniku_ = false;
    if (pbSachovnice->isVisible()) pbSachovnice->update();
    prekreslitVystup_ = true;
    if (!nahledy_->ObnovNahledyVRezimu(-1)) pbVystup->update();
}

// --- Histogram panel ------------------------------------------------------

void Tfrm_hlavni::pnl_histogramClick()
{
    // A click switches the histogram between the stretched and the original view.
    zobrazitUpravenyHistogram_ = !zobrazitUpravenyHistogram_;
    pnl_histogram->update();
}

void Tfrm_hlavni::pnl_histogramPaint(QPainter& malir)
{
    // Nothing is painted while a recalculation runs.
    if (prepocetBezi_) return;
    const QRect klient = pnl_histogram->rect();
    malir.fillRect(klient, Qt::black);
    const QImage histogram = ObrazBitmapy(zobrazitUpravenyHistogram_ ? bmpHst_ : bmpHstPuvodni_);
    if (!histogram.isNull()) malir.drawImage(klient, histogram);

    // "Stretched" at the right edge, "Original" before it with a "W" between.
    const QString upraveny = ui::Texty[33], puvodni = ui::Texty[32];
    const QFontMetrics miry = malir.fontMetrics();
    const int uprostred = 5 + miry.ascent();
    malir.setPen(zobrazitUpravenyHistogram_ ? kLimetkova : kTmaveZelena);
    malir.drawText(klient.width() - 15 - miry.horizontalAdvance(upraveny), uprostred, upraveny);
    malir.setPen(zobrazitUpravenyHistogram_ ? kTmaveZelena : kLimetkova);
    // The second caption ends where the first begins, less the width of a "W", which serves as the
    // gap between them.
    malir.drawText(klient.width() - 15 - miry.horizontalAdvance(puvodni + upraveny + QLatin1Char('W')), uprostred,
                   puvodni);
}

// --- Range and step -------------------------------------------------------

void Tfrm_hlavni::NastavLimitHistogramu(int tag)
{
    if (tag == 10) {
        NastavMaximumUrovni();
    } else {
        // The dialog returns 0 when no limit was given, and then nothing changes.
        const std::int64_t limit = ZeptejSeNaLimit(snimek_.TridaDat);
        if (limit == 0) return;
        uzivatelskyLimit_ = true;
        limity_.HorniMaximum = double(limit);
        // The lower maximum is one below the upper one; for example, a limit of 4096 gives an
        // upper maximum of 4096 and a lower maximum of 4095.
        limity_.SpodniMaximum = double(limit) - 1;
        NastavPosuvniky();
    }
    // Runs the upper handler so that the new range is applied, with the correction and the redraw
    // it makes.
    ZmenaRozsahuHistogramuHorni();
}

std::int64_t Tfrm_hlavni::ZeptejSeNaLimit(std::int32_t trida)
{
    ui::Tfrm_limit frm_limit(this);
    // The dialog opens at the top-left corner of the range button.
    return frm_limit.Zeptej(trida, tl_Limity->mapToGlobal(QPoint(0, 0)));
}

void Tfrm_hlavni::ZmenVelikostKroku(int tag)
{
    const std::size_t index = std::size_t(tag / 10);
    double krok = kKroky[index];
    // For any data class other than 2, steps above 1000 are clipped to 1000 and the 1000 item is
    // checked instead; for example, tag 80 would give 1000000 but gives 1000.
    if (snimek_.TridaDat != 2 && krok > 1000) {
        miKroky_[kKrok1000]->setChecked(true);
        krok = 1000;
    }
    NastavKrok(krok);
}

// --- Automatic stretch ----------------------------------------------------

void Tfrm_hlavni::proZkontrolujMinimum()
{
    // Keeps the minimum 0.1 below the maximum; for example, a minimum of 99 against a maximum of
    // 98 becomes 97.9.
    if (proMinimum->value() >= proMaximum->value()) proMinimum->setValue(proMaximum->value() - 0.1);
}

void Tfrm_hlavni::proZkontrolujMaximum()
{
    if (proMinimum->value() >= proMaximum->value()) proMaximum->setValue(proMinimum->value() + 0.1);
}

void Tfrm_hlavni::potvrdLimitEnterem(int tag)
{
    if (tag == 10)
        proZkontrolujMinimum();
    else
        proZkontrolujMaximum();
    // After the check, the stretch runs through the button unless the thumbnail mode took the
    // change.
    if (!nahledy_->ObnovNahledyVRezimu(-1)) tl_AutoHist->click();
}

void Tfrm_hlavni::AutomatickeRoztazeni()
{
    if (zobrazeni_.VystupniBitmapa.Prazdna() || prepocetBezi_) return;
    // Marks the stretch as work for its whole scope, so input waits for it.
    const TStrazPrace::TPrace prace(*straz_);
    // The sliders move several times below; their handlers stay idle.
    const bool nacitani = snimek_.NacitaniBezi;
    // The old value is saved and restored at the end rather than cleared, so a load that was
    // already running keeps its flag.
    snimek_.NacitaniBezi = true;
    straz_->ZpracujUdalosti();

    // The histogram is computed once per snapshot and then reused.
    if (!snimek_.HistogramZjisten) {
        ZjistiHistogram();
        snimek_.HistogramZjisten = true;
    }
    // Resets to the full range first, so the search covers all levels; the upper handler that this
    // triggers returns early because NacitaniBezi is set.
    NastavLimitHistogramu(10);
    // The two percentage fields, the data class and the current positions drive the search for the
    // new levels.
    const TUrovne urovne = NajdiUrovneRoztazeni(histogramSnimku_.Histogram, proMinimum->value(), proMaximum->value(),
                                                snimek_.TridaDat, {limity_.SpodniPozice, limity_.HorniPozice},
                                                kumulativni_);
    limity_.SpodniPozice = urovne.Spodni;
    limity_.HorniPozice = urovne.Horni;
    NastavPosuvniky();
    lbl_Horni->repaint();
    lbl_Spodni->repaint();

    PrekresliObraz();
    straz_->ZpracujUdalosti();
    nahledy_->ObnovNahledyVRezimu(-1);
    snimek_.NacitaniBezi = nacitani;
    // The output is repainted only if a change earlier flagged it.
    if (prekreslitVystup_) pbVystup->update();
}

// Keys A, N and P choose the level mode; A, like a click on the radio
// button, also runs the stretch.
void Tfrm_hlavni::KlavesaRezimuUrovni(int klavesa)
{
    if (klavesa == Qt::Key_N) rbNepamatovat->setChecked(true);
    if (klavesa == Qt::Key_P) rbPamatovat->setChecked(true);
    // A clicks only when Automatic is not already checked, so pressing it again does not rerun the
    // stretch.
    if (klavesa == Qt::Key_A && !rbAutomaticky->isChecked()) rbAutomaticky->click();
}

// --- Inversion, superpixel, gamma, pattern --------------------------------

void Tfrm_hlavni::SpustInterpolaciVeSkalovani()
{
    // The interpolation timer starts only when both scaling and automatic interpolation are
    // checked.
    if (cbSkalovani->isChecked() && mi_IntAuto->isChecked()) CasovacInterpolace->start();
}

void Tfrm_hlavni::cbInverzeChange()
{
    // Only the checkbox drives the work: the menu item just mirrors it, and mi_InverzeClick sets
    // the checkbox, whose toggled signal leads back here.
    mi_Inverze->setChecked(cbInverze->isChecked());
    // With no bitmap shown, only the menu state is synced.
    if (zobrazeni_.VystupniBitmapa.Prazdna()) return;
    CasovacInterpolace->stop();
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    PrekresliObraz();
    SpustInterpolaciVeSkalovani();
}

void Tfrm_hlavni::mi_InverzeClick() { cbInverze->setChecked(mi_Inverze->isChecked()); }

void Tfrm_hlavni::cbSuperpixelChange()
{
    mi_SuperpixelCFA->setChecked(cbSuperpixel->isChecked());
    if (zobrazeni_.VystupniBitmapa.Prazdna()) return;
    CasovacInterpolace->stop();
    // The mapping lays the view out again for whichever bitmap is shown,
    // the loupe window included.
    PrekresliObraz();
    SpustInterpolaciVeSkalovani();
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    pbVystup->update();
}

void Tfrm_hlavni::mi_SuperpixelCFAClick() { cbSuperpixel->setChecked(mi_SuperpixelCFA->isChecked()); }

void Tfrm_hlavni::cbGammaKorekceChange()
{
    // The gamma table is rebuilt even when no image is shown, so it is ready for the next one.
    PostavGammu();
    if (zobrazeni_.VystupniBitmapa.Prazdna()) return;
    CasovacInterpolace->stop();
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    if (!nahledy_->ObnovNahledyVRezimu(-1)) PrekresliObraz();
    SpustInterpolaciVeSkalovani();
}

void Tfrm_hlavni::fseGammaChange()
{
    PostavGammu();
    // With gamma correction off, a value change only rebuilds the table.
    if (!cbGammaKorekce->isChecked() || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    if (!nahledy_->ObnovNahledyVRezimu(-1)) PrekresliObraz();
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    pbVystup->update();
}

void Tfrm_hlavni::ZmenTypBayerFiltru()
{
    // A pattern change always redraws, even when no image is loaded.
    PrekresliObraz();
    pbVystup->update();
}

} // namespace kveldor
