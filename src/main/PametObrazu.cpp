#include "PametObrazu.h"

#include "formats/Stranky.h"

#include <cstring>

namespace kveldor {

void TPametObrazu::Priprav(int sirka, int vyska)
{
    if (sirka <= 0 || vyska <= 0) return;
    const std::size_t bajtu = std::size_t(sirka) * std::size_t(vyska) * 4;
    if (bajtu <= pamet_.capacity() && pamet_.data() != nullptr) return;
    obraz_ = QImage(); // no image may point into a block about to be replaced
    if (!pamet_.Reserve(bajtu)) return;
    PredpripravStranky(pamet_.data(), bajtu);
    std::memset(pamet_.data(), 0, bajtu);
}

QImage& TPametObrazu::Obraz(int sirka, int vyska)
{
    if (obraz_.size() == QSize(sirka, vyska) && obraz_.constBits() == pamet_.data()) return obraz_;
    obraz_ = QImage();
    if (sirka <= 0 || vyska <= 0) return obraz_;
    Priprav(sirka, vyska);
    if (pamet_.capacity() < std::size_t(sirka) * std::size_t(vyska) * 4) return obraz_;
    obraz_ = QImage(pamet_.data(), sirka, vyska, sirka * 4, QImage::Format_RGB32);
    return obraz_;
}

} // namespace kveldor
