// One panel of the main window's status bar.
#pragma once

#include <QLabel>

namespace kveldor {

// A status-bar panel: it asks for its width but gives way when the window
// is narrower than all panels together.
class TPanelStavu : public QLabel {
public:
    explicit TPanelStavu(QWidget* rodic) : QLabel(rodic) {}
    void NastavSirku(int sirka)
    {
        sirka_ = sirka;
        updateGeometry();
    }
    QSize sizeHint() const override { return {sirka_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int sirka_ = 100;
};

} // namespace kveldor
