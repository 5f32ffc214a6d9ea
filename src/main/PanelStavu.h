// The main window's status bar: six panels sized to their texts.
#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <vector>

namespace kveldor {

// A status-bar panel: it shows its whole text when given room for it, and
// otherwise the text cut short with an ellipsis and the whole text as its
// tooltip. Groups of a text (two spaces apart) are dropped whole.
class TPanelStavu : public QLabel {
public:
    explicit TPanelStavu(QWidget* rodic);

    // A new text drops the description of the old one.
    void NastavText(const QString& text);
    const QString& Text() const { return text_; }
    // More on the text (a failure's reason), shown in the tooltip.
    void NastavPopis(const QString& popis);
    const QString& Popis() const { return popis_; }
    // True while the text is shown cut short.
    bool Zkraceno() const { return text() != text_; }
    // The width that shows the whole text, and the least a panel gets (an ellipsis).
    int PlnaSirka() const;
    int NejmensiSirka() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* udalost) override;

private:
    int Okraje() const;
    QString Zkraceny(int misto) const;
    void Zobraz();

    QString text_;
    QString popis_;
};

// Widths of the panels in `dostupne` pixels (the gaps between them already
// taken off). Every panel but the last needs `plne[i]` to show its whole
// text and would like `prida[i]` more; the last one, the timings, takes
// whatever width the others leave. Short of room, the padding goes first,
// then the timings shrink down to `nejmensi`, then the widest of the others.
// No panel gets less than `nejmensi`.
std::vector<int> RozdelSirkyPanelu(const std::vector<int>& plne, const std::vector<int>& prida, int nejmensi,
                                   int dostupne);

// The status bar's row of panels: 0 version, 1 number of files, 2 the file's
// description or an error, 3 data type, 4 smoothing mode, 5 timings.
class TStavovyRadek : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPocetPanelu = 6;

    explicit TStavovyRadek(QWidget* rodic);

    // The text of panel `index`; `pridat` is the room the panel would like
    // beyond its text when the window has it.
    void NastavText(int index, const QString& text, int pridat);
    const QString& Text(int index) const { return panely_.at(index)->Text(); }
    TPanelStavu* Panel(int index) const { return panely_.at(index); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* udalost) override;

private:
    void Rozmisti();

    std::array<TPanelStavu*, kPocetPanelu> panely_{};
    std::array<int, kPocetPanelu> pridat_{};
};

} // namespace kveldor
