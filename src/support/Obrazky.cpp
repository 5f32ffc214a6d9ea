/*
 * Draws both pictures with QPainter onto transparent square pixmaps. Each uses a fixed design
 * grid, 128 units for the triangle and 100 for the logo, which a scale maps to the requested size.
 */
#include "Obrazky.h"

#include <QPainter>
#include <QPainterPath>

namespace kveldor::ui {

namespace {

QPixmap PrazdnyObrazek(int velikost)
{
    QPixmap obrazek(velikost, velikost);
    // A new QPixmap has undefined content, so it is cleared to transparent before drawing, which
    // keeps the corners outside the shapes transparent.
    obrazek.fill(Qt::transparent);
    return obrazek;
}

} // namespace

QPixmap VarovnyTrojuhelnik(int velikost)
{
    QPixmap obrazek = PrazdnyObrazek(velikost);
    QPainter p(&obrazek);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: velikost 64 gives a scale of 0.5, which puts the apex at (32, 5) pixels.
    p.scale(velikost / 128.0, velikost / 128.0);

    QPainterPath trojuhelnik;
    trojuhelnik.moveTo(64, 10);
    trojuhelnik.lineTo(122, 114);
    trojuhelnik.lineTo(6, 114);
    trojuhelnik.closeSubpath();
    p.setPen(QPen(QColor(90, 60, 0), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 204, 0));
    p.drawPath(trojuhelnik);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // The exclamation mark: a rounded bar above a dot, both on the triangle's centre line at x =
    // 64.
    p.drawRoundedRect(QRectF(57, 42, 14, 44), 6, 6);
    p.drawEllipse(QPointF(64, 98), 8, 8);
    return obrazek;
}

QPixmap LogoProgramu(int velikost)
{
    QPixmap obrazek = PrazdnyObrazek(velikost);
    QPainter p(&obrazek);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(velikost / 100.0, velikost / 100.0);

    QRadialGradient obloha(QPointF(50, 40), 60);
    obloha.setColorAt(0, QColor(40, 60, 120));
    obloha.setColorAt(1, QColor(8, 12, 32));
    p.setPen(QPen(QColor(200, 200, 220), 2));
    p.setBrush(obloha);
    // Inset by 3 so the 2-unit outline stays inside the pixmap.
    p.drawEllipse(QRectF(3, 3, 94, 94));

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPointF hvezda : {QPointF(28, 24), QPointF(62, 18), QPointF(74, 38), QPointF(40, 42), QPointF(20, 50)})
        p.drawEllipse(hvezda, 1.6, 1.6);
    p.drawEllipse(QPointF(55, 30), 2.6, 2.6);

    // The stretched histogram the viewer is about.
    QPainterPath krivka;
    krivka.moveTo(12, 82);
    // Two cubic segments meet at the peak (56, 50); because y grows downward, the curve rises from
    // both ends toward it.
    krivka.cubicTo(40, 80, 46, 50, 56, 50);
    krivka.cubicTo(66, 50, 70, 78, 88, 82);
    p.setPen(QPen(QColor(230, 180, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(krivka);
    return obrazek;
}

} // namespace kveldor::ui
