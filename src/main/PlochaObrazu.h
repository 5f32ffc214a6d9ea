// The paint box of the image view and the scroll box around it: plain Qt
// widgets that hand their events to the main window's handlers.
#pragma once

#include <QScrollArea>
#include <QWidget>

#include <functional>

namespace kveldor {

class TPlochaObrazu : public QWidget {
public:
    explicit TPlochaObrazu(QWidget* rodic) : QWidget(rodic) { setMouseTracking(true); }

    std::function<void(QPainter&)> PriKresleni;
    std::function<void()> PriZmeneVelikosti;
    std::function<void(QMouseEvent*)> PriStisku, PriPohybu, PriUvolneni;
    std::function<void()> PriVstupu, PriOdchodu;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void mouseMoveEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;
    void enterEvent(QEnterEvent* udalost) override;
    void leaveEvent(QEvent* udalost) override;
};

class THlavniScrollBox : public QScrollArea {
public:
    explicit THlavniScrollBox(QWidget* rodic);

    // Returns true when the wheel step was taken as a zoom step.
    std::function<bool(QWheelEvent*)> PriKolecku;
    std::function<void()> PriZmeneVelikosti;
    std::function<void()> PriKliknuti;
    // The paint box fills the viewport (alClient) instead of keeping its size.
    void ZarovnejNaKlienta(bool zarovnat);

protected:
    void wheelEvent(QWheelEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void mousePressEvent(QMouseEvent* udalost) override;

private:
    bool naKlienta_ = false;
};

} // namespace kveldor
