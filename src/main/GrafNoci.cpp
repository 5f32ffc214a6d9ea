/*
 * Draws one metric series and lets the user pick a frame or move a threshold. NastavData,
 * NastavPrah and NastavZobrazeny store state and repaint. Rozsah derives the vertical range
 * min_/max_ from the finite values and the threshold. Bod and HodnotaVeVysce map between list
 * positions or values and widget coordinates inside Plocha. The mouse handlers emit klikNaBod for
 * a point within reach, or start a drag that emits prahPosunut. The range stays fixed while
 * dragging and is refitted on release.
 */
#include "GrafNoci.h"

#include "engine/VysledekMetrik.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

// The left margin holds the min/max labels and the bottom one the value count.
constexpr double kOkrajVlevo = 56, kOkraj = 8, kOkrajDole = 18;
constexpr double kDosahKliku = 7; // px from a point that still click it

} // namespace

TGrafNoci::TGrafNoci(QWidget* rodic) : QWidget(rodic)
{
    setObjectName(QStringLiteral("graf_noci"));
    setMinimumSize(200, 120);
    setMouseTracking(false);
}

void TGrafNoci::NastavData(std::vector<double> hodnoty, std::vector<bool> oznacene)
{
    hodnoty_ = std::move(hodnoty);
    oznacene_ = std::move(oznacene);
    // Padded or cut to the values' length so paintEvent can index it; padded entries are unmarked.
    oznacene_.resize(hodnoty_.size());
    Rozsah();
    update();
}

void TGrafNoci::NastavZobrazeny(int pozice)
{
    if (pozice == zobrazeny_) return;
    zobrazeny_ = pozice;
    update();
}

void TGrafNoci::NastavPrah(std::optional<double> prah)
{
    if (prah == prah_) return;
    prah_ = prah;
    // While dragging, the scale is kept so the line stays under the cursor; mouseReleaseEvent
    // refits it.
    if (!tazeni_) Rozsah();
    update();
}

void TGrafNoci::Rozsah()
{
    double lo = INFINITY, hi = -INFINITY;
    for (const double v : hodnoty_)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (prah_) {
        lo = std::min(lo, *prah_);
        hi = std::max(hi, *prah_);
    }
    if (!std::isfinite(lo)) lo = 0, hi = 1;
    // Example: values 2–4 with threshold 5 give 1.76–5.24. All values at 3 give rezerva max(1,
    // 0.3) = 1, so 2–4. With nothing finite, 0–1 becomes −0.08–1.08.
    const double rezerva = hi > lo ? (hi - lo) * 0.08 : std::max(1.0, std::abs(hi) * 0.1);
    min_ = lo - rezerva;
    max_ = hi + rezerva;
}

QRectF TGrafNoci::Plocha() const
{
    // Never below 1 px, so the divisions in Bod and HodnotaVeVysce stay finite.
    return QRectF(kOkrajVlevo, kOkraj, std::max(1.0, width() - kOkrajVlevo - kOkraj),
                  std::max(1.0, height() - kOkraj - kOkrajDole));
}

QPointF TGrafNoci::Bod(int pozice) const
{
    const QRectF p = Plocha();
    // Positions are spread evenly from left to right edge; n is at least 1, so a single value sits
    // at the left. With 5 values, position 2 is the middle.
    const double n = double(std::max<std::size_t>(hodnoty_.size(), 2) - 1);
    // Positions outside the list get a NaN height.
    const double v = pozice >= 0 && std::size_t(pozice) < hodnoty_.size() ? hodnoty_[std::size_t(pozice)] : NAN;
    return {p.left() + p.width() * pozice / n, p.bottom() - p.height() * (v - min_) / (max_ - min_)};
}

double TGrafNoci::HodnotaVeVysce(double y) const
{
    const QRectF p = Plocha();
    return min_ + (p.bottom() - y) / p.height() * (max_ - min_);
}

int TGrafNoci::NejblizsiBod(QPointF misto) const
{
    int nejblizsi = -1;
    // Squared distances avoid the root, and with <= a later point at equal distance wins. The
    // result is −1 when nothing lies within kDosahKliku.
    double nejmene = kDosahKliku * kDosahKliku;
    for (std::size_t i = 0; i < hodnoty_.size(); ++i) {
        if (!std::isfinite(hodnoty_[i])) continue;
        const QPointF d = Bod(int(i)) - misto;
        const double vzdalenost = d.x() * d.x() + d.y() * d.y();
        if (vzdalenost <= nejmene) {
            nejmene = vzdalenost;
            nejblizsi = int(i);
        }
    }
    return nejblizsi;
}

void TGrafNoci::paintEvent(QPaintEvent*)
{
    QPainter malir(this);
    malir.setRenderHint(QPainter::Antialiasing);
    malir.fillRect(rect(), palette().base());
    const QRectF p = Plocha();
    malir.setPen(palette().color(QPalette::Mid));
    malir.drawRect(p);
    malir.setPen(palette().color(QPalette::Text));
    const QRectF popisek(0, 0, kOkrajVlevo - 4, 14);
    malir.drawText(popisek.translated(0, p.top() - 2), Qt::AlignRight, QString::fromStdString(Platne(max_)));
    malir.drawText(popisek.translated(0, p.bottom() - 12), Qt::AlignRight, QString::fromStdString(Platne(min_)));
    if (!hodnoty_.empty())
        malir.drawText(QRectF(p.left(), p.bottom() + 2, p.width(), 14), Qt::AlignRight,
                       QString::number(hodnoty_.size()));

    // Consecutive values joined; a frame without one breaks the line.
    QPainterPath cara;
    // Whether the previous frame had a finite value, i.e. whether the path may continue.
    bool uvnitr = false;
    for (std::size_t i = 0; i < hodnoty_.size(); ++i) {
        if (!std::isfinite(hodnoty_[i])) {
            uvnitr = false;
            continue;
        }
        if (uvnitr) cara.lineTo(Bod(int(i)));
        else cara.moveTo(Bod(int(i)));
        uvnitr = true;
    }
    malir.setPen(QPen(QColor(70, 110, 180), 1.2));
    malir.drawPath(cara);
    // Dots shrink when there are more than 400 values.
    const double r = hodnoty_.size() > 400 ? 1.5 : 3;
    for (std::size_t i = 0; i < hodnoty_.size(); ++i) {
        if (!std::isfinite(hodnoty_[i])) continue;
        const bool oznaceny = oznacene_[i];
        malir.setPen(Qt::NoPen);
        malir.setBrush(oznaceny ? QColor(210, 30, 30) : QColor(70, 110, 180));
        malir.drawEllipse(Bod(int(i)), oznaceny ? r + 1 : r, oznaceny ? r + 1 : r);
    }
    if (prah_) {
        const double yp = p.bottom() - p.height() * (*prah_ - min_) / (max_ - min_);
        malir.setPen(QPen(QColor(210, 30, 30), 1, Qt::DashLine));
        malir.drawLine(QPointF(p.left(), yp), QPointF(p.right(), yp));
    }
    if (zobrazeny_ >= 0 && std::size_t(zobrazeny_) < hodnoty_.size()) {
        // The x is computed here rather than through Bod, so the cursor line shows even for a
        // frame whose value is NaN; the ring needs a finite value.
        const double x = p.left() + p.width() * zobrazeny_ / double(std::max<std::size_t>(hodnoty_.size(), 2) - 1);
        malir.setPen(QPen(QColor(240, 160, 0), 1));
        malir.drawLine(QPointF(x, p.top()), QPointF(x, p.bottom()));
        if (std::isfinite(hodnoty_[std::size_t(zobrazeny_)])) {
            malir.setBrush(Qt::NoBrush);
            malir.setPen(QPen(QColor(240, 160, 0), 2));
            malir.drawEllipse(Bod(zobrazeny_), r + 4, r + 4);
        }
    }
}

void TGrafNoci::mousePressEvent(QMouseEvent* udalost)
{
    if (udalost->button() != Qt::LeftButton) return;
    // A hit point takes precedence and starts no drag.
    const int bod = NejblizsiBod(udalost->position());
    if (bod >= 0) {
        emit klikNaBod(bod);
        return;
    }
    tazeni_ = true;
    // Only emitted: prah_ changes when the owner answers with NastavPrah.
    emit prahPosunut(HodnotaVeVysce(udalost->position().y()));
}

void TGrafNoci::mouseMoveEvent(QMouseEvent* udalost)
{
    // Ignored unless the left button is still held.
    if (tazeni_ && (udalost->buttons() & Qt::LeftButton)) emit prahPosunut(HodnotaVeVysce(udalost->position().y()));
}

void TGrafNoci::mouseReleaseEvent(QMouseEvent*)
{
    if (!tazeni_) return;
    tazeni_ = false;
    Rozsah();
    update();
}

} // namespace kveldor
