// The image view: layout at a zoom or scaled to the window, painting (a
// visible-part copy at 100 %, a cached reduced view below it, Lanczos on
// request), zoom by menu and wheel, panning, the coordinates label, the
// loupe frame and the smoothing modes.
#include "RizeniPohledu.h"

#include "LanczosSkalovani.h"
#include "PanelInformaci.h"
#include "PixelPodUkazatelem.h"
#include "PlochaObrazu.h"
#include "Priblizeni.h"
#include "VyrezLupy.h"

#include "engine/Bitmapa.h"
#include "engine/Vlakna.h"
#include "engine/Zmenseni.h"
#include "engine/Zobrazeni.h"
#include "formats/definice.h"
#include "formats/runlog.h"
#include "support/Nastaveni.h"
#include "support/Popisky.h"
#include "support/jazyk.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kveldor {

// Wraps the bitmap's pixels without copying, four bytes per pixel, so the image is valid only
// while the bitmap keeps its buffer; the thumbnail receiver copies it for that reason. An empty
// bitmap gives a null image.
QImage ObrazBitmapy(const TBitmapa& bitmapa)
{
    if (bitmapa.Prazdna()) return QImage();
    return QImage(bitmapa.Pixely.data(), int(bitmapa.Sirka), int(bitmapa.Vyska), int(bitmapa.Sirka) * 4,
                  QImage::Format_RGB32);
}

// Guards nest: each one remembers the flag it found and restores it, so an inner guard's end does
// not clear an outer one.
TRizeniPohledu::TPrepocet::TPrepocet(TRizeniPohledu& pohled) : pohled_(pohled), predtim_(pohled.prepocetBezi_)
{
    pohled_.prepocetBezi_ = true;
}

TRizeniPohledu::TPrepocet::~TPrepocet() { pohled_.prepocetBezi_ = predtim_; }

TRizeniPohledu::TRizeniPohledu(TOknoPohledu& okno, const TStavSnimku& snimek, const TZobrazeni& zobrazeni,
                               TPracovniVlakna& vlakna, QWidget& rodic)
    : QObject(&rodic), okno_(okno), snimek_(snimek), zobrazeni_(zobrazeni), vlakna_(vlakna), rodic_(rodic)
{
}

void TRizeniPohledu::VytvorPlochu()
{
    // The viewport starts black; NastavBarvuPozadi changes the same palette role later.
    scrollBox_ = new THlavniScrollBox(&rodic_);
    QPalette paleta = scrollBox_->viewport()->palette();
    paleta.setColor(scrollBox_->viewport()->backgroundRole(), Qt::black);
    scrollBox_->viewport()->setPalette(paleta);
    scrollBox_->viewport()->setAutoFillBackground(true);

    // The paint surface starts at 1×1, and Rozvrhni gives it a real size once an image is there.
    plocha_ = new TPlochaObrazu(nullptr);
    plocha_->resize(1, 1);
    scrollBox_->setWidget(plocha_);
    scrollBox_->ZarovnejNaKlienta(true);

    lbl_Souradnice = new QLabel(plocha_);
    lbl_Souradnice->setAutoFillBackground(true);
    QPalette popisek = lbl_Souradnice->palette();
    popisek.setColor(QPalette::Window, Qt::black);
    popisek.setColor(QPalette::WindowText, Qt::white);
    lbl_Souradnice->setPalette(popisek);
    lbl_Souradnice->hide();

    casovac_ = new QTimer(&rodic_);
    // The timer drives delayed smoothing. It is repeating, but PriCasovaci stops it at the first
    // tick, so each start gives one smoothing after 2 s.
    casovac_->setInterval(2000);
    casovac_->setSingleShot(false);
    connect(casovac_, &QTimer::timeout, this, [this] { PriCasovaci(); });

    // The surface reports painting, resizing and the mouse through these callbacks; Ukonci clears
    // most of them.
    plocha_->PriKresleni = [this](QPainter& malir) { PriKresleni(malir); };
    plocha_->PriZmeneVelikosti = [this] { PriZmeneVelikostiPlochy(); };
    plocha_->PriStisku = [this](QMouseEvent* u) { PriStisku(u); };
    plocha_->PriPohybu = [this](QMouseEvent* u) { PriPohybu(u); };
    plocha_->PriUvolneni = [this](QMouseEvent* u) { PriUvolneni(u); };
    plocha_->PriVstupu = [this] {
        if (souradnice_) lbl_Souradnice->show();
    };
    plocha_->PriOdchodu = [this] {
        if (souradnice_) lbl_Souradnice->hide();
        // Leaving the surface clears the pixel readout.
        okno_.UkazatelNadPixelem(std::nullopt);
    };
    // The wheel callback returns whether the event was consumed.
    scrollBox_->PriKolecku = [this](QWheelEvent* u) { return PriKolecku(u); };
    scrollBox_->PriKliknuti = [this] { scrollBox_->setFocus(); };
}

void TRizeniPohledu::VytvorRadekSkalovani(QVBoxLayout& sloupec, QWidget* rodic)
{
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(0, 0, 0, 0);
    sloupec.addLayout(radek);
    cbSkalovani = new QCheckBox(rodic);
    // The fit-to-window box stays disabled until Povol enables it.
    cbSkalovani->setEnabled(false);
    tl_Priblizeni = new QPushButton(QStringLiteral("100 %"), rodic);
    radek->addWidget(cbSkalovani, 1);
    radek->addWidget(tl_Priblizeni);

    kont_priblizeni = new QMenu(&rodic_);
    // Each zoom item keeps its percentage as data and goes through NastavPriblizeni, which adjusts
    // the value for the image's shorter side.
    for (int procent : {800, 400, 200, 100, 75, 50, 25, 10}) {
        QAction* polozka = kont_priblizeni->addAction(QString::number(procent) + QLatin1Char('%'));
        polozka->setData(procent);
        connect(polozka, &QAction::triggered, this, [this, procent] { NastavPriblizeni(procent); });
    }
    connect(tl_Priblizeni, &QPushButton::clicked, this,
            [this] { kont_priblizeni->popup(tl_Priblizeni->mapToGlobal(QPoint(0, tl_Priblizeni->height()))); });
    // The checkbox holds the fit state: the menu item only forwards to it, and this handler copies
    // the state back to the item and lays the view out again.
    connect(cbSkalovani, &QCheckBox::toggled, this, [this](bool zapnuto) {
        skalovat_ = zapnuto;
        if (mi_Skalovani) mi_Skalovani->setChecked(zapnuto);
        Rozvrhni();
    });
}

void TRizeniPohledu::PridejDoNabidky(QMenu& nabidka)
{
    const auto zaskrtavaci = [](QMenu& menu) {
        QAction* polozka = menu.addAction(QString());
        polozka->setCheckable(true);
        return polozka;
    };
    mi_Skalovani = zaskrtavaci(nabidka);
    mi_Skalovani->setChecked(skalovat_);
    // Setting the box to the item's own state emits toggled once; the handler's setChecked on the
    // item then changes nothing, so no loop forms.
    connect(mi_Skalovani, &QAction::triggered, this, [this](bool zapnuto) { cbSkalovani->setChecked(zapnuto); });

    MenuItem3 = nabidka.addMenu(QString());
    mi_IntVyp = zaskrtavaci(*MenuItem3);
    mi_IntKlik = zaskrtavaci(*MenuItem3);
    mi_IntAuto = zaskrtavaci(*MenuItem3);
    // The group makes the three smoothing modes exclusive, with "on click" checked at the start.
    auto* skupina = new QActionGroup(&rodic_);
    for (QAction* polozka : {mi_IntVyp, mi_IntKlik, mi_IntAuto}) skupina->addAction(polozka);
    mi_IntKlik->setChecked(true);
    connect(mi_IntVyp, &QAction::triggered, this, [this] { NastavHlazeni(kHlazeniVypnuto); });
    connect(mi_IntKlik, &QAction::triggered, this, [this] { NastavHlazeni(kHlazeniNaKliknuti); });
    connect(mi_IntAuto, &QAction::triggered, this, [this] { NastavHlazeni(kHlazeniAutomaticky); });

    mi_SouradniceVeSnimku = zaskrtavaci(nabidka);
    connect(mi_SouradniceVeSnimku, &QAction::triggered, this, [this](bool zapnuto) {
        // Turning the readout off hides the label at once; turning it on waits for the next
        // pointer move.
        souradnice_ = zapnuto;
        if (!zapnuto) lbl_Souradnice->hide();
    });
}

void TRizeniPohledu::PridejMetodyPrekresleni(QMenu& nabidka)
{
    MenuItem11 = nabidka.addMenu(QString());
    auto* skupina = new QActionGroup(&rodic_);
    const std::pair<QAction**, TMetoda> metody[] = {
        {&MenuItem13, kMetodaNativni}, {&MenuItem14, kMetodaPreskakovanim}, {&MenuItem15, kMetodaPrumerovanim}};
    for (const auto& [polozka, metoda] : metody) {
        *polozka = MenuItem11->addAction(QString());
        (*polozka)->setCheckable(true);
        skupina->addAction(*polozka);
        connect(*polozka, &QAction::triggered, this, [this, metoda] { NastavMetodu(metoda); });
    }
    // Averaging is the default redraw method.
    MenuItem15->setChecked(true);
    MenuItem13->setObjectName(QStringLiteral("MenuItem13"));
    MenuItem14->setObjectName(QStringLiteral("MenuItem14"));
    MenuItem15->setObjectName(QStringLiteral("MenuItem15"));
}

void TRizeniPohledu::NastavPopisky()
{
    ui::PouzijPopisky({
        {cbSkalovani, ui::kTextSkalovatDoOkna},
        {mi_Skalovani, ui::kTextSkalovatDoOkna},
        {MenuItem3, ui::kTextHladkaInterpolace},
        {mi_IntVyp, ui::kTextVypnout},
        {mi_IntKlik, ui::kTextPoKliknutiNaObraz},
        {mi_IntAuto, ui::kTextZpozdene},
        {mi_SouradniceVeSnimku, ui::kTextZobrazSouradniceVeSnimku},
        {MenuItem11, ui::kTextMetodaPrekresleniObrazku},
        {MenuItem13, ui::kTextNativniSystemove},
        {MenuItem14, ui::kTextVynechejPixely},
        {MenuItem15, ui::kTextPrumerujPixely},
    });
    // Done here so the status text also follows the chosen language.
    ZobrazRezimHlazeni();
}

void TRizeniPohledu::PouzijNastaveni(const ui::TNastaveni& n)
{
    {
        // The signal is blocked so loading settings does not lay out through the toggled handler;
        // skalovat_ and the menu item are set by hand below.
        const QSignalBlocker skalovani(cbSkalovani);
        cbSkalovani->setChecked(n.skalovat);
    }
    skalovat_ = n.skalovat;
    mi_Skalovani->setChecked(n.skalovat);
    const int hlazeni = n.ZaskrtnutaInterpolace();
    (hlazeni == kHlazeniVypnuto ? mi_IntVyp : hlazeni == kHlazeniAutomaticky ? mi_IntAuto : mi_IntKlik)->setChecked(true);
    // For the automatic mode this may request a smoothed view at once.
    NastavHlazeni(hlazeni);
    rezimHlazeni_ = n.interpolace; // a value outside 0..2 is kept as it was read
    // 0 is native, 1 is skipping, and any other value is averaging.
    metoda_ = n.metoda_prekresleni == 0 ? kMetodaNativni
              : n.metoda_prekresleni == 1 ? kMetodaPreskakovanim
                                          : kMetodaPrumerovanim;
    (metoda_ == kMetodaNativni ? MenuItem13 : metoda_ == kMetodaPreskakovanim ? MenuItem14 : MenuItem15)->setChecked(true);
}

void TRizeniPohledu::UlozNastaveni(ui::TNastaveni& n) const
{
    n.skalovat = skalovat_;
    // The normalised mode is saved, not the raw value kept in rezimHlazeni_.
    n.interpolace = hlazeni_;
    n.metoda_prekresleni = metoda_;
}

void TRizeniPohledu::SledujVelikost()
{
    // Until this is called, box resizes neither prepare memory nor recompute the fit zoom.
    scrollBox_->PriZmeneVelikosti = [this] { PriZmeneVelikostiBoxu(); };
}

// Every view fits the scroll box: its memory is made when the box is shown
// or grows, not in the middle of a load.
void TRizeniPohledu::PripravPamet()
{
    // maximumViewportSize is the viewport without scroll bars, so the prepared memory covers the
    // largest view.
    const QSize klient = scrollBox_->maximumViewportSize();
    zobrazena_.Priprav(klient.width(), klient.height());
}

void TRizeniPohledu::Ukonci()
{
    // Stopping the timer and clearing the paint, resize, mouse and wheel callbacks keeps late
    // events from reaching this controller.
    casovac_->stop();
    plocha_->PriKresleni = nullptr;
    plocha_->PriZmeneVelikosti = nullptr;
    plocha_->PriStisku = plocha_->PriPohybu = plocha_->PriUvolneni = nullptr;
    scrollBox_->PriZmeneVelikosti = nullptr;
    scrollBox_->PriKolecku = nullptr;
}

// --- Layout and zoom ------------------------------------------------------

QImage TRizeniPohledu::ZdrojovaBitmapa() const
{
    // The superpixel bitmap is used only when the window asks for it and it holds pixels;
    // otherwise the output bitmap is used.
    return ObrazBitmapy(okno_.Superpixel() && !zobrazeni_.SuperpixelBitmapa.Prazdna() ? zobrazeni_.SuperpixelBitmapa
                                                                                      : zobrazeni_.VystupniBitmapa);
}

bool TRizeniPohledu::LupaZobrazena() const
{
    const TPanelInformaci* panel = okno_.PanelInformaci();
    // The loupe frame counts as shown only in loupe mode with the panel visible.
    return panel->RezimSachovnice() == kLupa && panel->isVisible();
}

void TRizeniPohledu::AktualizujTlacitkoPriblizeni()
{
    tl_Priblizeni->setText(QString::number(priblizeni_) + QStringLiteral(" %"));
}

void TRizeniPohledu::Rozvrhni()
{
    if (!okno_.SouborVybran() || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    QScrollBar* vodorovny = scrollBox_->horizontalScrollBar();
    QScrollBar* svisly = scrollBox_->verticalScrollBar();
    // The scroll position is saved first, because resizing the surface can clamp it; it is
    // restored after the resize.
    const int x = vodorovny->value(), y = svisly->value();
    casovac_->stop();
    {
        // prepocetBezi_ stays set through the resize, so paints and wheel zooms that arrive
        // meanwhile are skipped.
        const TPrepocet prepocet(*this);
        const QImage zdroj = ZdrojovaBitmapa();
        if (skalovat_) {
            const QSize klient = scrollBox_->maximumViewportSize();
            // An image smaller than the view on both sides is shown at its own size. Otherwise the
            // surface follows the viewport, and the zoom becomes the fit percentage from the
            // surface's size.
            if (zdroj.width() < klient.width() && zdroj.height() < klient.height()) {
                scrollBox_->ZarovnejNaKlienta(false);
                plocha_->resize(zdroj.size());
            } else {
                scrollBox_->ZarovnejNaKlienta(true);
            }
            plocha_->setCursor(Qt::ArrowCursor);
            priblizeni_ = PriblizeniDoOkna(zdroj.width(), zdroj.height(), plocha_->width(), plocha_->height());
            AktualizujTlacitkoPriblizeni();
            if (hlazeni_ == kHlazeniAutomaticky) casovac_->start();
        } else {
            scrollBox_->ZarovnejNaKlienta(false);
            // Example: 50 % of a 6000×4000 image gives a 3000×2000 surface.
            plocha_->resize(int(std::trunc(priblizeni_ * 0.01 * zdroj.width())),
                            int(std::trunc(priblizeni_ * 0.01 * zdroj.height())));
            plocha_->setCursor(Qt::CrossCursor);
        }
        vodorovny->setValue(x);
        svisly->setValue(y);
    }
    // The view is marked dirty so the next paint rebuilds it at the new size.
    Zneplatni();
    plocha_->update();
    if (souradnice_) lbl_Souradnice->hide();
    TPanelInformaci* panel = okno_.PanelInformaci();
    // In loupe mode the crop is computed again for the new layout.
    if (panel->RezimSachovnice() == kLupa) ObnovLupu();
    panel->ObnovNavigaci();
}

void TRizeniPohledu::PoZmenePriblizeni()
{
    // The new zoom is first shown without smoothing.
    hladkeZobrazeno_ = false;
    {
        // The box is cleared silently, so its toggled handler does not lay out a second time;
        // Rozvrhni runs once below.
        const QSignalBlocker blokace(cbSkalovani);
        cbSkalovani->setChecked(false);
    }
    skalovat_ = false;
    mi_Skalovani->setChecked(false);
    Rozvrhni();
}

void TRizeniPohledu::NastavPriblizeni(int procent)
{
    auto nove = static_cast<std::int16_t>(procent);
    // Without samples the percentage is only stored and shown, as there is no view to zoom.
    if (snimek_.SirkaSnimku == 0 || snimek_.VyskaSnimku == 0) {
        priblizeni_ = nove;
        AktualizujTlacitkoPriblizeni();
        return;
    }
    // The request is adjusted for the shorter image side, then applied around the viewport's
    // centre.
    nove = PriblizeniProKratsiStranu(nove, std::min(snimek_.SirkaSnimku, snimek_.VyskaSnimku));
    ZmenPriblizeni(nove, scrollBox_->viewport()->rect().center());
}

void TRizeniPohledu::PriblizOKrok(bool dovnitr) { PriblizKolem(dovnitr, scrollBox_->viewport()->rect().center()); }

void TRizeniPohledu::PriblizKolem(bool dovnitr, QPoint bodPohledu)
{
    if (zobrazeni_.VystupniBitmapa.Prazdna()) return;
    // Zooming in and out both step from the current zoom; the step down also gets the shorter
    // image side.
    ZmenPriblizeni(dovnitr ? PriblizeniKolecekNahoru(priblizeni_)
                           : PriblizeniKolecekDolu(priblizeni_, std::min(snimek_.SirkaSnimku, snimek_.VyskaSnimku)),
                   bodPohledu);
}

QPointF TRizeniPohledu::MeritkoKresleni() const
{
    // Above 100 % every source pixel is drawn at the zoom factor on both axes.
    if (priblizeni_ > 100) return {priblizeni_ * 0.01, priblizeni_ * 0.01};
    const QImage zdroj = ZdrojovaBitmapa();
    if (priblizeni_ == 100 || zdroj.isNull()) return {1, 1};
    // As the reduced view is built: one factor for the box, whole pixels per side.
    if (plocha_->width() >= zdroj.width() && plocha_->height() >= zdroj.height()) return {1, 1};
    const double e = std::min(double(plocha_->width()) / zdroj.width(), double(plocha_->height()) / zdroj.height());
    return {std::max(1.0, std::trunc(zdroj.width() * e)) / zdroj.width(),
            std::max(1.0, std::trunc(zdroj.height() * e)) / zdroj.height()};
}

void TRizeniPohledu::ZmenPriblizeni(std::int16_t nove, QPoint bodPohledu)
{
    // The same zoom is ignored unless fit mode is on, in which case the call still leaves fit
    // mode.
    if (nove == priblizeni_ && !skalovat_) return;
    QScrollBar* vodorovny = scrollBox_->horizontalScrollBar();
    QScrollBar* svisly = scrollBox_->verticalScrollBar();
    const QPoint posun(vodorovny->value(), svisly->value());
    QPointF bodObrazu = kotva_.BodObrazu;
    // Repeated steps at the same point with no scrolling between them reuse the first step's image
    // point, so rounded scroll values do not let the image drift under the pointer.
    if (!kotva_.Plati || kotva_.Bod != bodPohledu || kotva_.Posun != posun) {
        // Where the image is drawn now: the paint box's place in the viewport.
        const QPointF meritko = MeritkoKresleni();
        const QPointF naPlose(bodPohledu - plocha_->pos());
        // The image point under bodPohledu at the old scale; subtracting the surface's position
        // also covers a centred image.
        bodObrazu = QPointF(naPlose.x() / meritko.x(), naPlose.y() / meritko.y());
    }
    priblizeni_ = nove;
    AktualizujTlacitkoPriblizeni();
    PoZmenePriblizeni();
    // An image narrower than the view is centred by the box; the ranges are 0 then.
    const QPointF meritko = MeritkoKresleni();
    // Scrolls so the same image point comes back under bodPohledu. Example: image point 500 at 200
    // % and viewport x 300 give scroll 700. The scroll bars clamp the result.
    vodorovny->setValue(int(std::lround(bodObrazu.x() * meritko.x() - bodPohledu.x())));
    svisly->setValue(int(std::lround(bodObrazu.y() * meritko.y() - bodPohledu.y())));
    // The anchor stores the scroll values as clamped, so the next step's comparison matches what
    // the bars hold.
    kotva_ = {bodPohledu, QPoint(vodorovny->value(), svisly->value()), bodObrazu, true};
}

void TRizeniPohledu::PrizpusobPriblizeni(std::uint32_t sirka, std::uint32_t vyska)
{
    // A zero side leaves the zoom as it was.
    if (sirka == 0 || vyska == 0) return;
    priblizeni_ = PriblizeniProKratsiStranu(priblizeni_, std::min(sirka, vyska));
    AktualizujTlacitkoPriblizeni();
}

void TRizeniPohledu::PrepniSkalovani()
{
    // The toggled handler has already updated skalovat_, so the test sees the new state; leaving
    // fit mode zooms to 100 %.
    cbSkalovani->setChecked(!skalovat_);
    if (!skalovat_) NastavPriblizeni(100);
}

void TRizeniPohledu::Povol(bool povolit) { cbSkalovani->setEnabled(povolit); }

void TRizeniPohledu::Vycisti()
{
    scrollBox_->ZarovnejNaKlienta(true);
    lbl_Souradnice->move(0, 0);
    lbl_Souradnice->clear();
}

void TRizeniPohledu::NastavBarvuPozadi(const QColor& barva)
{
    QWidget* pozadi = scrollBox_->viewport();
    QPalette paleta = pozadi->palette();
    paleta.setColor(pozadi->backgroundRole(), barva);
    pozadi->setPalette(paleta);
    plocha_->update();
}

void TRizeniPohledu::ZrusLupu()
{
    // The frame and the crop reset to the fixed rectangle from (0,0) to (100,100), and the panel
    // is given the same crop.
    ramecekLupy_ = vyrezLupy_ = QRect(QPoint(0, 0), QPoint(100, 100));
    okno_.PanelInformaci()->NastavVyrezLupy(vyrezLupy_);
}

bool TRizeniPohledu::PriKolecku(QWheelEvent* udalost)
{
    // Only Ctrl+wheel zooms, and never during layout or painting; false leaves the event
    // unconsumed.
    if (!(udalost->modifiers() & Qt::ControlModifier) || prepocetBezi_ || kresleniBezi_) return false;
    const int krok = udalost->angleDelta().y();
    // A zero vertical step, such as a purely horizontal wheel, is consumed without zooming.
    if (krok != 0) PriblizKolem(krok > 0, udalost->position().toPoint());
    return true;
}

void TRizeniPohledu::PriZmeneVelikostiBoxu()
{
    prekreslit_ = true;
    PripravPamet();
    const QImage zdroj = ZdrojovaBitmapa();
    // In fit mode the percentage is computed again from the surface's current size.
    if (skalovat_ && snimek_.SirkaSnimku != 0 && snimek_.VyskaSnimku != 0 && !zdroj.isNull())
        priblizeni_ = PriblizeniDoOkna(zdroj.width(), zdroj.height(), plocha_->width(), plocha_->height());
    AktualizujTlacitkoPriblizeni();
}

void TRizeniPohledu::PriZmeneVelikostiPlochy()
{
    // A surface resize invalidates the view and restarts delayed smoothing in fit mode.
    casovac_->stop();
    Zneplatni();
    SpustHlazeniVeSkalovani();
}

// --- Redraw ---------------------------------------------------------------

void TRizeniPohledu::Zneplatni()
{
    prekreslit_ = true;
    hladkeZobrazeno_ = false;
}

void TRizeniPohledu::Prekresli() { plocha_->update(); }

void TRizeniPohledu::PrekresliHned() { plocha_->repaint(); }

void TRizeniPohledu::PrekresliZneplatneny()
{
    // Nothing is painted again unless something marked the view dirty.
    if (prekreslit_) plocha_->update();
}

void TRizeniPohledu::ZastavHlazeni() { casovac_->stop(); }

void TRizeniPohledu::SpustHlazeniVeSkalovani()
{
    if (skalovat_ && hlazeni_ == kHlazeniAutomaticky) casovac_->start();
}

void TRizeniPohledu::SpustHlazeniZmenseneho()
{
    if (priblizeni_ < 100 && hlazeni_ == kHlazeniAutomaticky) casovac_->start();
}

void TRizeniPohledu::PriKresleni(QPainter& malir)
{
    // With no output the surface is filled with the viewport colour, plus the error texts if the
    // load failed.
    if (zobrazeni_.VystupniBitmapa.Prazdna()) {
        const QWidget* pozadi = scrollBox_->viewport();
        malir.fillRect(plocha_->rect(), pozadi->palette().color(pozadi->backgroundRole()));
        if (snimek_.ChybaSouboru != 0) {
            QFont pismo = malir.font();
            pismo.setPointSize(20);
            malir.setFont(pismo);
            malir.setPen(QColor(255, 0, 0));
            const QString text = okno_.TextChybyObrazu();
            const QFontMetrics miry(pismo);
            // The status line is centred horizontally and vertically on the surface.
            malir.drawText(plocha_->width() / 2 - miry.horizontalAdvance(text) / 2,
                           plocha_->height() / 2 - miry.height() / 2 + miry.ascent(), text);
            // The reader's reason under the status, smaller, wrapped to the view.
            pismo.setPointSize(11);
            malir.setFont(pismo);
            // The reason starts a third of a line height below the status line.
            const int horni = plocha_->height() / 2 + miry.height() / 2 + miry.height() / 3;
            malir.drawText(QRect(10, horni, plocha_->width() - 20, plocha_->height() - horni),
                           Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, okno_.DuvodChybyObrazu());
        }
        return;
    }
    // During layout the sizes do not agree yet, so nothing is drawn.
    if (prepocetBezi_) return;
    if (snimek_.NacitaniBezi && prekreslit_) {
        // Mid-load the bitmap is not mapped yet: the last view stays until
        // the load ends and repaints, instead of showing stale pixels.
        malir.drawImage(pocatekZobrazene_, zobrazena_.Obraz());
        return;
    }
    // While this flag is set, wheel zooms are refused.
    kresleniBezi_ = true;
    const Stopky stopky;
    const QImage zdroj = ZdrojovaBitmapa();
    if (priblizeni_ == 100) {
        // Only the visible part is copied, however large the image.
        const int vlevo = std::min(scrollBox_->horizontalScrollBar()->value(), zdroj.width() - 1);
        const int nahore = std::min(scrollBox_->verticalScrollBar()->value(), zdroj.height() - 1);
        const int sirka = std::min(scrollBox_->viewport()->width(), zdroj.width() - vlevo);
        const int vyska = std::min(scrollBox_->viewport()->height(), zdroj.height() - nahore);
        QImage& vyrez = zobrazena_.Obraz(sirka, vyska);
        // Each row copies width×4 bytes, starting vlevo×4 bytes into the source row.
        const std::size_t bajtuRadku = std::size_t(vyrez.width()) * 4;
        for (int radek = 0; radek < vyrez.height(); ++radek)
            std::memcpy(vyrez.scanLine(radek), zdroj.constScanLine(nahore + radek) + std::size_t(vlevo) * 4,
                        bajtuRadku);
        prekreslit_ = false;
        casPrekresleni_ = stopky.Ms();
        okno_.ZobrazCasy();
        // The cut is drawn at the scroll offset, so it lands exactly under the viewport.
        pocatekZobrazene_ = QPoint(vlevo, nahore);
        malir.drawImage(pocatekZobrazene_, vyrez);
    } else if (priblizeni_ > 100) {
        // The visible part only, each image pixel a square (no smoothing).
        const double z = priblizeni_ * 0.01;
        const int vlevo = scrollBox_->horizontalScrollBar()->value();
        const int nahore = scrollBox_->verticalScrollBar()->value();
        // The cut is bounded by what is left of the surface past the offset, and is at least 1×1.
        const int sirka = std::max(1, std::min(scrollBox_->viewport()->width(), plocha_->width() - vlevo));
        const int vyska = std::max(1, std::min(scrollBox_->viewport()->height(), plocha_->height() - nahore));
        QImage& vyrez = zobrazena_.Obraz(sirka, vyska);
        // The source range runs from the first pixel whose square reaches the viewport to one past
        // the last, plus one for a partial square. Example: 400 % at scroll 1000 with width 800
        // gives x0 250 and x1 min(width, 451).
        const int x0 = int(vlevo / z), y0 = int(nahore / z);
        const int x1 = std::min(zdroj.width(), int(std::ceil((vlevo + sirka) / z)) + 1);
        const int y1 = std::min(zdroj.height(), int(std::ceil((nahore + vyska) / z)) + 1);
        {
            QPainter kreslic(&vyrez);
            // The painter maps image coordinates onto the cut: it shifts by the scroll offset,
            // then scales by z.
            kreslic.translate(-vlevo, -nahore);
            kreslic.scale(z, z);
            kreslic.drawImage(QPointF(x0, y0), zdroj, QRectF(x0, y0, x1 - x0, y1 - y0));
        }
        prekreslit_ = false;
        casPrekresleni_ = stopky.Ms();
        okno_.ZobrazCasy();
        pocatekZobrazene_ = QPoint(vlevo, nahore);
        malir.drawImage(pocatekZobrazene_, vyrez);
    } else {
        // Below 100 % the reduced view is cached and rebuilt only when marked dirty.
        if (prekreslit_) {
            PrestavZobrazenouBitmapu();
            casPrekresleni_ = stopky.Ms();
            okno_.ZobrazCasy();
        }
        // The reduced view covers the whole surface, so it is drawn at the origin.
        pocatekZobrazene_ = QPoint(0, 0);
        malir.drawImage(pocatekZobrazene_, zobrazena_.Obraz());
    }
    if (LupaZobrazena()) {
        malir.setBrush(Qt::NoBrush);
        malir.setPen(QPen(QColor(255, 0, 0), 2));
        malir.drawRect(ramecekLupy_);
    }
    kresleniBezi_ = false;
}

void TRizeniPohledu::PrestavZobrazenouBitmapu()
{
    const QImage zdroj = ZdrojovaBitmapa();
    double e = 1.0;
    // e stays 1 when the surface holds the whole image, which gives a view at native size.
    if (plocha_->width() < zdroj.width() || plocha_->height() < zdroj.height())
        e = std::min(double(plocha_->width()) / zdroj.width(), double(plocha_->height()) / zdroj.height());
    const int sirka = std::max(1, int(std::trunc(zdroj.width() * e)));
    const int vyska = std::max(1, int(std::trunc(zdroj.height() * e)));
    QImage& pohled = zobrazena_.Obraz(sirka, vyska);
    if (pohled.isNull()) return; // no memory for the view: it stays black

    // A requested smoothing uses Lanczos into the view's memory, falls back to QImage::scaled if
    // that fails, and marks the view as smoothed.
    if (hladkePozadovano_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        casovac_->stop();
        if (!SkalujLanczos(zdroj.constBits(), zdroj.width(), zdroj.height(), pohled.bits(), sirka, vyska))
            pohled = zdroj.scaled(sirka, vyska);
        QApplication::restoreOverrideCursor();
        hladkePozadovano_ = false;
        hladkeZobrazeno_ = true;
    } else if (metoda_ == kMetodaNativni || e > 0.5) {
        QPainter malir(&pohled);
        malir.drawImage(QRect(0, 0, sirka, vyska), zdroj);
    } else {
        // Reduce by a whole factor on the pool, stretched to the view in the same pass.
        const auto k = static_cast<std::uint8_t>(std::clamp(int(std::trunc(1.0 / e)), 1, 255));
        const TPohled velikost{sirka, vyska};
        pohled.fill(kNeprusvitna); // the reductions leave the fourth byte alone
        if (metoda_ == kMetodaPreskakovanim)
            PrekresliPreskakovanim(pohled.bits(), zdroj.constBits(), zdroj.height() / k, zdroj.width() / k, k,
                                   zdroj.width(), vlakna_.VlaknaPreskakovani, velikost);
        else
            PrekresliPrumerovanim(pohled.bits(), zdroj.constBits(), zdroj.height() / k, zdroj.width() / k, k,
                                  zdroj.width(), vlakna_.VlaknaPrumerovani, velikost);
    }
    prekreslit_ = false;
}

// --- Pointer --------------------------------------------------------------

void TRizeniPohledu::PriStisku(QMouseEvent* udalost)
{
    // Only a left press on a shown image starts a drag.
    if (udalost->button() != Qt::LeftButton || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    pohnuto_ = false;
    bodStisku_ = udalost->position().toPoint();
    if (okno_.PanelInformaci()->isVisible()) {
        const QImage zdroj = ZdrojovaBitmapa();
        const bool velky = zdroj.width() > scrollBox_->width() || zdroj.height() > scrollBox_->height();
        // With the info panel visible, the loupe follows the drag when the image fits the box, in
        // fit mode, or with Ctrl held; otherwise the drag pans the view.
        lupaSleduje_ = !velky || skalovat_ || (udalost->modifiers() & Qt::ControlModifier);
    }
    if (lupaSleduje_) {
        NastavVyrezLupy(bodStisku_.x(), bodStisku_.y());
    } else {
        posouvani_ = true;
        zacatekPosunu_ = bodStisku_;
    }
}

void TRizeniPohledu::PriPohybu(QMouseEvent* udalost)
{
    const QPoint bod = udalost->position().toPoint();
    if (lupaSleduje_) NastavVyrezLupy(bod.x(), bod.y());
    if (posouvani_) {
        pohnuto_ = true;
        QScrollBar* vodorovny = scrollBox_->horizontalScrollBar();
        QScrollBar* svisly = scrollBox_->verticalScrollBar();
        // The press point is in surface coordinates, so scrolling by its distance from the pointer
        // keeps the grabbed image point under the pointer.
        vodorovny->setValue(vodorovny->value() + zacatekPosunu_.x() - bod.x());
        svisly->setValue(svisly->value() + zacatekPosunu_.y() - bod.y());
    }
    if (souradnice_) ZobrazSouradnice(bod);
    const bool superpixel = okno_.Superpixel() && !zobrazeni_.SuperpixelBitmapa.Prazdna();
    // The readout is empty during a load and after a failed one.
    okno_.UkazatelNadPixelem(snimek_.NacitaniBezi || snimek_.ChybaSouboru != 0
                                 ? std::nullopt
                                 : PixelPodUkazatelem(bod, plocha_->size(), ZdrojovaBitmapa().size(), superpixel));
}

void TRizeniPohledu::PriUvolneni(QMouseEvent* udalost)
{
    if (udalost->button() == Qt::LeftButton) {
        posouvani_ = false;
        const QPoint bod = udalost->position().toPoint();
        // The loupe is placed once more at the release point, then stops following.
        if (lupaSleduje_) {
            lupaSleduje_ = false;
            NastavVyrezLupy(bod.x(), bod.y());
        }
        // A release counts as a click only when nothing panned and the pointer is back on the
        // press point.
        if (!pohnuto_ && bod == bodStisku_) PriKliknuti();
    }
    scrollBox_->setFocus();
}

void TRizeniPohledu::PriKliknuti()
{
    // The window may take the click itself, and then no smoothing is requested.
    if (okno_.KlikNaObraz()) return;
    // Smoothing on click happens only in "on click" mode, below 100 %, once per view, never for
    // kDruhSer files and never while the loupe frame shows.
    if (hlazeni_ != kHlazeniNaKliknuti || priblizeni_ >= 100 || hladkeZobrazeno_ || snimek_.DruhSouboru == kDruhSer ||
        LupaZobrazena())
        return;
    hladkePozadovano_ = true;
    prekreslit_ = true;
    plocha_->update();
}

void TRizeniPohledu::ZobrazSouradnice(QPoint bod)
{
    const float sirka = float(zobrazeni_.VystupniBitmapa.Sirka), vyska = float(zobrazeni_.VystupniBitmapa.Vyska);
    float h = 1.0f;
    // h is the reduction of the output bitmap on the surface. Example: 6000 wide on a 1500-wide
    // surface gives h = 0.25, so surface x 100 reads as image x 400.
    if (plocha_->width() < sirka || plocha_->height() < vyska)
        h = std::min(float(plocha_->width()) / sirka, float(plocha_->height()) / vyska);
    const int x = int(std::trunc(float(bod.x()) / h));
    const int y = int(std::trunc(float(bod.y()) / h));
    if (x > int(zobrazeni_.VystupniBitmapa.Sirka) || y > int(zobrazeni_.VystupniBitmapa.Vyska)) return;
    lbl_Souradnice->setText(QStringLiteral("  X = %1 Y = %2  ").arg(x).arg(y).left(255));
    lbl_Souradnice->adjustSize();
    const QScrollBar* vodorovny = scrollBox_->horizontalScrollBar();
    const QScrollBar* svisly = scrollBox_->verticalScrollBar();
    const QSize klient = scrollBox_->viewport()->size();
    // The label sits right of or below the pointer in the viewport's left or top half, and left of
    // or above it otherwise, so it stays in view.
    const int vlevo = bod.x() < vodorovny->value() + klient.width() / 2 ? bod.x() + 15
                                                                        : bod.x() - lbl_Souradnice->width() - 5;
    const int nahore = bod.y() < svisly->value() + klient.height() / 2 ? bod.y() + 5
                                                                       : bod.y() - lbl_Souradnice->height() - 5;
    lbl_Souradnice->move(vlevo, nahore);
    if (!lbl_Souradnice->isVisible()) lbl_Souradnice->show();
}

// --- Loupe ----------------------------------------------------------------

void TRizeniPohledu::NastavVyrezLupy(int x, int y)
{
    // Nothing is computed while the window closes.
    if (okno_.Konci()) return;
    TPanelInformaci* panel = okno_.PanelInformaci();
    const QImage zdroj = ZdrojovaBitmapa();
    const TVyrezLupy vyrez =
        SpocitejVyrezLupy(QPoint(x, y), panel->Sachovnice()->width(), panel->Sachovnice()->height(), priblizeni_,
                          okno_.Superpixel(), zdroj.width(), zdroj.height(), panel->ZvetseniLupy());
    ramecekLupy_ = vyrez.Ramecek;
    vyrezLupy_ = vyrez.Vyrez;
    // The centre is kept so ObnovLupu can compute the crop again after a layout.
    stredLupy_ = QPoint(x, y);
    plocha_->update();
    panel->NastavVyrezLupy(vyrezLupy_);
}

void TRizeniPohledu::ObnovLupu() { NastavVyrezLupy(stredLupy_.x(), stredLupy_.y()); }

TGeometriePohledu TRizeniPohledu::Geometrie() const
{
    return TGeometriePohledu{plocha_->size(),
                             QPoint(scrollBox_->horizontalScrollBar()->value(), scrollBox_->verticalScrollBar()->value()),
                             scrollBox_->viewport()->size(), prepocetBezi_};
}

// --- Smoothing and the redraw method --------------------------------------

void TRizeniPohledu::ZobrazRezimHlazeni()
{
    // Raw modes 0..2 map to their words; any other value shows no status.
    static constexpr ui::TSlotTextu kSlovo[3] = {ui::kSlotVypnuto, ui::kSlotNaKliknuti, ui::kSlotAutomaticky};
    if (rezimHlazeni_ >= 0 && rezimHlazeni_ <= 2)
        okno_.ZobrazRezimHlazeni(ui::Texty[ui::kSlotHladkaInterpolaceNazev] + ui::Texty[kSlovo[rezimHlazeni_]]);
}

void TRizeniPohledu::NastavHlazeni(int rezim)
{
    // An unknown mode becomes "on click" for behaviour, while rezimHlazeni_ keeps the raw value
    // for display.
    hlazeni_ = rezim == kHlazeniVypnuto ? kHlazeniVypnuto
               : rezim == kHlazeniAutomaticky ? kHlazeniAutomaticky
                                              : kHlazeniNaKliknuti;
    rezimHlazeni_ = rezim;
    ZobrazRezimHlazeni();
    // Off and "on click" stop the delayed smoothing; the automatic mode asks for a smoothed view
    // at once unless one is already shown.
    if (rezim != kHlazeniAutomaticky) {
        casovac_->stop();
    } else if (!hladkeZobrazeno_) {
        hladkePozadovano_ = true;
        prekreslit_ = true;
        plocha_->update();
    }
}

void TRizeniPohledu::PriCasovaci()
{
    // Each tick fires one smoothing only: the timer is stopped, then a rebuild with Lanczos is
    // requested.
    casovac_->stop();
    hladkePozadovano_ = true;
    prekreslit_ = true;
    hladkeZobrazeno_ = false;
    plocha_->update();
}

void TRizeniPohledu::NastavMetodu(TMetoda metoda)
{
    metoda_ = metoda;
    // The view is only marked dirty here; the window decides when it is painted again.
    Zneplatni();
    okno_.MetodaPrekresleniZmenena();
}

} // namespace kveldor
