/*
 * Draws a scrolling grid of square thumbnail cells, one per record, and turns mouse and wheel
 * input into cell positions. NastavBunky stores the records and names and calls RozmistiNahledy,
 * which derives the column count, total height and scroll range from the width and cell size.
 * ObdelnikBunky and BunkaNa then map between positions and scrolled panel coordinates with the
 * same step of velikost_ + 2 * kOkraj. Pictures are asked of TRizeniNahledu on every paint, and
 * its NahledHotov signal triggers a repaint. Reduced copies are cached per record in zmensene_ and
 * dropped whenever the cell size, the resampling mode or the cell list changes.
 */
#include "PanelNahledu.h"

#include "RizeniNahledu.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace kveldor {

// hodiny_ is drawn while a record has no picture yet; chybny_ stands in for a record the control
// reports as broken.
TPanelNahledu::TPanelNahledu(const TRizeniNahledu& rizeni, QWidget* rodic)
    : QWidget(rodic), rizeni_(rizeni), scrollBar_(new QScrollBar(Qt::Vertical, this)),
      hodiny_(QStringLiteral(":/ikony/HODINY.png")), chybny_(QStringLiteral(":/ikony/CHYBNY.png"))
{
    setObjectName(QStringLiteral("PanelNahledu"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // the arrow keys act on the grid once it is clicked
    setAutoFillBackground(true);
    QPalette paleta = palette();
    // Mid-grey shows in the gaps between the cells.
    paleta.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(paleta);
    scrollBar_->setObjectName(QStringLiteral("ScrollBar1"));
    scrollBar_->setSingleStep(50);
    scrollBar_->hide();
    // Every painting method reads the bar's value at paint time, so a change of it needs only a
    // full repaint.
    connect(scrollBar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    // A finished thumbnail repaints the whole panel, and KresliBunku fetches the new picture from
    // the control.
    connect(&rizeni_, &TRizeniNahledu::NahledHotov, this, [this] { update(); });
}

void TPanelNahledu::NastavBunky(std::vector<std::int32_t> zaznamy, QStringList nazvy)
{
    zaznamy_ = std::move(zaznamy);
    nazvy_ = std::move(nazvy);
    // Everything keyed by position is reset, because old positions may point past the new list or
    // at other records.
    vybrane_.assign(zaznamy_.size(), false);
    podMysi_ = -1;
    // Drops the reductions of records that may no longer be listed.
    zmensene_.clear();
    RozmistiNahledy();
}

void TPanelNahledu::NastavVybrane(std::vector<bool> vybrane)
{
    vybrane_ = std::move(vybrane);
    // Padding with false or cutting keeps one flag per cell: 3 flags for 5 cells leaves cells 3
    // and 4 unselected.
    vybrane_.resize(zaznamy_.size(), false);
    update();
}

// The bar's width is subtracted even while it is hidden, so the column count does not change when
// the bar appears.
int TPanelNahledu::SirkaPlochy() const { return width() - scrollBar_->sizeHint().width(); }

// With a bar 20 wide, a width of 800 leaves 780, and 780 / (150 + 20) gives 4 columns.
int TPanelNahledu::PocetSloupcu() const { return std::max(1, SirkaPlochy() / (velikost_ + 2 * kOkraj)); }

void TPanelNahledu::RozmistiNahledy()
{
    const int krok = velikost_ + 2 * kOkraj;
    sloupcu_ = PocetSloupcu();
    // Ceiling division: 9 cells in 4 columns need 3 rows; no cells give 0 rows and a height of 0.
    const int radku = (PocetBunek() + sloupcu_ - 1) / sloupcu_;
    celkovaVyska_ = radku * krok;
    const int sirka = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(width() - sirka, 0, sirka, height());
    if (height() < celkovaVyska_) {
        // The range is the overflow, so the largest value puts the last row at the bottom edge:
        // height 500 and total 510 allow 0 to 10.
        scrollBar_->setRange(0, celkovaVyska_ - height());
        scrollBar_->setPageStep(height());
        scrollBar_->setSingleStep(50);
        scrollBar_->show();
    } else {
        // Reset while hidden, so the grid starts at the top if the bar shows again.
        scrollBar_->setValue(0);
        scrollBar_->hide();
    }
    update();
}

// Position 5 in 4 columns with cells of 150 lies in row 1, whose top is 1 * 170 + 10 = 180.
int TPanelNahledu::PoziceY(int pozice) const { return (pozice / sloupcu_) * (velikost_ + 2 * kOkraj) + kOkraj; }

QRect TPanelNahledu::ObdelnikBunky(int pozice) const
{
    // Position 5 in 4 columns is column 1, so its left edge is 170 + 10 = 180; the scroll offset
    // applies only while the bar shows.
    const int levy = (pozice % sloupcu_) * (velikost_ + 2 * kOkraj) + kOkraj;
    const int posun = scrollBar_->isVisible() ? scrollBar_->value() : 0;
    return {levy, PoziceY(pozice) - posun, velikost_, velikost_};
}

void TPanelNahledu::Ukaz(int pozice)
{
    // Clamped to the maximum, so a row near the end scrolls only until the last row meets the
    // bottom.
    if (scrollBar_->isVisible() && pozice >= 0 && pozice < PocetBunek())
        scrollBar_->setValue(std::min(PoziceY(pozice), scrollBar_->maximum()));
}

// Gives -1 for the gaps between cells, the strip under the scroll bar and points past the last
// cell.
int TPanelNahledu::BunkaNa(QPoint bod) const
{
    if (bod.x() < 0 || bod.x() >= SirkaPlochy()) return -1;
    const int krok = velikost_ + 2 * kOkraj;
    const int posun = scrollBar_->isVisible() ? scrollBar_->value() : 0;
    const int sloupec = bod.x() / krok, radek = (bod.y() + posun) / krok;
    // Integer division truncates toward zero, so a point just above the grid would otherwise land
    // in row 0.
    if (sloupec >= sloupcu_ || bod.y() + posun < 0) return -1;
    const int pozice = radek * sloupcu_ + sloupec;
    // The rectangle test rejects the margins: x = 5 falls in column 0 but lies left of its cell,
    // which starts at 10.
    if (pozice >= PocetBunek() || !ObdelnikBunky(pozice).contains(bod)) return -1;
    return pozice;
}

void TPanelNahledu::NastavPodMysi(int pozice)
{
    if (pozice == podMysi_) return;
    // Only the old and the new cell are repainted, not the whole panel.
    if (podMysi_ >= 0 && podMysi_ < PocetBunek()) update(ObdelnikBunky(podMysi_));
    podMysi_ = pozice;
    if (podMysi_ >= 0) update(ObdelnikBunky(podMysi_));
}

void TPanelNahledu::NastavPrevzorkovani(Qt::TransformationMode rezim)
{
    if (rezim == prevzorkovani_) return;
    prevzorkovani_ = rezim;
    // The cache key does not include the mode, so entries made with the old mode must go.
    zmensene_.clear();
    update();
}

const QImage& TPanelNahledu::Zmenseny(std::int32_t zaznam, const QImage& obrazek, QSize rozmer)
{
    // An entry is reused while the source picture's cacheKey and the target size are the same; a
    // new picture or a new cell size rescales it.
    TZmenseny& z = zmensene_[zaznam];
    if (z.klic != obrazek.cacheKey() || z.rozmer != rozmer) {
        z.klic = obrazek.cacheKey();
        z.rozmer = rozmer;
        z.obrazek = obrazek.scaled(rozmer, Qt::KeepAspectRatio, prevzorkovani_);
    }
    return z.obrazek;
}

void TPanelNahledu::KresliBunku(QPainter& malir, int pozice, const QRect& bunka)
{
    const bool vybrana = std::size_t(pozice) < vybrane_.size() && vybrane_[std::size_t(pozice)];
    // Selection wins over hover: a selected cell under the mouse keeps the selected colour.
    const QColor& pozadi = vybrana ? BarvaVybranehoNahledu : pozice == podMysi_ ? BarvaNahleduPodMysi : BarvaNahledu;
    malir.fillRect(bunka, pozadi);
    // The file's name on the cell's last line, cut short with "…" when long,
    // in black or white, whichever reads on the cell's colour.
    const int radek = fontMetrics().height();
    const QRect popisek(bunka.left() + 4, bunka.bottom() - radek - 1, bunka.width() - 8, radek);
    if (pozice < nazvy_.size()) {
        // qGray weighs red, green and blue 11:16:5, so the selected colour gives about 197 and
        // black ink, the plain cell colour 64 and white ink.
        malir.setPen(qGray(pozadi.rgb()) >= 128 ? Qt::black : Qt::white);
        malir.drawText(popisek, Qt::AlignCenter,
                       fontMetrics().elidedText(nazvy_[pozice], Qt::ElideMiddle, popisek.width()));
    }
    // The space for the picture is the cell minus the name line and a 2-pixel gap.
    const QRect plocha = bunka.adjusted(0, 0, 0, -radek - 2);
    const std::int32_t zaznam = zaznamy_[std::size_t(pozice)];
    const QImage* obrazek = rizeni_.Obrazek(zaznam);
    if (!obrazek && rizeni_.Chybny(zaznam)) obrazek = &chybny_;
    // Drawn before the picture, so the picture paints over any part of the frame or strip it
    // overlaps.
    KresliPopisek(malir, zaznam, bunka);
    if (!obrazek) {
        // Without a picture the clock icon is centred in the picture space and the picture step is
        // skipped.
        malir.drawImage(plocha.center() - QPoint(hodiny_.width() / 2, hodiny_.height() / 2), hodiny_);
        return;
    }
    // A picture that fits is drawn at its own size, a larger one fitted to
    // the space above the name, always with a border of the frame's colour.
    const int mez = std::max(1, std::min(velikost_ - 16, plocha.height() - 8));
    const QImage& kresleny = obrazek->width() <= mez && obrazek->height() <= mez
                                 ? *obrazek
                                 : Zmenseny(obrazek == &chybny_ ? -1 - zaznam : zaznam, *obrazek, QSize(mez, mez));
    malir.drawImage(plocha.center() - QPoint(kresleny.width() / 2, kresleny.height() / 2) + QPoint(1, 1), kresleny);
}

void TPanelNahledu::NastavPopisky(std::function<QString(std::int32_t)> popisek,
                                  std::function<bool(std::int32_t)> oznaceny)
{
    popisek_ = std::move(popisek);
    oznaceny_ = std::move(oznaceny);
}

void TPanelNahledu::KresliPopisek(QPainter& malir, std::int32_t zaznam, const QRect& bunka)
{
    // A 4-pixel red frame, inset 2 pixels, is drawn only when the callback is set and returns
    // true.
    if (oznaceny_ && oznaceny_(zaznam)) {
        malir.setPen(QPen(QColor(220, 30, 30), 4));
        malir.setBrush(Qt::NoBrush);
        malir.drawRect(bunka.adjusted(2, 2, -2, -2));
    }
    // An unset callback or an empty text draws no strip.
    const QString text = popisek_ ? popisek_(zaznam) : QString();
    if (text.isEmpty()) return;
    const int vyska = malir.fontMetrics().height() + 2;
    const QRect pruh(bunka.left() + 4, bunka.bottom() - vyska - 3, bunka.width() - 8, vyska);
    // Black at alpha 150 lets the cell show through under the white text.
    malir.fillRect(pruh, QColor(0, 0, 0, 150));
    malir.setPen(Qt::white);
    malir.drawText(pruh, Qt::AlignCenter, text);
}

void TPanelNahledu::paintEvent(QPaintEvent* udalost)
{
    QPainter malir(this);
    const int krok = velikost_ + 2 * kOkraj;
    const int posun = scrollBar_->isVisible() ? scrollBar_->value() : 0;
    // Only the rows the dirty rectangle touches are visited: with a step of 170, scroll 300 and a
    // rect from 0 to 499, rows 1 to 4.
    const int prvniRadek = std::max(0, (posun + udalost->rect().top()) / krok);
    const int posledniRadek = (posun + udalost->rect().bottom()) / krok;
    for (int radek = prvniRadek; radek <= posledniRadek; ++radek)
        for (int sloupec = 0; sloupec < sloupcu_; ++sloupec) {
            const int pozice = radek * sloupcu_ + sloupec;
            // Positions only grow in this loop, so once past the last cell no later one can exist.
            if (pozice >= PocetBunek()) return;
            const QRect bunka = ObdelnikBunky(pozice);
            // Cells in the touched rows that lie beside the dirty rectangle are skipped.
            if (bunka.intersects(udalost->rect())) KresliBunku(malir, pozice, bunka);
        }
}

bool TPanelNahledu::event(QEvent* udalost)
{
    if (udalost->type() == QEvent::ToolTip) {
        auto* napoveda = static_cast<QHelpEvent*>(udalost);
        // The pointer's cell gives the hint; gaps and empty hints hide any shown tooltip, and
        // returning true keeps QWidget from handling the event.
        const QString text = Napoveda(BunkaNa(napoveda->pos()));
        if (!text.isEmpty())
            QToolTip::showText(napoveda->globalPos(), text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(udalost);
}

QString TPanelNahledu::Napoveda(int pozice) const
{
    // -1 from BunkaNa and positions past the names give an empty hint.
    if (pozice < 0 || pozice >= nazvy_.size()) return {};
    const QString proc = rizeni_.PopisChyby(zaznamy_[std::size_t(pozice)]);
    return proc.isEmpty() ? nazvy_[pozice] : nazvy_[pozice] + QLatin1Char('\n') + proc;
}

// A new width can change the column count and the scroll range.
void TPanelNahledu::resizeEvent(QResizeEvent*) { RozmistiNahledy(); }

void TPanelNahledu::wheelEvent(QWheelEvent* udalost)
{
    // Accepted in every case, so the wheel never scrolls a parent.
    udalost->accept();
    const int d = udalost->angleDelta().y();
    if (udalost->modifiers() & Qt::ControlModifier) {
        // A positive delta grows the cells by kKrok, zero or negative shrinks them; at 400 growing
        // stays 400 and returns without a new layout.
        const int nova = std::clamp(velikost_ + (d < 1 ? -kKrok : kKrok), kNejmensi, kNejvetsi);
        if (nova == velikost_) return;
        velikost_ = nova;
        // The cached reductions were made for the old cell size.
        zmensene_.clear();
        RozmistiNahledy();
    } else if (scrollBar_->isVisible()) {
        // The raw angle delta scrolls: one standard notch of 120 moves 120 pixels, and the bar
        // keeps the value in its range.
        scrollBar_->setValue(scrollBar_->value() - d);
    }
}

void TPanelNahledu::mouseMoveEvent(QMouseEvent* udalost) { NastavPodMysi(BunkaNa(udalost->position().toPoint())); }

void TPanelNahledu::leaveEvent(QEvent*) { NastavPodMysi(-1); }

void TPanelNahledu::mouseReleaseEvent(QMouseEvent* udalost)
{
    const int pozice = BunkaNa(udalost->position().toPoint());
    // A click is reported on release, only for the left button over a cell, with the modifiers
    // that were held.
    if (udalost->button() == Qt::LeftButton && pozice >= 0) emit Klik(pozice, udalost->modifiers());
}

void TPanelNahledu::mouseDoubleClickEvent(QMouseEvent* udalost)
{
    const int pozice = BunkaNa(udalost->position().toPoint());
    if (udalost->button() == Qt::LeftButton && pozice >= 0) emit Dvojklik(pozice);
}

} // namespace kveldor
