/*
 * Thin Qt widgets that forward their events to std::function members set by the main window. A
 * handler left unset leaves that event unused. The scroll box keeps the paint box at its own size
 * unless ZarovnejNaKlienta makes it follow the viewport. A wheel step becomes a zoom step when the
 * handler takes it, and scrolls otherwise.
 */
#include "PlochaObrazu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace kveldor {

void TPlochaObrazu::paintEvent(QPaintEvent*)
{
    // With no drawing handler, no QPainter is opened and the box stays unpainted.
    if (!PriKresleni) return;
    QPainter malir(this);
    PriKresleni(malir);
}

void TPlochaObrazu::resizeEvent(QResizeEvent*)
{
    if (PriZmeneVelikosti) PriZmeneVelikosti();
}

void TPlochaObrazu::mousePressEvent(QMouseEvent* udalost)
{
    if (PriStisku) PriStisku(udalost);
}

void TPlochaObrazu::mouseMoveEvent(QMouseEvent* udalost)
{
    if (PriPohybu) PriPohybu(udalost);
}

void TPlochaObrazu::mouseReleaseEvent(QMouseEvent* udalost)
{
    if (PriUvolneni) PriUvolneni(udalost);
}

void TPlochaObrazu::enterEvent(QEnterEvent*)
{
    if (PriVstupu) PriVstupu();
}

void TPlochaObrazu::leaveEvent(QEvent*)
{
    if (PriOdchodu) PriOdchodu();
}

THlavniScrollBox::THlavniScrollBox(QWidget* rodic) : QScrollArea(rodic)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter); // an image smaller than the view sits in its middle
    horizontalScrollBar()->setSingleStep(15);
    verticalScrollBar()->setSingleStep(11);
    setFocusPolicy(Qt::StrongFocus);
}

void THlavniScrollBox::ZarovnejNaKlienta(bool zarovnat)
{
    naKlienta_ = zarovnat;
    // Resized at once, so that filling the viewport takes effect without waiting for the next
    // resize event.
    if (zarovnat && widget()) widget()->resize(viewport()->size());
}

void THlavniScrollBox::wheelEvent(QWheelEvent* udalost)
{
    // A step taken as zoom is not passed on, so it does not scroll as well.
    if (PriKolecku && PriKolecku(udalost)) {
        udalost->accept();
        return;
    }
    QScrollArea::wheelEvent(udalost);
}

void THlavniScrollBox::resizeEvent(QResizeEvent* udalost)
{
    QScrollArea::resizeEvent(udalost);
    // The paint box follows the viewport before the handler runs, so the handler sees the new
    // size.
    if (naKlienta_ && widget()) widget()->resize(viewport()->size());
    if (PriZmeneVelikosti) PriZmeneVelikosti();
}

void THlavniScrollBox::mousePressEvent(QMouseEvent* udalost)
{
    QScrollArea::mousePressEvent(udalost);
    if (PriKliknuti) PriKliknuti();
}

} // namespace kveldor
