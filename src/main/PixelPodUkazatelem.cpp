/*
 * Maps a point of the paint box back to a bitmap pixel with the view's own scale. That scale only
 * ever reduces: e stays 1 unless the box is smaller than the bitmap in one dimension.
 */
#include "PixelPodUkazatelem.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

std::optional<QPointF> PixelPodUkazatelem(QPoint bod, QSize plocha, QSize zdroj, bool superpixel)
{
    if (zdroj.isEmpty() || bod.x() < 0 || bod.y() < 0) return std::nullopt;
    // The same scale and shown size as the view's redraw.
    double e = 1.0;
    if (plocha.width() < zdroj.width() || plocha.height() < zdroj.height())
        e = std::min(double(plocha.width()) / zdroj.width(), double(plocha.height()) / zdroj.height());
    const int sirka = std::max(1, int(std::trunc(zdroj.width() * e)));
    const int vyska = std::max(1, int(std::trunc(zdroj.height() * e)));
    if (bod.x() >= sirka || bod.y() >= vyska) return std::nullopt;
    const int x = std::min(int(bod.x() / e), zdroj.width() - 1);
    const int y = std::min(int(bod.y() / e), zdroj.height() - 1);
    // Superpixel x = 3 gives 6.5, between full-resolution samples 6 and 7.
    if (superpixel) return QPointF(2 * x + 0.5, 2 * y + 0.5);
    return QPointF(x, y);
}

} // namespace kveldor
