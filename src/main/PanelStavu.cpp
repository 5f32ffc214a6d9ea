#include "PanelStavu.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace kveldor {

void TPanelStavu::NastavText(const QString& text)
{
    text_ = text;
    Zobraz();
    updateGeometry();
}

void TPanelStavu::NastavSirku(int sirka)
{
    sirka_ = sirka;
    updateGeometry();
}

int TPanelStavu::SirkaTextu() const
{
    const QMargins okraje = contentsMargins();
    return fontMetrics().horizontalAdvance(text_) + okraje.left() + okraje.right() + 2 * (frameWidth() + margin() + 2);
}

QSize TPanelStavu::sizeHint() const { return {std::max(sirka_, SirkaTextu()), QLabel::sizeHint().height()}; }

QSize TPanelStavu::minimumSizeHint() const
{
    // Room for an ellipsis at least: a panel never disappears.
    const int tecky = fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + 2 * (frameWidth() + margin() + 2);
    return {std::min(tecky, SirkaTextu()), QLabel::minimumSizeHint().height()};
}

void TPanelStavu::resizeEvent(QResizeEvent* udalost)
{
    QLabel::resizeEvent(udalost);
    Zobraz();
}

void TPanelStavu::Zobraz()
{
    const int misto = contentsRect().width() - 2 * (margin() + 2);
    const QString zobrazeny = SirkaTextu() <= width() ? text_ : fontMetrics().elidedText(text_, Qt::ElideRight, std::max(misto, 0));
    setText(zobrazeny);
    setToolTip(zobrazeny != text_ ? text_ : QString());
}

} // namespace kveldor
