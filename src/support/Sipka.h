// A small arrow-shaped button: a filled triangle in a settable colour that
// points in one of four directions.
#pragma once

#include <QColor>
#include <QWidget>

namespace kveldor::ui {

class TSipka : public QWidget {
    Q_OBJECT
public:
    enum class Smer { Vlevo, Vpravo, Nahoru, Dolu };

    explicit TSipka(Smer smer = Smer::Vpravo, QWidget* rodic = nullptr);

    QColor BarvaSipky() const { return barva_; }
    void NastavBarvuSipky(const QColor& barva);

    QSize sizeHint() const override { return {20, 20}; }

signals:
    void klik();
    void vstup();
    void odchod();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    Smer smer_;
    QColor barva_{Qt::black};
    bool stisknuto_ = false;
};

} // namespace kveldor::ui
