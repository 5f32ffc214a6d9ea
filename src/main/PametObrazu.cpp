#include "PametObrazu.h"

#include <algorithm>
#include <cstring>

namespace kveldor {

void TPametObrazu::Priprav(int sirka, int vyska)
{
    if (sirka <= 0 || vyska <= 0) return;
    const std::size_t bajtu = std::size_t(sirka) * std::size_t(vyska) * 4;
    if (bajtu <= pamet_.capacity() && pamet_.data() != nullptr) return;
    obraz_ = QImage(); // no image may point into a block about to be replaced
    // Half as much again as the old block, so that a window dragged larger
    // makes a new block only now and then.
    const std::size_t blok = std::max(bajtu, pamet_.capacity() + pamet_.capacity() / 2);
    if (!pamet_.Reserve(blok) && !pamet_.Reserve(bajtu)) return;
    std::memset(pamet_.data(), 0, pamet_.capacity()); // every page touched now
}

QImage& TPametObrazu::Obraz(int sirka, int vyska)
{
    if (obraz_.size() == QSize(sirka, vyska)) return obraz_;
    obraz_ = QImage();
    if (sirka <= 0 || vyska <= 0) return obraz_;
    if (std::size_t(sirka) * std::size_t(vyska) * 4 <= pamet_.capacity())
        obraz_ = QImage(pamet_.data(), sirka, vyska, sirka * 4, QImage::Format_RGB32);
    else
        obraz_ = QImage(sirka, vyska, QImage::Format_RGB32); // larger than the box: held only while shown
    return obraz_;
}

} // namespace kveldor
