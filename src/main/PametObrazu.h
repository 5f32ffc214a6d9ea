// An RGB32 image over a block of our own. The block is kept while later sizes
// fit and is written whole when it is made, so that a view painted at every
// load meets no fresh page: the first touch of a page costs far more than
// the pixel work on it.
#pragma once

#include "formats/SampleBuffer.h"

#include <QImage>

namespace kveldor {

class TPametObrazu {
public:
    // Makes the block hold at least w × h pixels; the view calls it when its
    // size changes, before any image needs it.
    void Priprav(int sirka, int vyska);
    // The image, resized to w × h over the block (its pixels undefined); a
    // null image when the memory cannot be had.
    QImage& Obraz(int sirka, int vyska);
    // The image as it stands; it may also be given a QImage of Qt's own.
    QImage& Obraz() { return obraz_; }

private:
    SampleBuffer pamet_;
    QImage obraz_;
};

} // namespace kveldor
