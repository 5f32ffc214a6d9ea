/*
 * Draws a filled triangle and turns a left-button press and release into klik(). A left press sets
 * stisknuto_ and repaints, so paintEvent draws the triangle one pixel lower and to the right. The
 * matching release clears the flag and emits klik() only while the pointer is still over the
 * widget, so dragging off before letting go cancels the click. Pointer enter and leave are passed
 * on as vstup() and odchod().
 */
#include "Sipka.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace kveldor::ui {

TSipka::TSipka(Smer smer, QWidget* rodic) : QWidget(rodic), smer_(smer)
{
    setAttribute(Qt::WA_Hover);
}

void TSipka::NastavBarvuSipky(const QColor& barva)
{
    barva_ = barva;
    update();
}

void TSipka::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pressed arrow moves by one pixel, as a pushed button does.
    const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3).translated(stisknuto_ ? 1 : 0, stisknuto_ ? 1 : 0);
    QPolygonF trojuhelnik;
    switch (smer_) {
    case Smer::Vlevo: trojuhelnik << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight(); break;
    case Smer::Vpravo: trojuhelnik << QPointF(r.right(), r.center().y()) << r.topLeft() << r.bottomLeft(); break;
    case Smer::Nahoru: trojuhelnik << QPointF(r.center().x(), r.top()) << r.bottomLeft() << r.bottomRight(); break;
    case Smer::Dolu: trojuhelnik << QPointF(r.center().x(), r.bottom()) << r.topLeft() << r.topRight(); break;
    }
    p.setPen(Qt::NoPen);
    // A disabled arrow ignores barva_ and takes the palette's disabled window-text colour.
    p.setBrush(isEnabled() ? barva_ : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawPolygon(trojuhelnik);
}

void TSipka::mousePressEvent(QMouseEvent* udalost)
{
    if (udalost->button() != Qt::LeftButton) return;
    stisknuto_ = true;
    update();
}

void TSipka::mouseReleaseEvent(QMouseEvent* udalost)
{
    // A release with no recorded left press is ignored, so no klik() can come without one.
    if (udalost->button() != Qt::LeftButton || !stisknuto_) return;
    stisknuto_ = false;
    update();
    // The rectangle test uses the release point in widget coordinates.
    if (rect().contains(udalost->position().toPoint())) emit klik();
}

void TSipka::enterEvent(QEnterEvent*) { emit vstup(); }

void TSipka::leaveEvent(QEvent*) { emit odchod(); }

} // namespace kveldor::ui
