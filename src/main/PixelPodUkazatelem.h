// Which pixel of the image the pointer is over in the main view, as the
// view draws it: the source bitmap from the paint box's corner, reduced to
// fit when the box is smaller than it, else at its own size.
#pragma once

#include <QPointF>
#include <QSize>

#include <optional>

namespace kveldor {

// `bod`: the point in the paint box of size `plocha`; `zdroj`: the bitmap
// shown (the half-size superpixel bitmap when `superpixel`). The pixel of
// the full-resolution samples, a superpixel named by the centre of its
// 2 x 2 block; none off the image.
std::optional<QPointF> PixelPodUkazatelem(QPoint bod, QSize plocha, QSize zdroj, bool superpixel);

} // namespace kveldor
