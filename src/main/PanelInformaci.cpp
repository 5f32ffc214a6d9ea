/*
 * Builds the information panel's widgets and keeps them in step with the window's image, which it
 * only reads through const references. Paint and mouse callbacks hung on two TPlochaObrazu boxes
 * tie the drawing to this class. PripravNavigaci renders the navigator picture into
 * navigacniBitmapa_ at the navigator's size, and each paint draws it centred with a red frame for
 * the view, taken from the Geometrie callback. In loupe mode a pointer move stores the pixel's
 * read-out in hodnotaLupy_, and the paint that follows draws it and clears it. The panel reports
 * back only by signals: Posunout, Vybrano, RezimZmenen, ZvetseniZmeneno and VelikostZmenena.
 */
#include "PanelInformaci.h"

#include "PlochaObrazu.h"
#include "hlavni.h"

#include "engine/Sachovnice.h"
#include "engine/Zobrazeni.h"
#include "formats/HodnotaPixelu.h"
#include "formats/NebeSnimku.h"
#include "formats/ZapisExportu.h"
#include "support/Popisky.h"
#include "support/jazyk.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

// The navigator box's fixed height, in pixels.
constexpr int kVyskaNavigace = 200;
// Fixed height of the bar that holds the custom-order button and the "Show" tool button.
constexpr int kVyskaListy = 42;

// Loads an icon from the Qt resources by base name, so Ikona("LUPA") loads ":/ikony/LUPA.png".
QIcon Ikona(const char* jmeno) { return QIcon(QStringLiteral(":/ikony/%1.png").arg(QLatin1String(jmeno))); }

// The size of `text` as drawn by `malir`.
QSize Rozmer(const QPainter& malir, const QString& text)
{
    const QFontMetrics miry = malir.fontMetrics();
    return {miry.horizontalAdvance(text), miry.height()};
}

// A text centred in the box (no file, file error).
void NapisDoStredu(QPainter& malir, const QRect& plocha, const QString& text)
{
    // drawText takes the baseline as its y, so the ascent is added to the centred top edge. For a
    // 200-pixel box and a 16-pixel line with ascent 12, the baseline lands at 100 − 8 + 12 = 104.
    const QSize rozmer = Rozmer(malir, text);
    malir.setPen(Qt::white);
    malir.drawText(plocha.width() / 2 - rozmer.width() / 2,
                   plocha.height() / 2 - rozmer.height() / 2 + malir.fontMetrics().ascent(), text);
}

} // namespace

TPanelInformaci::TPanelInformaci(const TStavSnimku& snimek, const TZobrazeni& zobrazeni, const TNebeSnimku& nebe,
                                 RozdelovacPrace& prumerovani, QWidget* rodic)
    : QWidget(rodic), snimek_(snimek), nebe_(nebe), zobrazeni_(zobrazeni), prumerovani_(prumerovani)
{
    sloupec_ = new QVBoxLayout(this);
    sloupec_->setContentsMargins(2, 2, 2, 2);
    sloupec_->setSpacing(2);

    pbNavigace = new TPlochaObrazu(this);
    pbNavigace->setFixedHeight(kVyskaNavigace);
    // With tracking off, Qt sends move events only while a button is held, so the navigator
    // follows the pointer only during a drag.
    pbNavigace->setMouseTracking(false);
    pbNavigace->PriKresleni = [this](QPainter& m) { pbNavigacePaint(m); };
    pbNavigace->PriStisku = [this](QMouseEvent* u) { pbNavigaceMouseDown(u); };
    pbNavigace->PriPohybu = [this](QMouseEvent* u) { pbNavigaceMouseMove(u); };
    pbNavigace->PriUvolneni = [this](QMouseEvent* u) {
        // Only the left button ends the drag that pbNavigaceMouseDown started.
        if (u->button() == Qt::LeftButton) tazeniNavigace_ = false;
    };
    // The navigator picture is built for the box's size, so each resize renders it again.
    pbNavigace->PriZmeneVelikosti = [this] { PripravNavigaci(); };
    sloupec_->addWidget(pbNavigace);

    // One row, two columns; the header captions come from NastavPopisky so they follow the
    // language.
    vlParametry = new QTableWidget(1, 2, this);
    vlParametry->verticalHeader()->hide();
    vlParametry->horizontalHeader()->setStretchLastSection(true);
    vlParametry->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Stretch factor 1 hands the table all the spare height of the column.
    sloupec_->addWidget(vlParametry, 1);
    // The sky geometry of an image with a world coordinate system.
    lbl_Nebe = new QLabel(this);
    lbl_Nebe->setObjectName(QStringLiteral("lbl_Nebe"));
    lbl_Nebe->setWordWrap(true);
    // Stays hidden until Obnov finds a sky geometry.
    lbl_Nebe->hide();
    sloupec_->addWidget(lbl_Nebe);

    pnl_Sachovnice = new QWidget(this);
    pnl_Sachovnice->setFixedHeight(kVyskaListy);
    auto* lista = new QHBoxLayout(pnl_Sachovnice);
    lista->setContentsMargins(0, 0, 0, 0);
    tl_VlastniRazeni = new QPushButton(pnl_Sachovnice);
    tl_VlastniRazeni->setObjectName(QStringLiteral("tl_VlastniRazeni"));
    tl_Sachovnice = new QToolButton(pnl_Sachovnice);
    tl_Sachovnice->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lista->addWidget(tl_VlastniRazeni);
    // The stretch pushes the "Show" tool button to the right end of the bar.
    lista->addStretch(1);
    lista->addWidget(tl_Sachovnice);
    sloupec_->addWidget(pnl_Sachovnice);

    pbSachovnice = new TPlochaObrazu(this);
    pbSachovnice->PriKresleni = [this](QPainter& m) { pbSachovnicePaint(m); };
    pbSachovnice->PriPohybu = [this](QMouseEvent* u) { pbSachovniceMouseMove(u); };
    // Releasing the button counts as the click that may store coordinates.
    pbSachovnice->PriUvolneni = [this](QMouseEvent* u) { pbSachovniceClick(u); };
    pbSachovnice->setContextMenuPolicy(Qt::CustomContextMenu);
    // Hidden until NastavRezim picks the checkerboard or the loupe.
    pbSachovnice->hide();
    // Centred in the column, because UpravVelikostSachovnice makes the box square and may make it
    // narrower than the panel.
    sloupec_->addWidget(pbSachovnice, 0, Qt::AlignHCenter);

    kont_zobraz = new QMenu(this);
    mi_ZobrazSachovnici = kont_zobraz->addAction(Ikona("ROHY"), QString());
    mi_ZobrazLupu = kont_zobraz->addAction(Ikona("LUPA"), QString());
    mi_Skryj = kont_zobraz->addAction(Ikona("SKRYJ"), QString());
    kont_sachovnice = new QMenu(this);
    mi_UlozSachovnici = kont_sachovnice->addAction(QString());
    kont_lupa = new QMenu(this);
    mi_UlozSouradniceDoSouboru = kont_lupa->addAction(QString());
    // Checkable: its state, read by UkladaSouradnice, decides whether a loupe click emits Vybrano.
    mi_UlozSouradniceDoSouboru->setCheckable(true);
    kont_lupa->addSeparator();
    // The action group makes the three magnifications exclusive.
    auto* zvetseni = new QActionGroup(this);
    for (int nasobek : {2, 4, 8}) {
        QAction* polozka = kont_lupa->addAction(QStringLiteral("%1 ×").arg(nasobek));
        polozka->setObjectName(QStringLiteral("mi_Lupa%1x").arg(nasobek));
        polozka->setCheckable(true);
        // The initial check follows zvetseni_, which is 2 by default.
        polozka->setChecked(nasobek == zvetseni_);
        zvetseni->addAction(polozka);
        connect(polozka, &QAction::triggered, this, [this, nasobek] { NastavZvetseniLupy(nasobek); });
    }

    connect(tl_Sachovnice, &QToolButton::clicked, this,
            [this] { kont_zobraz->popup(tl_Sachovnice->mapToGlobal(QPoint(0, tl_Sachovnice->height()))); });
    connect(tl_VlastniRazeni, &QPushButton::clicked, this, &TPanelInformaci::VlastniRazeni);
    connect(mi_ZobrazSachovnici, &QAction::triggered, this, [this] { NastavRezim(kSachovnice); });
    connect(mi_ZobrazLupu, &QAction::triggered, this, [this] { NastavRezim(kLupa); });
    connect(mi_Skryj, &QAction::triggered, this, [this] { NastavRezim(kNicNezobrazeno); });
    connect(mi_UlozSachovnici, &QAction::triggered, this, &TPanelInformaci::UlozitSachovnici);
    connect(pbSachovnice, &QWidget::customContextMenuRequested, this, [this](const QPoint& bod) {
        // Each mode has its own right-click menu, and there is none while nothing is shown.
        QMenu* nabidka = rezim_ == kSachovnice ? kont_sachovnice : rezim_ == kLupa ? kont_lupa : nullptr;
        if (nabidka) nabidka->popup(pbSachovnice->mapToGlobal(bod));
    });
    // Captions are set now and again on every language change.
    connect(&ui::OznameniJazyka(), &ui::TOznameniJazyka::zmenen, this, &TPanelInformaci::NastavPopisky);
    NastavPopisky();
}

QWidget* TPanelInformaci::Navigace() const { return pbNavigace; }
QWidget* TPanelInformaci::Sachovnice() const { return pbSachovnice; }
bool TPanelInformaci::UkladaSouradnice() const { return mi_UlozSouradniceDoSouboru->isChecked(); }

void TPanelInformaci::NastavZvetseniLupy(int zvetseni)
{
    // Repeats and any value other than 2, 4 or 8 are ignored.
    if (zvetseni == zvetseni_ || (zvetseni != 2 && zvetseni != 4 && zvetseni != 8)) return;
    zvetseni_ = zvetseni;
    // Checks the menu item whose object name the constructor built from this factor, so a change
    // made from code also shows in the menu.
    for (QAction* polozka : kont_lupa->actions())
        if (polozka->objectName() == QStringLiteral("mi_Lupa%1x").arg(zvetseni)) polozka->setChecked(true);
    // The stored read-out belongs to the old scale, so it is dropped.
    hodnotaLupy_.clear();
    emit ZvetseniZmeneno();
    pbSachovnice->update();
}

void TPanelInformaci::NastavPopisky()
{
    ui::PouzijPopisky({
        {tl_Sachovnice, ui::kTextZobrazit},
        {mi_ZobrazSachovnici, ui::kTextRohyAStred},
        {mi_ZobrazLupu, ui::kTextLupa},
        {mi_Skryj, ui::kTextSkryj},
        {mi_UlozSachovnici, ui::kTextUlozitSachovnici},
        {mi_UlozSouradniceDoSouboru, ui::kTextUlozitSouradniceDoSouboru},
    });
    vlParametry->setHorizontalHeaderLabels({ui::Text(ui::kTextVlastnost), ui::Text(ui::kTextHodnota)});
    // The "no file" and "file error" texts are drawn at paint time, so the box is repainted in the
    // new language.
    pbSachovnice->update();
}

void TPanelInformaci::UmistiPanelMedianu(QWidget* panel)
{
    // Puts the median panel directly below the header table.
    sloupec_->insertWidget(sloupec_->indexOf(vlParametry) + 1, panel);
}

bool TPanelInformaci::VzorkyPlatne() const
{
    const TBitmapa& bitmapa = zobrazeni_.VystupniBitmapa;
    // Only when every condition holds can a loupe position be read from SurovaData: the bitmap
    // must match the image's size, and the raw data must hold at least PocetPixelu samples of the
    // image's type.
    return !snimek_.NacitaniBezi && snimek_.ChybaSouboru == 0 && snimek_.PocetPrvku != 0 && !bitmapa.Prazdna() &&
           bitmapa.Sirka == snimek_.SirkaSnimku && bitmapa.Vyska == snimek_.VyskaSnimku &&
           snimek_.SurovaData.size() >= snimek_.PocetPixelu() * BajtuNaPixel(snimek_.TypDatSnimku);
}

const TBitmapa& TPanelInformaci::ZdrojNavigace() const
{
    // The superpixel bitmap is used only while superpixel is on and that bitmap is not empty;
    // otherwise the output bitmap is used.
    return superpixel_ && !zobrazeni_.SuperpixelBitmapa.Prazdna() ? zobrazeni_.SuperpixelBitmapa
                                                                    : zobrazeni_.VystupniBitmapa;
}

// ---- Navigator ----

void TPanelInformaci::PripravNavigaci()
{
    // Hidden or mid-load it waits: shown again, or after the mapping, it is rebuilt.
    if (!pbNavigace->isVisible() || snimek_.NacitaniBezi) return;
    // The qualification is needed because the member of the same name would otherwise hide the
    // free function.
    kveldor::PripravNavigaci(ZdrojNavigace(), pbNavigace->width(), pbNavigace->height(), navigacniBitmapa_,
                             prumerovani_);
    pbNavigace->update();
}

// Only a repaint: the frame is worked out from Geometrie at paint time, and the picture is not
// rebuilt.
void TPanelInformaci::ObnovNavigaci() { pbNavigace->update(); }

void TPanelInformaci::pbNavigacePaint(QPainter& malir)
{
    // The background is filled first, so every early return below leaves a blank box rather than
    // stale pixels.
    malir.fillRect(pbNavigace->rect(), palette().window());
    // With no Geometrie callback the geometry is empty, and no frame is drawn.
    const TGeometriePohledu g = Geometrie ? Geometrie() : TGeometriePohledu{};
    const TBitmapa& zdroj = ZdrojNavigace();
    if (zdroj.Prazdna() || navigacniBitmapa_.Prazdna() || g.PrepocetBezi || snimek_.NacitaniBezi) return;
    // The picture is centred in the box at the size RozmerNavigace fits for the source bitmap.
    const TRozmer obraz = RozmerNavigace(zdroj.Sirka, zdroj.Vyska, pbNavigace->width(), pbNavigace->height());
    const QRect cil(pbNavigace->width() / 2 - obraz.Sirka / 2, pbNavigace->height() / 2 - obraz.Vyska / 2,
                    obraz.Sirka, obraz.Vyska);
    malir.drawImage(cil, ObrazBitmapy(navigacniBitmapa_));
    if (g.Vystup.isEmpty()) return;
    // h is the number of view pixels per navigator pixel: the larger of the two ratios, so the
    // whole paint box fits. With a 4000×2000 paint box and a 200×200 navigator, h = 20.
    const float h = std::max(float(g.Vystup.width()) / float(pbNavigace->width()),
                             float(g.Vystup.height()) / float(pbNavigace->height()));
    // Continuing that example, a scroll position of (1000, 500) with the picture's top-left at (0,
    // 50) puts the frame at (50, 75).
    const int vlevo = int(std::trunc(float(g.Posun.x()) / h + float(cil.left())));
    const int nahore = int(std::trunc(float(g.Posun.y()) / h + float(cil.top())));
    // The frame is kept no wider than the picture, rounded down to an even width, so an 800-pixel
    // client area gives 40.
    const int sirka = std::min(cil.width() & ~1, int(std::trunc(float(g.Klient.width()) / h)));
    const int vyska = std::min(cil.height() & ~1, int(std::trunc(float(g.Klient.height()) / h)));
    malir.setBrush(Qt::NoBrush);
    malir.setPen(QPen(QColor(255, 0, 0), 2));
    malir.drawRect(vlevo, nahore, sirka, vyska);
}

void TPanelInformaci::pbNavigaceMouseDown(QMouseEvent* udalost)
{
    // A left press jumps to that point at once, and the drag then keeps scrolling on each move
    // until release.
    if (udalost->button() != Qt::LeftButton) return;
    PosunNaNavigaci(udalost->position().toPoint());
    tazeniNavigace_ = true;
}

void TPanelInformaci::pbNavigaceMouseMove(QMouseEvent* udalost)
{
    if (tazeniNavigace_) PosunNaNavigaci(udalost->position().toPoint());
}

void TPanelInformaci::PosunNaNavigaci(QPoint bod)
{
    const TGeometriePohledu g = Geometrie ? Geometrie() : TGeometriePohledu{};
    if (zobrazeni_.VystupniBitmapa.Prazdna() || g.Vystup.isEmpty() || snimek_.NacitaniBezi) return;
    // The same scale as in pbNavigacePaint. gw and gh are the paint box's size in navigator
    // pixels, centred at ox and oy.
    const float e = std::max(float(g.Vystup.width()) / float(pbNavigace->width()),
                             float(g.Vystup.height()) / float(pbNavigace->height()));
    const int gw = int(std::trunc(float(g.Vystup.width()) / e)), gh = int(std::trunc(float(g.Vystup.height()) / e));
    const int ox = pbNavigace->width() / 2 - gw / 2, oy = pbNavigace->height() / 2 - gh / 2;
    // Clamps the point into that centred rectangle.
    const int x = std::min(std::max(bod.x(), ox), ox + gw), y = std::min(std::max(bod.y(), oy), oy + gh);
    const int vw = int(std::trunc(float(g.Klient.width()) / e)), vh = int(std::trunc(float(g.Klient.height()) / e));
    // Subtracting half the view's size (at most the image's) makes the clicked point the view's
    // centre. With a 200×200 navigator, a 4000×2000 box and an 800×600 client area: e = 20, ox =
    // 0, oy = 50, and a click at (100, 100) gives dx = 80 and dy = 35, so the view scrolls to
    // (1600, 700), centred on (2000, 1000).
    const int dx = x - ox - std::min(gw, vw) / 2, dy = y - oy - std::min(gh, vh) / 2;
    // The scroll bars themselves hold the far end.
    emit Posunout(dx > 0 ? int(std::trunc(float(dx) * e)) : 0, dy > 0 ? int(std::trunc(float(dy) * e)) : 0);
}

// ---- Checkerboard and loupe ----

void TPanelInformaci::NastavRezim(int rezim)
{
    // Out-of-range modes are clamped, so 5 becomes kLupa and −1 becomes kNicNezobrazeno.
    rezim_ = std::clamp(rezim, int(kNicNezobrazeno), int(kLupa));
    pbSachovnice->setCursor(rezim_ == kLupa ? Qt::CrossCursor : Qt::ArrowCursor);
    // A read-out from the previous mode must not show in the new one.
    hodnotaLupy_.clear();
    if (rezim_ == kNicNezobrazeno) {
        pbSachovnice->hide();
    } else {
        pbSachovnice->show();
        // The box is sized before the repaint because SlozObsah composes the picture at the box's
        // size.
        UpravVelikostSachovnice();
        pbSachovnice->update();
    }
    // The signal is emitted even when the mode does not change.
    emit RezimZmenen(rezim_);
}

void TPanelInformaci::NastavVyrezLupy(const QRect& vyrez)
{
    // Only the left and top edges are used, both for composing the loupe and for mapping pointer
    // positions.
    vyrezLupy_ = vyrez;
    pbSachovnice->update();
}

void TPanelInformaci::Obnov()
{
    hodnotaLupy_.clear();
    // The sky geometry is looked up only when the file loaded without error.
    const TSouradniceSveta* wcs = snimek_.ChybaSouboru == 0 ? nebe_.Souradnice() : nullptr;
    const auto geometrie = wcs ? wcs->Geometrie() : std::nullopt;
    // Shows "WCS", the projection name and the geometry text, or clears the label when there is no
    // geometry.
    lbl_Nebe->setText(geometrie ? QStringLiteral("WCS %1: %2").arg(QString::fromStdString(wcs->Projekce()),
                                                                  QString::fromStdString(GeometrieText(*geometrie)))
                                : QString());
    lbl_Nebe->setVisible(geometrie.has_value());
    UpravVelikostSachovnice();
    pbSachovnice->update();
    // Rebuilds the navigator, which itself waits while it is hidden or a load is running.
    PripravNavigaci();
}

bool TPanelInformaci::SlozObsah(TBitmapa& cil) const
{
    const TBitmapa& zdroj = zobrazeni_.VystupniBitmapa;
    if (zdroj.Prazdna() || snimek_.ChybaSouboru != 0 || rezim_ == kNicNezobrazeno) return false;
    // The box's current size becomes the size of the composed picture.
    const auto sirka = std::uint32_t(pbSachovnice->width()), vyska = std::uint32_t(pbSachovnice->height());
    // Always the full-resolution bitmap, also with superpixel.
    return rezim_ == kSachovnice ? SlozSachovnici(zdroj, sirka, vyska, cil)
                                 : SlozLupu(zdroj, vyrezLupy_.left(), vyrezLupy_.top(), sirka, vyska, cil, zvetseni_);
}

void TPanelInformaci::pbSachovnicePaint(QPainter& malir)
{
    const QRect plocha = pbSachovnice->rect();
    malir.fillRect(plocha, Qt::black);
    // A file error outranks the "no file open" message.
    if (snimek_.ChybaSouboru != 0) {
        NapisDoStredu(malir, plocha, ui::Text(ui::kTextChybaSouboru));
        return;
    }
    if (zobrazeni_.VystupniBitmapa.Prazdna()) {
        NapisDoStredu(malir, plocha, ui::Text(ui::kTextNeniOtevrenSoubor));
        return;
    }
    // Mid-load the bitmap holds unmapped pixels: the last picture stays.
    if (!snimek_.NacitaniBezi && !SlozObsah(obsah_)) return;
    // obsah_ can still be empty when the first paint falls during a load.
    if (!obsah_.Prazdna()) malir.drawImage(0, 0, ObrazBitmapy(obsah_));
    // Text is drawn only in loupe mode, and only right after a pointer move has filled the
    // read-out.
    if (rezim_ != kLupa || hodnotaLupy_.isEmpty()) return;

    // The padding spaces widen the opaque black band behind the text.
    const QString text1 = QLatin1Char(' ') + ui::Text(ui::kTextHodnota) + QStringLiteral(": ") + hodnotaLupy_ + QLatin1Char(' ');
    const QString text2 = QStringLiteral("  X = %1 Y = %2  ")
                              .arg(QString::fromStdString(TextSouradnice(float(souradniceHodnoty_.x()))),
                                   QString::fromStdString(TextSouradnice(float(souradniceHodnoty_.y()))));
    const QString text3 = nebeLupy_.isEmpty() ? QString() : QStringLiteral("  ") + nebeLupy_ + QStringLiteral("  ");
    const int W = plocha.width(), H = plocha.height();
    const int bx = bodHodnoty_.x(), by = bodHodnoty_.y();
    const int vyskaTextu = Rozmer(malir, text1).height();
    const int radku = text3.isEmpty() ? 2 : 3;
    // In the right half the texts go left of the point, in the lower half above it.
    const int dy = by <= H / 2 ? -10 : radku * vyskaTextu + 10;
    // In the left half a line starts 10 pixels right of the point. In the right half each line is
    // measured on its own, so every line ends 10 pixels left of the point.
    const auto posunX = [&](const QString& text) { return bx <= W / 2 ? -10 : Rozmer(malir, text).width() + 10; };
    malir.setPen(Qt::white);
    // The opaque black background keeps the text readable over bright pixels.
    malir.setBackgroundMode(Qt::OpaqueMode);
    malir.setBackground(Qt::black);
    const int ascent = malir.fontMetrics().ascent();
    // The ascent is added because drawText takes the baseline, not the top edge.
    malir.drawText(bx - posunX(text1), by - dy + ascent, text1);
    malir.drawText(bx - posunX(text2), by + vyskaTextu - dy + ascent, text2);
    if (!text3.isEmpty()) malir.drawText(bx - posunX(text3), by + 2 * vyskaTextu - dy + ascent, text3);
    // The next pointer move fills the read-out again, so any other repaint shows only the picture.
    hodnotaLupy_.clear(); // shown by one paint only
}

void TPanelInformaci::pbSachovniceMouseMove(QMouseEvent* udalost)
{
    if (rezim_ != kLupa || zobrazeni_.VystupniBitmapa.Prazdna()) return;
    // Cleared first, so a pointer outside the image leaves no stale value.
    hodnotaLupy_.clear();
    const QPoint bod = udalost->position().toPoint();
    // Bound by the image that is loaded, never by the bitmap alone: during a
    // load the samples are not there.
    const auto vLupe = VzorkyPlatne() ? BodVLupe(bod.x(), bod.y(), pbSachovnice->width(), pbSachovnice->height(),
                                                 vyrezLupy_.left(), vyrezLupy_.top(), snimek_.SirkaSnimku,
                                                 snimek_.VyskaSnimku, zvetseni_)
                                      : std::nullopt;
    if (vLupe) {
        // Row-major index, computed in 64 bits so that row × width cannot overflow int on large
        // images.
        const std::uint64_t pixel = std::uint64_t(vLupe->Radek) * snimek_.SirkaSnimku + vLupe->Sloupec;
        const std::string text = TextHodnoty(snimek_.SurovaData.data(), snimek_.TypDatSnimku, pixel, snimek_.Hodnoty);
        // The read-out is capped at 255 characters.
        hodnotaLupy_ = QString::fromStdString(text).left(255);
        nebeLupy_ = QString::fromStdString(nebe_.Text(vLupe->Sloupec, vLupe->Radek));
        bodHodnoty_ = bod;
        souradniceHodnoty_ = QPointF(vLupe->X, vLupe->Y);
    }
    // The repaint runs even without a hit, so an old read-out vanishes when the pointer leaves the
    // image.
    pbSachovnice->update();
}

void TPanelInformaci::pbSachovniceClick(QMouseEvent* udalost)
{
    // Only a left-button release in loupe mode, with "Save coordinates" checked and readable
    // samples, emits a point.
    if (udalost->button() != Qt::LeftButton || rezim_ != kLupa || !UkladaSouradnice() || !VzorkyPlatne()) return;
    // The point of this click, on the image shown now.
    const QPoint bod = udalost->position().toPoint();
    const auto vLupe = BodVLupe(bod.x(), bod.y(), pbSachovnice->width(), pbSachovnice->height(), vyrezLupy_.left(),
                                vyrezLupy_.top(), snimek_.SirkaSnimku, snimek_.VyskaSnimku, zvetseni_);
    if (vLupe) emit Vybrano(vLupe->X, vLupe->Y);
}

// ---- Size rules ----

void TPanelInformaci::UpravVelikostSachovnice()
{
    // A hidden box keeps its size until a mode is chosen.
    if (rezim_ == kNicNezobrazeno) return;
    const QMargins okraje = sloupec_->contentsMargins();
    int strana = width() - okraje.left() - okraje.right();
    // Inside a window the square is also held to half the window's height.
    if (window() != this) strana = std::min(strana, window()->height() / 2);
    // Rounded down to even and at least 2, so a 301-pixel panel less 4 pixels of margins gives
    // 296.
    strana = std::max(2, strana & ~1); // even: whole 2 x 2 loupe pixels
    // An unchanged size emits nothing, which spares the window a needless recomputation of the
    // loupe window on each resize.
    if (pbSachovnice->size() == QSize(strana, strana)) return;
    pbSachovnice->setFixedSize(strana, strana);
    emit VelikostZmenena();
}

void TPanelInformaci::resizeEvent(QResizeEvent* udalost)
{
    QWidget::resizeEvent(udalost);
    UpravVelikostSachovnice();
}

void TPanelInformaci::showEvent(QShowEvent* udalost)
{
    QWidget::showEvent(udalost);
    UpravVelikostSachovnice();
    // PripravNavigaci skips its work while the navigator is hidden, so showing the panel is when
    // the skipped picture is built.
    PripravNavigaci();
}

} // namespace kveldor
