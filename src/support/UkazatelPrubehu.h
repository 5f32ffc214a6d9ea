// A thin progress strip: fills from the left in amber in proportion to its
// position, painted on its host's background. It is also the progress
// indicator the readers report to.
#pragma once

#include "formats/definice.h"

#include <QWidget>

#include <cstdint>

namespace kveldor::ui {

class TUkazatelPrubehu : public QWidget, public kveldor::UkazatelPrubehu {
    Q_OBJECT
public:
    explicit TUkazatelPrubehu(QWidget* rodic = nullptr);

    // Set directly by the users; a new instance has all of them 0.
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    bool Ramecek = false; // a black one-pixel outline

    std::int32_t Pozice() const { return pozice_; }
    std::int32_t SirkaVyplne() const { return sirkaVyplne_; }

    // Clamped to Minimum..Maximum; repaints only when the fill changes by a
    // whole pixel. The fill grows from position 0, not from Minimum.
    void NastavPozici(int pozice) override;
    // Shows the strip and paints it at once.
    void Zobraz() override;
    // Lets pending paints through during a long load; user input waits, so
    // no handler can start while the load runs.
    void ZpracujZpravy() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void SpocitejVypln();

    std::int32_t pozice_ = 0;
    std::int32_t sirkaVyplne_ = 0;
};

} // namespace kveldor::ui
