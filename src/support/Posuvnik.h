// Our horizontal slider with a numeric scale drawn below the track. Positions,
// minimum, maximum and page size are doubles, so the levels can run up to
// 4294967295 exactly.
#pragma once

#include <QWidget>

class QKeyEvent;

namespace kveldor::ui {

class TPosuvnik : public QWidget {
    Q_OBJECT
public:
    explicit TPosuvnik(QWidget* rodic = nullptr);

    double Pozice() const { return pozice_; }
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double VelikostStranky() const { return stranka_; }

    // Kept within minimum and maximum; zmena() follows when the value changed.
    void NastavPozici(double pozice);
    // A maximum below the minimum is raised to it; the position is clamped.
    void NastavMinimum(double minimum);
    void NastavMaximum(double maximum);
    void NastavVelikostStranky(double stranka);
    // The numbers of the scale: a position p reads a × p + b (a > 0), whole
    // numbers or, with `cela` false, to 6 significant digits.
    void NastavPopisky(double a, double b, bool cela);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void zmena();
    // Sent before the slider's own key handling, which runs only when the
    // receiver leaves the event ignored: accept() swallows the key.
    void stiskKlavesy(QKeyEvent* udalost);
    void stiskMysi(Qt::MouseButton tlacitko);
    void uvolneniMysi(Qt::MouseButton tlacitko);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* udalost) override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void mouseMoveEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;
    void wheelEvent(QWheelEvent* udalost) override;

private:
    QRect Drazka() const;
    int XPozice(double pozice) const;
    double PoziceZX(int x) const;
    void Pretahni(int x);
    double Popis(double pozice) const { return popisA_ * pozice + popisB_; }
    QString TextPopisu(double hodnota) const;

    double pozice_ = 0;
    double minimum_ = 0;
    double maximum_ = 100;
    double stranka_ = 10;
    double popisA_ = 1;
    double popisB_ = 0;
    bool popisCela_ = true;
    bool tahne_ = false;
};

} // namespace kveldor::ui
