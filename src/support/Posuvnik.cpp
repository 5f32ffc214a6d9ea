/*
 * Draws and drives a horizontal slider whose floating-point position stays in [minimum_,
 * maximum_], with a numeric scale under the groove. The setters clamp values and keep minimum_ <=
 * maximum_. NastavPozici is the one place that stores a new position and emits zmena, and keys,
 * wheel and mouse dragging all go through it. XPozice and PoziceZX convert between values and
 * pixels across Drazka, and paintEvent uses them to place the fill, the scale and the handle.
 */
#include "Posuvnik.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kveldor::ui {

namespace {

constexpr int kSirkaJezdce = 10;
constexpr int kVyskaDrazky = 16;
constexpr int kDelkaZnacky = 4;
constexpr int kMezeraPopisku = 4;

// The smallest 1, 2 or 5 times a power of ten that is at least the given
// step, never below `nejmene`.
double HezkyKrok(double nejmensi, double nejmene)
{
    // Also catches NaN, since the comparison is false. Example: HezkyKrok(37, 1) gives rad 10; 10
    // and 20 are below 37, 50 is not, so it returns 50.
    if (!(nejmensi > nejmene)) return nejmene;
    const double rad = std::pow(10.0, std::floor(std::log10(nejmensi)));
    for (double nasobek : {1.0, 2.0, 5.0, 10.0})
        if (nasobek * rad >= nejmensi) return nasobek * rad;
    return 10 * rad;
}

} // namespace

QString TPosuvnik::TextPopisu(double hodnota) const
{
    // Whole-number labels have no decimals; others show up to 6 significant digits.
    return popisCela_ ? QString::number(hodnota, 'f', 0) : QString::number(hodnota, 'g', 6);
}

void TPosuvnik::NastavPopisky(double a, double b, bool cela)
{
    // A non-positive or NaN a is refused because the scale divides by it. Unchanged settings skip
    // the repaint.
    if (!(a > 0) || (a == popisA_ && b == popisB_ && cela == popisCela_)) return;
    popisA_ = a;
    popisB_ = b;
    popisCela_ = cela;
    update();
}

TPosuvnik::TPosuvnik(QWidget* rodic) : QWidget(rodic)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TPosuvnik::NastavPozici(double pozice)
{
    if (std::isnan(pozice)) return;
    pozice = std::clamp(pozice, minimum_, maximum_);
    // Setting the current value again emits nothing.
    if (pozice == pozice_) return;
    pozice_ = pozice;
    update();
    emit zmena();
}

void TPosuvnik::NastavMinimum(double minimum)
{
    if (std::isnan(minimum)) return;
    minimum_ = minimum;
    // A minimum above the maximum pulls the maximum up with it. NastavPozici then clamps the
    // position again and emits zmena if it moved.
    maximum_ = std::max(maximum_, minimum_);
    update();
    NastavPozici(pozice_);
}

void TPosuvnik::NastavMaximum(double maximum)
{
    if (std::isnan(maximum)) return;
    // A maximum below the minimum is raised to the minimum.
    maximum_ = std::max(maximum, minimum_);
    update();
    NastavPozici(pozice_);
}

void TPosuvnik::NastavVelikostStranky(double stranka)
{
    // Negative page sizes are ignored.
    if (stranka >= 0) stranka_ = stranka;
}

QSize TPosuvnik::sizeHint() const { return {200, minimumSizeHint().height()}; }

QSize TPosuvnik::minimumSizeHint() const
{
    // Leaves room for four handle widths across, and for the groove, a tick and one line of text
    // down.
    return {4 * kSirkaJezdce, kVyskaDrazky + kDelkaZnacky + fontMetrics().height() + 4};
}

QRect TPosuvnik::Drazka() const
{
    // Inset by half a handle on each side so the handle's centre can reach both ends; the width is
    // at least 1.
    return QRect(kSirkaJezdce / 2, 1, std::max(1, width() - kSirkaJezdce), kVyskaDrazky);
}

int TPosuvnik::XPozice(double pozice) const
{
    const QRect drazka = Drazka();
    const double rozsah = maximum_ - minimum_;
    const double podil = rozsah > 0 ? (pozice - minimum_) / rozsah : 0;
    // Example: range 0..100, groove left 5, width 191: value 50 maps to 5 + round(0.5 × 190) =
    // 100. An empty range maps every value to the left end.
    return drazka.left() + int(std::lround(podil * (drazka.width() - 1)));
}

double TPosuvnik::PoziceZX(int x) const
{
    const QRect drazka = Drazka();
    const double podil = drazka.width() > 1 ? double(x - drazka.left()) / (drazka.width() - 1) : 0;
    // The result is rounded to a whole number, so dragging gives only integer positions.
    return std::round(minimum_ + std::clamp(podil, 0.0, 1.0) * (maximum_ - minimum_));
}

void TPosuvnik::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& paleta = palette();
    const QRect drazka = Drazka();

    const int stred = drazka.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(paleta.color(QPalette::Mid));
    p.drawRoundedRect(QRectF(drazka.left(), stred - 2, drazka.width(), 4), 2, 2);
    p.setBrush(paleta.color(QPalette::Highlight));
    // The highlighted fill runs from the groove's left end to the handle.
    p.drawRoundedRect(QRectF(drazka.left(), stred - 2, XPozice(pozice_) - drazka.left(), 4), 2, 2);

    // The scale: a mark and a number at both ends and at round values
    // between them wherever a number fits.
    p.setPen(paleta.color(QPalette::WindowText));
    const QFontMetrics metriky = fontMetrics();
    const int yZnacky = drazka.bottom() + 1;
    const int yTextu = yZnacky + kDelkaZnacky + 1;
    std::vector<QRect> obsazeno;
    auto popis = [&](double hodnota, Qt::Alignment zarovnani) {
        const int x = XPozice(hodnota);
        const QString text = TextPopisu(Popis(hodnota));
        const int sirka = metriky.horizontalAdvance(text);
        int levy = x - sirka / 2;
        // The end labels are pinned to the widget edges.
        if (zarovnani == Qt::AlignLeft) levy = 0;
        if (zarovnani == Qt::AlignRight) levy = width() - sirka;
        const QRect obdelnik(levy, yTextu, sirka, metriky.height());
        const QRect sMezerou = obdelnik.adjusted(-kMezeraPopisku, 0, kMezeraPopisku, 0);
        p.drawLine(x, yZnacky, x, yZnacky + kDelkaZnacky);
        // The tick is always drawn; the number is skipped if it comes within kMezeraPopisku of one
        // already drawn. The ends are drawn first, so they win.
        if (std::any_of(obsazeno.begin(), obsazeno.end(), [&](const QRect& r) { return r.intersects(sMezerou); })) return;
        p.drawText(obdelnik, Qt::AlignCenter, text);
        obsazeno.push_back(obdelnik);
    };
    popis(minimum_, Qt::AlignLeft);
    popis(maximum_, Qt::AlignRight);
    // Round values (of what the numbers read) far enough apart for the
    // widest number to fit between them.
    const double od = Popis(minimum_), po = Popis(maximum_);
    const int sirkaCisla =
        std::max(metriky.horizontalAdvance(TextPopisu(od)), metriky.horizontalAdvance(TextPopisu(po))) +
        kMezeraPopisku * 2;
    // The step is the label span covered by one number's width. Example: labels 0..1000, number
    // width 40, groove 190 gives about 210.5, which rounds up to 500. The lower limit keeps the
    // step above zero, so the loop ends.
    const double krok = HezkyKrok((po - od) * sirkaCisla / drazka.width(), popisCela_ ? 1 : 1e-300);
    for (double hodnota = std::ceil(od / krok) * krok; hodnota < po; hodnota += krok)
        if (hodnota > od) popis((hodnota - popisB_) / popisA_, Qt::AlignCenter);

    const QRectF jezdec(XPozice(pozice_) - kSirkaJezdce / 2.0, drazka.top(), kSirkaJezdce, drazka.height());
    p.setPen(QPen(paleta.color(hasFocus() ? QPalette::Highlight : QPalette::Dark), 1));
    p.setBrush(paleta.color(QPalette::Button));
    p.drawRoundedRect(jezdec.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void TPosuvnik::keyPressEvent(QKeyEvent* udalost)
{
    // The event is offered to stiskKlavesy receivers first; one that accepts it stops the default
    // keys.
    udalost->ignore();
    emit stiskKlavesy(udalost);
    if (udalost->isAccepted()) return;
    udalost->accept();
    switch (udalost->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: NastavPozici(pozice_ - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: NastavPozici(pozice_ + 1); break;
    case Qt::Key_PageDown: NastavPozici(pozice_ - stranka_); break;
    case Qt::Key_PageUp: NastavPozici(pozice_ + stranka_); break;
    case Qt::Key_Home: NastavPozici(minimum_); break;
    case Qt::Key_End: NastavPozici(maximum_); break;
    // Unhandled keys are ignored so that they go on to the parent.
    default: udalost->ignore(); break;
    }
}

void TPosuvnik::mousePressEvent(QMouseEvent* udalost)
{
    // Emitted for every button, before the left-button check.
    emit stiskMysi(udalost->button());
    if (udalost->button() != Qt::LeftButton) return;
    tahne_ = true;
    // A press moves the handle straight to the clicked point.
    Pretahni(udalost->position().toPoint().x());
}

void TPosuvnik::mouseMoveEvent(QMouseEvent* udalost)
{
    if (tahne_) Pretahni(udalost->position().toPoint().x());
}

void TPosuvnik::mouseReleaseEvent(QMouseEvent* udalost)
{
    if (udalost->button() == Qt::LeftButton) tahne_ = false;
    emit uvolneniMysi(udalost->button());
}

void TPosuvnik::wheelEvent(QWheelEvent* udalost)
{
    // One notch is 120 units, and each notch moves one page. Smaller deltas truncate to 0 and do
    // nothing, as does a page size of 0.
    const int zarezy = udalost->angleDelta().y() / 120;
    if (zarezy != 0) NastavPozici(pozice_ + zarezy * stranka_);
    // Accepted even without a move, so the parent does not scroll.
    udalost->accept();
}

void TPosuvnik::Pretahni(int x) { NastavPozici(PoziceZX(x)); }

} // namespace kveldor::ui
