/*
 * Builds and runs the program's message box at a fixed width of 284 pixels. The constructor lays
 * out the picture, the text label and four buttons once. Priprav fills the text and title, shows
 * either OK or the three question buttons, and makes the window taller for long text. Each button
 * reports its result through Zavri. ZobrazDialog makes one dialog per message on the stack, calls
 * Priprav before exec and reads Vysledek after it returns.
 */
#include "Dialog.h"

#include "Obrazky.h"
#include "Popisky.h"
#include "jazyk.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kveldor::ui {

namespace {

constexpr int kSirka = 284;
constexpr int kVyska = 124;
constexpr QRect kMistoTextu{100, 16, 174, 50};
constexpr int kRadekTlacitek = 80;

} // namespace

Tfrm_dialog::Tfrm_dialog(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    Image1 = new QLabel(this);
    Image1->setGeometry(10, 8, 80, 66);
    Image1->setAlignment(Qt::AlignCenter);
    // The triangle is drawn at 128 pixels and scaled down smoothly to fit the 66-pixel picture
    // area.
    Image1->setPixmap(VarovnyTrojuhelnik(128).scaled(66, 66, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto tlacitko = [this](int x, VysledekDialogu vysledek, QStyle::StandardPixmap glyf) {
        auto* t = new QPushButton(this);
        t->setGeometry(x, kRadekTlacitek, 84, 34);
        // SP_CustomBase marks a button that gets no standard icon; only OK is made this way.
        if (glyf != QStyle::SP_CustomBase) t->setIcon(style()->standardIcon(glyf));
        connect(t, &QPushButton::clicked, this, [this, vysledek] { Zavri(vysledek); });
        return t;
    };
    tl_ANO = tlacitko(10, VysledekDialogu::Ano, QStyle::SP_DialogYesButton);
    tl_NE = tlacitko(100, VysledekDialogu::Ne, QStyle::SP_DialogNoButton);
    tl_ZRUSIT = tlacitko(190, VysledekDialogu::Zrusit, QStyle::SP_DialogCancelButton);
    // OK sits at the same x as Ne; Priprav never shows both at once.
    tl_OK = tlacitko(100, VysledekDialogu::OK, QStyle::SP_CustomBase);
    tl_OK->setText(QStringLiteral("OK"));

    PrelozPopisky();
    connect(&OznameniJazyka(), &TOznameniJazyka::zmenen, this, &Tfrm_dialog::PrelozPopisky);
    // Called here so the label has its geometry and the window its fixed size even before a
    // caller's own Priprav.
    Priprav(QString(), QString(), TypDialogu::Varovani);
}

void Tfrm_dialog::PrelozPopisky() { PouzijPopisky({{tl_ANO, kTextAno}, {tl_NE, kTextNe}, {tl_ZRUSIT, kTextZrusit}}); }

void Tfrm_dialog::Priprav(const QString& text, const QString& titulek, TypDialogu sada)
{
    Label1->setText(text);
    setWindowTitle(titulek);
    const bool otazka = sada == TypDialogu::Otazka;
    tl_ANO->setVisible(otazka);
    tl_NE->setVisible(otazka);
    tl_ZRUSIT->setVisible(otazka);
    tl_OK->setVisible(!otazka);
    (otazka ? tl_ANO : tl_OK)->setDefault(true);
    // Reset for each message: the close box and Esc call reject without going through Zavri, so
    // they leave Zrusit.
    vysledek_ = VysledekDialogu::Zrusit;

    // A message longer than the text box makes the window taller instead of
    // being cut off.
    const int navic = std::max(0, Label1->heightForWidth(kMistoTextu.width()) - kMistoTextu.height());
    Label1->setGeometry(kMistoTextu.adjusted(0, 0, 0, navic));
    for (QPushButton* t : {tl_ANO, tl_NE, tl_ZRUSIT, tl_OK}) t->move(t->x(), kRadekTlacitek + navic);
    setFixedSize(kSirka, kVyska + navic);
}

void Tfrm_dialog::Zavri(VysledekDialogu vysledek)
{
    vysledek_ = vysledek;
    if (vysledek == VysledekDialogu::Zrusit) reject();
    else accept();
}

VysledekDialogu ZobrazDialog(const QString& text, const QString& titulek, TypDialogu sada, QWidget* rodic)
{
    Tfrm_dialog dialog(rodic ? rodic->window() : QApplication::activeWindow());
    dialog.Priprav(text, titulek, sada);
    dialog.exec();
    return dialog.Vysledek();
}

} // namespace kveldor::ui
