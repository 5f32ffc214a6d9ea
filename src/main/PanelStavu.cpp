/*
 * Status-bar panels that show their text whole when it fits, or shortened with an ellipsis and the
 * whole text in the tooltip. The row of six panels measures each panel's full width and passes the
 * widths to RozdelSirkyPanelu, then places the panels side by side with the returned widths. A new
 * text or a new size of the row runs that layout again. Each panel's own resize then picks the
 * shown text again for its new width.
 */
#include "PanelStavu.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>
#include <numeric>

namespace kveldor {

namespace {

const QString kTrojtecka = QStringLiteral("\u2026");
const QString kOddelovacSkupin = QStringLiteral("  ");

// The gap between two panels.
constexpr int kMezera = 4;

} // namespace

TPanelStavu::TPanelStavu(QWidget* rodic) : QLabel(rodic)
{
    setFrameShape(QFrame::StyledPanel);
}

void TPanelStavu::NastavText(const QString& text)
{
    text_ = text;
    popis_.clear();
    Zobraz();
    updateGeometry();
}

void TPanelStavu::NastavPopis(const QString& popis)
{
    popis_ = popis;
    Zobraz();
}

int TPanelStavu::Okraje() const
{
    const QMargins okraje = contentsMargins();
    // Counts the contents margins, the label's margin() on both sides and 4 more pixels on each
    // side, so the text never touches the frame.
    return okraje.left() + okraje.right() + 2 * (margin() + 4);
}

int TPanelStavu::PlnaSirka() const { return fontMetrics().horizontalAdvance(text_) + Okraje(); }

int TPanelStavu::NejmensiSirka() const { return fontMetrics().horizontalAdvance(kTrojtecka) + Okraje(); }

QSize TPanelStavu::sizeHint() const { return {PlnaSirka(), QLabel::sizeHint().height()}; }

QSize TPanelStavu::minimumSizeHint() const
{
    // The smaller of the two, so that a panel whose whole text is narrower than an ellipsis (an
    // empty one, say) asks for no more than its text.
    return {std::min(NejmensiSirka(), PlnaSirka()), QLabel::minimumSizeHint().height()};
}

void TPanelStavu::resizeEvent(QResizeEvent* udalost)
{
    QLabel::resizeEvent(udalost);
    Zobraz();
}

QString TPanelStavu::Zkraceny(int misto) const
{
    // Text in groups (the timings) loses whole groups, so that no number is
    // cut in the middle; a single group is cut where it must.
    const QStringList skupiny = text_.split(kOddelovacSkupin);
    // Tries to keep as many leading groups as possible, then fewer. For "A  B  C" it tries "A  B
    // …", then "A  …". Since n stops at 1, at least one group is always kept. A text with one
    // group skips the loop and goes straight to elidedText.
    for (qsizetype n = skupiny.size() - 1; n > 0; --n) {
        const QString kratsi = skupiny.first(n).join(kOddelovacSkupin) + kOddelovacSkupin + kTrojtecka;
        if (fontMetrics().horizontalAdvance(kratsi) <= misto) return kratsi;
    }
    return fontMetrics().elidedText(text_, Qt::ElideRight, misto);
}

void TPanelStavu::Zobraz()
{
    // The room for the text is the width less the margins, clamped at 0 so that a very narrow
    // panel does not pass a negative width.
    const QString zobrazeny = PlnaSirka() <= width() ? text_ : Zkraceny(std::max(width() - Okraje(), 0));
    setText(zobrazeny);
    // The tooltip shows the whole text only while it is cut short. The description follows on its
    // own line, or stands alone.
    QString tip = zobrazeny != text_ ? text_ : QString();
    if (!popis_.isEmpty()) tip = tip.isEmpty() ? popis_ : tip + QLatin1Char('\n') + popis_;
    setToolTip(tip);
}

std::vector<int> RozdelSirkyPanelu(const std::vector<int>& plne, const std::vector<int>& prida, int nejmensi,
                                   int dostupne)
{
    // Every panel but the last. `plne` must not be empty, and `prida` needs at least this many
    // entries.
    const size_t ostatni = plne.size() - 1;
    std::vector<int> sirky(plne.begin(), plne.end() - 1);
    const int soucet = std::accumulate(sirky.begin(), sirky.end(), 0);
    const int pridavek = std::accumulate(prida.begin(), prida.begin() + ostatni, 0);
    // The timings panel's share is its full width, but never below `nejmensi`.
    const int casy = std::max(plne.back(), nejmensi);

    if (dostupne >= soucet + casy) {
        // Room for every whole text: the padding as far as it goes.
        const long long navic = std::min(dostupne - soucet - casy, pridavek);
        // The padding is shared in proportion to each wish and truncated. For a leftover of 150
        // with wishes 100 and 200, navic is 150 and the panels gain 50 and 100. The `pridavek > 0`
        // test also keeps this from dividing by zero.
        for (size_t i = 0; i < ostatni && pridavek > 0; ++i) sirky[i] += int(prida[i] * navic / pridavek);
    } else if (dostupne < soucet + nejmensi) {
        // The timings at their least; the others down to a common cap, the
        // widest cut short first.
        const int misto = dostupne - nejmensi;
        auto vejde = [&](int strop) {
            int s = 0;
            for (int p : sirky) s += std::min(p, strop);
            return s <= misto;
        };
        int dole = nejmensi;
        int nahore = *std::max_element(sirky.begin(), sirky.end());
        // A binary search for the largest common cap at which the capped widths fit. With widths
        // {300, 100} and 250 pixels of room, cap 150 gives 250 and fits, so the result is {150,
        // 100}. The search never goes below `nejmensi`, even when that cap does not fit.
        while (dole < nahore) {
            // Rounded up so that `dole = stred` always moves forward; rounding down would loop
            // forever once dole + 1 == nahore.
            const int stred = (dole + nahore + 1) / 2;
            if (vejde(stred)) dole = stred;
            else nahore = stred - 1;
        }
        for (int& s : sirky) s = std::min(s, dole);
    }
    // The timings take what is left, never less than `nejmensi`, even when the total then overruns
    // `dostupne`.
    sirky.push_back(std::max(dostupne - std::accumulate(sirky.begin(), sirky.end(), 0), nejmensi));
    return sirky;
}

// The padding each panel would like. The last panel's is 0 because it takes the remainder anyway.
TStavovyRadek::TStavovyRadek(QWidget* rodic) : QWidget(rodic), pridat_{100, 150, 250, 200, 200, 0}
{
    setObjectName(QStringLiteral("StavovyRadek"));
    for (TPanelStavu*& panel : panely_) panel = new TPanelStavu(this);
    panely_.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TStavovyRadek::NastavText(int index, const QString& text, int pridat)
{
    panely_.at(index)->NastavText(text);
    pridat_.at(index) = pridat;
    updateGeometry();
    Rozmisti();
}

QSize TStavovyRadek::sizeHint() const
{
    int sirka = kMezera * (kPocetPanelu - 1);
    for (int i = 0; i < kPocetPanelu; ++i) sirka += panely_[i]->PlnaSirka() + pridat_[i];
    return {sirka, panely_[0]->sizeHint().height()};
}

QSize TStavovyRadek::minimumSizeHint() const
{
    int sirka = kMezera * (kPocetPanelu - 1);
    for (TPanelStavu* panel : panely_) sirka += panel->minimumSizeHint().width();
    return {sirka, panely_[0]->minimumSizeHint().height()};
}

void TStavovyRadek::resizeEvent(QResizeEvent* udalost)
{
    QWidget::resizeEvent(udalost);
    Rozmisti();
}

void TStavovyRadek::Rozmisti()
{
    std::vector<int> plne;
    for (TPanelStavu* panel : panely_) plne.push_back(panel->PlnaSirka());
    // The ellipsis width of panel 0 serves as the least width for every panel. The gaps are taken
    // off before the widths are shared.
    const std::vector<int> sirky =
        RozdelSirkyPanelu(plne, {pridat_.begin(), pridat_.end()}, panely_[0]->NejmensiSirka(),
                          width() - kMezera * (kPocetPanelu - 1));
    int x = 0;
    for (int i = 0; i < kPocetPanelu; ++i) {
        panely_[i]->setGeometry(x, 0, sirky[i], height());
        x += sirky[i] + kMezera;
    }
}

} // namespace kveldor
