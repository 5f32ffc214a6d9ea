// The plot of the night: one metric against each frame's place in the list,
// points joined by a line, frames that break a rule in red, the shown frame
// ringed, and a horizontal threshold line. A click on a point shows its
// frame; pressing elsewhere and dragging moves the threshold. Painted here:
// a few hundred lines of QPainter keep the plot's clicks and drags exact
// and need no further library.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

namespace kveldor {

class TGrafNoci : public QWidget {
    Q_OBJECT
public:
    explicit TGrafNoci(QWidget* rodic = nullptr);

    // The values in list order (NaN where a frame has none) and which break a rule.
    void NastavData(std::vector<double> hodnoty, std::vector<bool> oznacene);
    void NastavZobrazeny(int pozice);
    void NastavPrah(std::optional<double> prah);

    // Where a point or a value lies in the widget; for tests and the mouse.
    QPointF Bod(int pozice) const;
    double HodnotaVeVysce(double y) const;

signals:
    void klikNaBod(int pozice);
    void prahPosunut(double prah);

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void mouseMoveEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;

private:
    QRectF Plocha() const;
    void Rozsah();
    int NejblizsiBod(QPointF misto) const;

    std::vector<double> hodnoty_;
    std::vector<bool> oznacene_;
    int zobrazeny_ = -1;
    std::optional<double> prah_;
    double min_ = 0, max_ = 1;
    bool tazeni_ = false;
};

} // namespace kveldor
