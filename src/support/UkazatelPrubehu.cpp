#include "UkazatelPrubehu.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace kveldor::ui {

TUkazatelPrubehu::TUkazatelPrubehu(QWidget* rodic) : QWidget(rodic)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TUkazatelPrubehu::NastavPozici(int pozice)
{
    if (pozice == pozice_) return;
    pozice_ = std::clamp<std::int32_t>(pozice, Minimum, std::max(Minimum, Maximum));
    SpocitejVypln();
}

void TUkazatelPrubehu::SpocitejVypln()
{
    // Without a positive maximum there is nothing to measure against.
    const std::int32_t sirka = Maximum > 0 ? std::int32_t(double(width()) * pozice_ / Maximum) : 0;
    if (sirka == sirkaVyplne_) return;
    sirkaVyplne_ = sirka;
    update();
}

void TUkazatelPrubehu::Zobraz()
{
    show();
    repaint();
}

void TUkazatelPrubehu::ZpracujZpravy() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TUkazatelPrubehu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, sirkaVyplne_, height()), QColor(230, 180, 0));
    if (Ramecek) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    }
}

// The fill follows the strip's width, so a resized window shows the same
// proportion.
void TUkazatelPrubehu::resizeEvent(QResizeEvent*) { SpocitejVypln(); }

} // namespace kveldor::ui
