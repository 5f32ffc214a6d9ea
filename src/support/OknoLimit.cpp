/*
 * Reads a whole-number limit in a modal dialog and checks it against an exclusive upper bound
 * chosen by an integer class. Zeptej calls Priprav, which stores the class, shows the allowed
 * range and empties the field, and then runs exec. The OK button goes through tl_OKClick, which
 * rejects on an empty field or has ZkontrolujLimit parse the text into Limit and accepts only an
 * in-range value. TridaLimitu is the state that Priprav and ZkontrolujLimit share, so Priprav must
 * run before a check.
 */
#include "OknoLimit.h"

#include "Popisky.h"
#include "jazyk.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kveldor::ui {

namespace {

// The bound is exclusive: class 0 gives 256, so valid limits are 1..255; every class other than 0
// and 1, negative ones included, gets 2^32.
std::int64_t HorniMezTridy(std::int32_t trida)
{
    switch (trida) {
    case 0: return 256;
    case 1: return 65536;
    default: return 4294967296LL;
    }
}

} // namespace

Tfrm_limit::Tfrm_limit(QWidget* rodic)
    : QDialog(rodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    Label1 = new QLabel(this);
    ZadanyLimit = new QLineEdit(this);
    // Only digits can be typed, so there are no signs or spaces. An empty text still passes the
    // validator, which lets tl_OKClick treat it as a cancel.
    ZadanyLimit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ZadanyLimit));
    Label2 = new QLabel(this);
    tl_OK = new QPushButton(QStringLiteral("OK"), this);
    tl_OK->setDefault(true); // Enter in the field clicks it

    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setSizeConstraint(QLayout::SetFixedSize);
    rozlozeni->addWidget(Label1);
    rozlozeni->addWidget(ZadanyLimit);
    rozlozeni->addWidget(Label2);
    rozlozeni->addWidget(tl_OK, 0, Qt::AlignRight);

    connect(tl_OK, &QPushButton::clicked, this, &Tfrm_limit::tl_OKClick);
    PrelozPopisky();
    connect(&OznameniJazyka(), &TOznameniJazyka::zmenen, this, &Tfrm_limit::PrelozPopisky);
    // Runs with the default class 1, so Label2 reads "(1..65535)" even before the first Zeptej.
    Priprav(TridaLimitu);
}

void Tfrm_limit::PrelozPopisky() { PouzijPopisky({{this, kTextLimitHistogramu}, {Label1, kTextLimitHistogramu, ":"}}); }

void Tfrm_limit::Priprav(std::int32_t trida)
{
    TridaLimitu = trida;
    Label2->setText(QStringLiteral("(1..%1)").arg(HorniMezTridy(trida) - 1));
    ZadanyLimit->clear();
    ZadanyLimit->setFocus();
}

std::int64_t Tfrm_limit::Zeptej(std::int32_t trida, const QPoint& misto)
{
    Priprav(trida);
    move(misto);
    // Limit holds the value from the last successful check. A cancel yields 0, which no class
    // accepts as a limit.
    return exec() == QDialog::Accepted ? Limit : 0;
}

bool Tfrm_limit::ZkontrolujLimit()
{
    bool prevedeno = false;
    // toLongLong fails on overflow too, e.g. twenty nines, leaving prevedeno false and Limit 0.
    Limit = ZadanyLimit->text().trimmed().toLongLong(&prevedeno, 10);
    if (!prevedeno) Limit = 0;
    // "0" parses but fails Limit > 0; "256" fails under class 0.
    return prevedeno && Limit > 0 && Limit < HorniMezTridy(TridaLimitu);
}

void Tfrm_limit::tl_OKClick()
{
    // An invalid entry leaves the dialog open and shows no message.
    if (ZadanyLimit->text().trimmed().isEmpty()) reject();
    else if (ZkontrolujLimit()) accept();
}

void Tfrm_limit::changeEvent(QEvent* udalost)
{
    QDialog::changeEvent(udalost);
    // Any maximised or minimised state is put straight back to normal.
    if (udalost->type() == QEvent::WindowStateChange && windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
}

} // namespace kveldor::ui
