// The image view: layout at a zoom or scaled to the window, painting (a
// visible-part copy at 100 %, a cached reduced view below it, Lanczos on
// request), zoom by menu and wheel, panning, the coordinates label and the
// smooth-interpolation modes.
#include "hlavni.h"

#include "PanelNahledu.h"
#include "PanelPrehravani.h"
#include "PanelSer.h"

#include "LanczosSkalovani.h"
#include "PanelInformaci.h"
#include "PlochaObrazu.h"
#include "Priblizeni.h"
#include "VyrezLupy.h"

#include "engine/Vlakna.h"
#include "engine/Zmenseni.h"
#include "formats/runlog.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kveldor {

QImage ObrazBitmapy(const TBitmapa& bitmapa)
{
    if (bitmapa.Prazdna()) return QImage();
    return QImage(bitmapa.Pixely.data(), int(bitmapa.Sirka), int(bitmapa.Vyska), int(bitmapa.Sirka) * 4,
                  QImage::Format_RGB32);
}

QImage Tfrm_hlavni::ZdrojovaBitmapa() const
{
    return ObrazBitmapy(cbSuperpixel->isChecked() && !zobrazeni_.SuperpixelBitmapa.Prazdna() ? zobrazeni_.SuperpixelBitmapa
                                                                                   : zobrazeni_.VystupniBitmapa);
}

int Tfrm_hlavni::MetodaPrekresleni() const
{
    if (MenuItem13->isChecked()) return 0;
    return MenuItem14->isChecked() ? 1 : 2;
}

void Tfrm_hlavni::AktualizujTlacitkoPriblizeni()
{
    tl_Priblizeni->setText(QString::number(priblizeni_) + QStringLiteral(" %"));
}

void Tfrm_hlavni::cbSkalovaniChange()
{
    if (SeznamSouboru_->currentRow() < 0 || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    QScrollBar* vodorovny = HlavniScrollBox->horizontalScrollBar();
    QScrollBar* svisly = HlavniScrollBox->verticalScrollBar();
    const int x = vodorovny->value(), y = svisly->value();
    CasovacInterpolace->stop();
    prepocetBezi_ = true;

    const QImage zdroj = ZdrojovaBitmapa();
    if (cbSkalovani->isChecked()) {
        const QSize klient = HlavniScrollBox->maximumViewportSize();
        if (zdroj.width() < klient.width() && zdroj.height() < klient.height()) {
            HlavniScrollBox->ZarovnejNaKlienta(false);
            pbVystup->resize(zdroj.size());
        } else {
            HlavniScrollBox->ZarovnejNaKlienta(true);
        }
        pbVystup->setCursor(Qt::ArrowCursor);
        priblizeni_ = PriblizeniDoOkna(zdroj.width(), zdroj.height(), pbVystup->width(), pbVystup->height());
        AktualizujTlacitkoPriblizeni();
        if (mi_IntAuto->isChecked()) CasovacInterpolace->start();
    } else {
        HlavniScrollBox->ZarovnejNaKlienta(false);
        pbVystup->resize(int(std::trunc(priblizeni_ * 0.01 * zdroj.width())),
                         int(std::trunc(priblizeni_ * 0.01 * zdroj.height())));
        pbVystup->setCursor(Qt::CrossCursor);
    }
    mi_Skalovani->setChecked(cbSkalovani->isChecked());
    vodorovny->setValue(x);
    svisly->setValue(y);

    prepocetBezi_ = false;
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    pbVystup->update();
    if (mi_SouradniceVeSnimku->isChecked()) lbl_Souradnice->hide();
    if (pnl_Informace->RezimSachovnice() == kLupa) NastavVyrezLupy(stredLupy_.x(), stredLupy_.y());
    pnl_Informace->ObnovNavigaci();
}

void Tfrm_hlavni::pbVystupPaint(QPainter& malir)
{
    if (zobrazeni_.VystupniBitmapa.Prazdna()) {
        const QWidget* plocha = HlavniScrollBox->viewport();
        malir.fillRect(pbVystup->rect(), plocha->palette().color(plocha->backgroundRole()));
        if (snimek_.ChybaSouboru != 0) {
            QFont pismo = malir.font();
            pismo.setPointSize(20);
            malir.setFont(pismo);
            malir.setPen(QColor(255, 0, 0));
            const QString text = TextPanelu(2);
            const QFontMetrics miry(pismo);
            malir.drawText(pbVystup->width() / 2 - miry.horizontalAdvance(text) / 2,
                           pbVystup->height() / 2 - miry.height() / 2 + miry.ascent(), text);
        }
        return;
    }
    if (prepocetBezi_) return;
    if (snimek_.NacitaniBezi && prekreslitVystup_) {
        // Mid-load the bitmap is not mapped yet: the last view stays until
        // the load ends and repaints, instead of showing stale pixels.
        malir.drawImage(pocatekZobrazene_, zobrazena_.Obraz());
        return;
    }
    kresleniBezi_ = true;
    const Stopky stopky;
    const QImage zdroj = ZdrojovaBitmapa();
    if (priblizeni_ == 100) {
        // Only the visible part is copied, however large the image.
        const int vlevo = std::min(HlavniScrollBox->horizontalScrollBar()->value(), zdroj.width() - 1);
        const int nahore = std::min(HlavniScrollBox->verticalScrollBar()->value(), zdroj.height() - 1);
        const int sirka = std::min(HlavniScrollBox->viewport()->width(), zdroj.width() - vlevo);
        const int vyska = std::min(HlavniScrollBox->viewport()->height(), zdroj.height() - nahore);
        QImage& vyrez = zobrazena_.Obraz(sirka, vyska);
        const std::size_t bajtuRadku = std::size_t(vyrez.width()) * 4;
        for (int radek = 0; radek < vyrez.height(); ++radek)
            std::memcpy(vyrez.scanLine(radek), zdroj.constScanLine(nahore + radek) + std::size_t(vlevo) * 4,
                        bajtuRadku);
        prekreslitVystup_ = false;
        casPrekresleni_ = stopky.Ms();
        ZobrazCasy();
        pocatekZobrazene_ = QPoint(vlevo, nahore);
        malir.drawImage(pocatekZobrazene_, vyrez);
    } else if (priblizeni_ > 100) {
        // The visible part only, each image pixel a square (no smoothing).
        const double z = priblizeni_ * 0.01;
        const int vlevo = HlavniScrollBox->horizontalScrollBar()->value();
        const int nahore = HlavniScrollBox->verticalScrollBar()->value();
        const int sirka = std::max(1, std::min(HlavniScrollBox->viewport()->width(), pbVystup->width() - vlevo));
        const int vyska = std::max(1, std::min(HlavniScrollBox->viewport()->height(), pbVystup->height() - nahore));
        QImage& vyrez = zobrazena_.Obraz(sirka, vyska);
        const int x0 = int(vlevo / z), y0 = int(nahore / z);
        const int x1 = std::min(zdroj.width(), int(std::ceil((vlevo + sirka) / z)) + 1);
        const int y1 = std::min(zdroj.height(), int(std::ceil((nahore + vyska) / z)) + 1);
        {
            QPainter kreslic(&vyrez);
            kreslic.translate(-vlevo, -nahore);
            kreslic.scale(z, z);
            kreslic.drawImage(QPointF(x0, y0), zdroj, QRectF(x0, y0, x1 - x0, y1 - y0));
        }
        prekreslitVystup_ = false;
        casPrekresleni_ = stopky.Ms();
        ZobrazCasy();
        pocatekZobrazene_ = QPoint(vlevo, nahore);
        malir.drawImage(pocatekZobrazene_, vyrez);
    } else {
        if (prekreslitVystup_) {
            PrestavZobrazenouBitmapu();
            casPrekresleni_ = stopky.Ms();
            ZobrazCasy();
        }
        pocatekZobrazene_ = QPoint(0, 0);
        malir.drawImage(pocatekZobrazene_, zobrazena_.Obraz());
    }
    if (pnl_Informace->RezimSachovnice() == kLupa && pnl_Informace->isVisible()) {
        malir.setBrush(Qt::NoBrush);
        malir.setPen(QPen(QColor(255, 0, 0), 2));
        malir.drawRect(ramecekLupy_);
    }
    kresleniBezi_ = false;
}

void Tfrm_hlavni::PrestavZobrazenouBitmapu()
{
    const QImage zdroj = ZdrojovaBitmapa();
    double e = 1.0;
    if (pbVystup->width() < zdroj.width() || pbVystup->height() < zdroj.height())
        e = std::min(double(pbVystup->width()) / zdroj.width(), double(pbVystup->height()) / zdroj.height());
    const int sirka = std::max(1, int(std::trunc(zdroj.width() * e)));
    const int vyska = std::max(1, int(std::trunc(zdroj.height() * e)));
    QImage& pohled = zobrazena_.Obraz(sirka, vyska);
    if (pohled.isNull()) return; // no memory for the view: it stays black

    const int metoda = MetodaPrekresleni();
    if (hladkePozadovano_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CasovacInterpolace->stop();
        if (!SkalujLanczos(zdroj.constBits(), zdroj.width(), zdroj.height(), pohled.bits(), sirka, vyska))
            pohled = zdroj.scaled(sirka, vyska);
        QApplication::restoreOverrideCursor();
        hladkePozadovano_ = false;
        hladkeZobrazeno_ = true;
    } else if (metoda == 0 || e > 0.5) {
        QPainter malir(&pohled);
        malir.drawImage(QRect(0, 0, sirka, vyska), zdroj);
    } else {
        // Reduce by a whole factor on the pool, stretched to the view in the same pass.
        const auto k = static_cast<std::uint8_t>(std::clamp(int(std::trunc(1.0 / e)), 1, 255));
        const TPohled velikost{sirka, vyska};
        pohled.fill(kNeprusvitna); // the reductions leave the fourth byte alone
        if (metoda == 1)
            PrekresliPreskakovanim(pohled.bits(), zdroj.constBits(), zdroj.height() / k, zdroj.width() / k, k,
                                   zdroj.width(), vlakna_.VlaknaPreskakovani, velikost);
        else
            PrekresliPrumerovanim(pohled.bits(), zdroj.constBits(), zdroj.height() / k, zdroj.width() / k, k,
                                  zdroj.width(), vlakna_.VlaknaPrumerovani, velikost);
    }
    prekreslitVystup_ = false;
}

void Tfrm_hlavni::PoZmenePriblizeni()
{
    hladkeZobrazeno_ = false;
    {
        const QSignalBlocker blokace(cbSkalovani);
        cbSkalovani->setChecked(false);
    }
    cbSkalovaniChange();
}

void Tfrm_hlavni::NastavPriblizeni(int tag)
{
    auto nove = static_cast<std::int16_t>(tag);
    if (snimek_.SirkaSnimku == 0 || snimek_.VyskaSnimku == 0) {
        priblizeni_ = nove;
        AktualizujTlacitkoPriblizeni();
        return;
    }
    nove = PriblizeniProKratsiStranu(nove, std::min(snimek_.SirkaSnimku, snimek_.VyskaSnimku));
    ZmenPriblizeni(nove, HlavniScrollBox->viewport()->rect().center());
}

bool Tfrm_hlavni::HlavniScrollBoxMouseWheel(QWheelEvent* udalost)
{
    if (!(udalost->modifiers() & Qt::ControlModifier) || prepocetBezi_ || kresleniBezi_) return false;
    const int krok = udalost->angleDelta().y();
    if (krok != 0) PriblizKolem(krok > 0, udalost->position().toPoint());
    return true;
}

void Tfrm_hlavni::PriblizKolem(bool dovnitr, QPoint bodPohledu)
{
    if (zobrazeni_.VystupniBitmapa.Prazdna()) return;
    ZmenPriblizeni(dovnitr ? PriblizeniKolecekNahoru(priblizeni_)
                           : PriblizeniKolecekDolu(priblizeni_, std::min(snimek_.SirkaSnimku, snimek_.VyskaSnimku)),
                   bodPohledu);
}

void Tfrm_hlavni::ZmenPriblizeni(std::int16_t nove, QPoint bodPohledu)
{
    // The image point under `bodPohledu` (viewport coordinates) stays there;
    // scaled to the window, the image is drawn at the fitting percentage.
    if (nove == priblizeni_ && !cbSkalovani->isChecked()) return;
    QWidget* pohled = HlavniScrollBox->viewport();
    const QPointF bodObrazu = QPointF(pbVystup->mapFrom(pohled, bodPohledu)) / (priblizeni_ * 0.01);
    priblizeni_ = nove;
    AktualizujTlacitkoPriblizeni();
    PoZmenePriblizeni();
    const QPointF posun = bodObrazu * (priblizeni_ * 0.01) - QPointF(pbVystup->mapFrom(pohled, bodPohledu));
    QScrollBar* vodorovny = HlavniScrollBox->horizontalScrollBar();
    QScrollBar* svisly = HlavniScrollBox->verticalScrollBar();
    vodorovny->setValue(vodorovny->value() + int(std::lround(posun.x())));
    svisly->setValue(svisly->value() + int(std::lround(posun.y())));
}

void Tfrm_hlavni::HlavniScrollBoxResize()
{
    prekreslitVystup_ = true;
    PripravPametPohledu();
    const QImage zdroj = ZdrojovaBitmapa();
    if (cbSkalovani->isChecked() && snimek_.SirkaSnimku != 0 && snimek_.VyskaSnimku != 0 && !zdroj.isNull())
        priblizeni_ = PriblizeniDoOkna(zdroj.width(), zdroj.height(), pbVystup->width(), pbVystup->height());
    AktualizujTlacitkoPriblizeni();
}

// Every view fits the scroll box: its memory is made when the box is shown
// or grows, not in the middle of a load.
void Tfrm_hlavni::PripravPametPohledu()
{
    const QSize klient = HlavniScrollBox->maximumViewportSize();
    zobrazena_.Priprav(klient.width(), klient.height());
}

void Tfrm_hlavni::showEvent(QShowEvent* udalost)
{
    QMainWindow::showEvent(udalost);
    PripravPametPohledu();
}

void Tfrm_hlavni::pbVystupResize()
{
    CasovacInterpolace->stop();
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    if (cbSkalovani->isChecked() && mi_IntAuto->isChecked()) CasovacInterpolace->start();
}

void Tfrm_hlavni::pbVystupMouseDown(QMouseEvent* udalost)
{
    if (udalost->button() != Qt::LeftButton || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    pohnuto_ = false;
    bodStisku_ = udalost->position().toPoint();
    if (pnl_Informace->isVisible()) {
        const QImage zdroj = ZdrojovaBitmapa();
        const bool velky = zdroj.width() > HlavniScrollBox->width() || zdroj.height() > HlavniScrollBox->height();
        lupaSleduje_ = !velky || cbSkalovani->isChecked() || (udalost->modifiers() & Qt::ControlModifier);
    }
    if (lupaSleduje_) {
        NastavVyrezLupy(bodStisku_.x(), bodStisku_.y());
    } else {
        posouvani_ = true;
        zacatekPosunu_ = bodStisku_;
    }
}

void Tfrm_hlavni::pbVystupMouseMove(QMouseEvent* udalost)
{
    const QPoint bod = udalost->position().toPoint();
    if (lupaSleduje_) NastavVyrezLupy(bod.x(), bod.y());
    if (posouvani_) {
        pohnuto_ = true;
        QScrollBar* vodorovny = HlavniScrollBox->horizontalScrollBar();
        QScrollBar* svisly = HlavniScrollBox->verticalScrollBar();
        vodorovny->setValue(vodorovny->value() + zacatekPosunu_.x() - bod.x());
        svisly->setValue(svisly->value() + zacatekPosunu_.y() - bod.y());
    }
    if (mi_SouradniceVeSnimku->isChecked()) ZobrazSouradnice(bod);
}

void Tfrm_hlavni::pbVystupMouseUp(QMouseEvent* udalost)
{
    if (udalost->button() == Qt::LeftButton) {
        posouvani_ = false;
        const QPoint bod = udalost->position().toPoint();
        if (lupaSleduje_) {
            lupaSleduje_ = false;
            NastavVyrezLupy(bod.x(), bod.y());
        }
        if (!pohnuto_ && bod == bodStisku_) pbVystupClick();
    }
    HlavniScrollBox->setFocus();
}

void Tfrm_hlavni::pbVystupClick()
{
    if (prehravani_->PrepniPrehravaniSer()) return;
    if (!mi_IntKlik->isChecked() || priblizeni_ >= 100 || hladkeZobrazeno_ || snimek_.DruhSouboru == kDruhSer ||
        (pnl_Informace->RezimSachovnice() == kLupa && pnl_Informace->isVisible()))
        return;
    hladkePozadovano_ = true;
    prekreslitVystup_ = true;
    pbVystup->update();
}

void Tfrm_hlavni::ZobrazSouradnice(QPoint bod)
{
    const float sirka = float(zobrazeni_.VystupniBitmapa.Sirka), vyska = float(zobrazeni_.VystupniBitmapa.Vyska);
    float h = 1.0f;
    if (pbVystup->width() < sirka || pbVystup->height() < vyska)
        h = std::min(float(pbVystup->width()) / sirka, float(pbVystup->height()) / vyska);
    const int x = int(std::trunc(float(bod.x()) / h));
    const int y = int(std::trunc(float(bod.y()) / h));
    if (x > int(zobrazeni_.VystupniBitmapa.Sirka) || y > int(zobrazeni_.VystupniBitmapa.Vyska)) return;
    lbl_Souradnice->setText(QStringLiteral("  X = %1 Y = %2  ").arg(x).arg(y).left(255));
    lbl_Souradnice->adjustSize();
    const QScrollBar* vodorovny = HlavniScrollBox->horizontalScrollBar();
    const QScrollBar* svisly = HlavniScrollBox->verticalScrollBar();
    const QSize klient = HlavniScrollBox->viewport()->size();
    const int vlevo = bod.x() < vodorovny->value() + klient.width() / 2 ? bod.x() + 15
                                                                        : bod.x() - lbl_Souradnice->width() - 5;
    const int nahore = bod.y() < svisly->value() + klient.height() / 2 ? bod.y() + 5
                                                                       : bod.y() - lbl_Souradnice->height() - 5;
    lbl_Souradnice->move(vlevo, nahore);
    if (!lbl_Souradnice->isVisible()) lbl_Souradnice->show();
}

void Tfrm_hlavni::NastavVyrezLupy(int x, int y)
{
    if (aplikaceKonci_) return;
    const QImage zdroj = ZdrojovaBitmapa();
    const TVyrezLupy vyrez = SpocitejVyrezLupy(QPoint(x, y), pbSachovnice->width(), pbSachovnice->height(),
                                               priblizeni_, cbSuperpixel->isChecked(), zdroj.width(), zdroj.height(),
                                               pnl_Informace->ZvetseniLupy());
    ramecekLupy_ = vyrez.Ramecek;
    vyrezLupy_ = vyrez.Vyrez;
    priblizeniLupy_ = vyrez.Priblizeni;
    stredLupy_ = QPoint(x, y);
    pbVystup->update();
    pnl_Informace->NastavVyrezLupy(vyrezLupy_);
}

void Tfrm_hlavni::ZobrazRezimInterpolace()
{
    static constexpr std::size_t kSlovo[3] = {12, 11, 10}; // slots of "vypnuto", "na kliknutí", "automaticky"
    if (rezimInterpolace_ >= 0 && rezimInterpolace_ <= 2)
        NastavPanelStavu(4, ui::Texty[1] + ui::Texty[kSlovo[rezimInterpolace_]]);
}

void Tfrm_hlavni::NastavRezimInterpolace(int rezim)
{
    rezimInterpolace_ = rezim;
    ZobrazRezimInterpolace();
    if (rezim != 2) {
        CasovacInterpolace->stop();
    } else if (!hladkeZobrazeno_) {
        hladkePozadovano_ = true;
        prekreslitVystup_ = true;
        pbVystup->update();
    }
}

void Tfrm_hlavni::CasovacInterpolaceTimer()
{
    CasovacInterpolace->stop();
    hladkePozadovano_ = true;
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    pbVystup->update();
}

void Tfrm_hlavni::ZmenaMetodyPrekresleni()
{
    prekreslitVystup_ = true;
    hladkeZobrazeno_ = false;
    nahledy_->Panel()->NastavPrevzorkovani(PrevzorkovaniNahledu());
    if (!nahledy_->RezimNahledu()) pbVystup->update();
}

} // namespace kveldor
