// An RGB32 image over a block of our own, made for the largest view the
// scroll box holds and written whole when it is made, so that a view painted
// at every load meets no fresh page: the first touch of a page costs far
// more than the pixel work on it. A larger image (a zoom that shows the whole
// image bigger than the box) is Qt's own and lives only while it is shown.
#pragma once

#include "formats/SampleBuffer.h"

#include <QImage>

namespace kveldor {

class TPametObrazu {
public:
    // Makes the block hold at least w × h pixels; the window calls it when
    // the box is shown or resized, before any image needs it.
    void Priprav(int sirka, int vyska);
    // The image, resized to w × h (its pixels undefined); a null image when
    // the memory cannot be had.
    QImage& Obraz(int sirka, int vyska);
    // The image as it stands; it may also be given a QImage of Qt's own.
    QImage& Obraz() { return obraz_; }

private:
    SampleBuffer pamet_;
    QImage obraz_;
};

} // namespace kveldor
