// One panel of the main window's status bar.
#pragma once

#include <QLabel>

namespace kveldor {

// A status-bar panel: it asks for the width of its whole text, and when the
// window leaves it less, it shows the text cut short with an ellipsis and
// the whole text as its tooltip.
class TPanelStavu : public QLabel {
public:
    explicit TPanelStavu(QWidget* rodic) : QLabel(rodic) {}

    void NastavText(const QString& text);
    const QString& Text() const { return text_; }
    // True while the text is shown cut short.
    bool Zkraceno() const { return text() != text_; }
    // The width the panel asks for; the whole text always fits into it.
    void NastavSirku(int sirka);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* udalost) override;

private:
    void Zobraz();
    int SirkaTextu() const;

    QString text_;
    int sirka_ = 100;
};

} // namespace kveldor
