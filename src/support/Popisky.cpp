/*
 * Sets the captions of controls from language-table entries. PouzijPopisky looks up each entry's
 * text, appends its suffix and hands the result either to NastavPopisek or to the control's
 * tooltip. NastavPopisek picks the setter from the object's runtime type.
 */
#include "Popisky.h"

#include "jazyk.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace kveldor::ui {

void NastavPopisek(QObject* ovladac, const QString& text)
{
    // Check boxes and radio buttons are QAbstractButtons and so get this branch. The window-title
    // fallback comes last because every control is a QWidget; a non-window widget of any other
    // type is left unchanged.
    if (auto* tlacitko = qobject_cast<QAbstractButton*>(ovladac)) tlacitko->setText(text);
    else if (auto* popisek = qobject_cast<QLabel*>(ovladac)) popisek->setText(text);
    else if (auto* skupina = qobject_cast<QGroupBox*>(ovladac)) skupina->setTitle(text);
    else if (auto* nabidka = qobject_cast<QMenu*>(ovladac)) nabidka->setTitle(text);
    else if (auto* akce = qobject_cast<QAction*>(ovladac)) akce->setText(text);
    else if (auto* okno = qobject_cast<QWidget*>(ovladac); okno && okno->isWindow()) okno->setWindowTitle(text);
}

void PouzijPopisky(std::initializer_list<Popisek> popisky)
{
    for (const Popisek& p : popisky) {
        // Entries with a null control are skipped.
        if (!p.ovladac) continue;
        const QString text = Text(p.polozka) + QString::fromUtf8(p.pripona);
        if (!p.jakoTip) NastavPopisek(p.ovladac, text);
        else if (auto* widget = qobject_cast<QWidget*>(p.ovladac)) widget->setToolTip(text);
        else if (auto* akce = qobject_cast<QAction*>(p.ovladac)) akce->setToolTip(text);
    }
}

} // namespace kveldor::ui
