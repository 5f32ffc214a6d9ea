// The thumbnail grid that stands in for the image view: one cell per listed
// file, laid out in rows, painted only where visible, scrolled by its own
// scroll bar and resized with Ctrl + wheel. Clicks are reported as signals;
// the selection itself belongs to the window's file list.
#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QScrollBar;

namespace kveldor {

class TRizeniNahledu;

class TPanelNahledu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNejmensi = 150, kNejvetsi = 400, kKrok = 25;
    static constexpr int kOkraj = 10; // half the gap between cells
    static inline const QColor BarvaNahledu{64, 64, 64};
    static inline const QColor BarvaNahleduPodMysi{150, 110, 20};
    static inline const QColor BarvaVybranehoNahledu{255, 200, 60};

    explicit TPanelNahledu(const TRizeniNahledu& rizeni, QWidget* rodic = nullptr);

    // The cells in list order, each showing the picture of its record; the
    // names are the cells' hints.
    void NastavBunky(std::vector<std::int32_t> zaznamy, QStringList nazvy);
    // Which list positions are selected.
    void NastavVybrane(std::vector<bool> vybrane);
    // `RozmistiNahledy`: lays the cells out for the panel's width and the
    // cell size; the scroll bar appears when they do not fit.
    void RozmistiNahledy();
    // Thumbnails in a row, at least 1.
    int PocetSloupcu() const;
    int VelikostNahledu() const { return velikost_; }
    int PocetBunek() const { return int(zaznamy_.size()); }
    // Height of all rows.
    int CelkovaVyska() const { return celkovaVyska_; }
    // Top of the cell at `pozice` in the unscrolled grid (PoziceY).
    int PoziceY(int pozice) const;
    // The cell's rectangle in the panel's coordinates as now scrolled.
    QRect ObdelnikBunky(int pozice) const;
    // Scrolls so that the row of `pozice` is at the top, as far as it goes.
    void Ukaz(int pozice);
    QScrollBar* ScrollBar1() const { return scrollBar_; }
    // The tooltip of the cell at `pozice`: the file's name, and for a broken
    // thumbnail why it is broken.
    QString Napoveda(int pozice) const;
    // How pictures larger than a cell are reduced: averaged (smooth) or by
    // skipping pixels, as the image redraw method says; repaints on a change.
    void NastavPrevzorkovani(Qt::TransformationMode rezim);
    // Per record: a line drawn at the cell's foot (empty for none) and
    // whether the frame breaks a culling rule (a red border).
    void NastavPopisky(std::function<QString(std::int32_t)> popisek, std::function<bool(std::int32_t)> oznaceny);

signals:
    void Klik(int pozice, Qt::KeyboardModifiers modifikatory);
    void Dvojklik(int pozice);

protected:
    bool event(QEvent* udalost) override;
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void wheelEvent(QWheelEvent* udalost) override;
    void mouseMoveEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;
    void mouseDoubleClickEvent(QMouseEvent* udalost) override;
    void leaveEvent(QEvent* udalost) override;

private:
    int SirkaPlochy() const;
    int BunkaNa(QPoint bod) const;
    void NastavPodMysi(int pozice);
    void KresliBunku(QPainter& malir, int pozice, const QRect& bunka);
    void KresliPopisek(QPainter& malir, std::int32_t zaznam, const QRect& bunka);
    // The picture fitted to a cell, kept while neither changes.
    const QImage& Zmenseny(std::int32_t zaznam, const QImage& obrazek, QSize rozmer);

    const TRizeniNahledu& rizeni_;
    QScrollBar* scrollBar_;
    std::vector<std::int32_t> zaznamy_;
    QStringList nazvy_;
    std::vector<bool> vybrane_;
    std::function<QString(std::int32_t)> popisek_;
    std::function<bool(std::int32_t)> oznaceny_;
    int velikost_ = kNejmensi;
    int sloupcu_ = 1;
    int celkovaVyska_ = 0;
    int podMysi_ = -1;
    Qt::TransformationMode prevzorkovani_ = Qt::SmoothTransformation;
    QImage hodiny_, chybny_;
    struct TZmenseny {
        qint64 klic = 0;
        QSize rozmer;
        QImage obrazek;
    };
    std::unordered_map<std::int32_t, TZmenseny> zmensene_;
};

} // namespace kveldor
