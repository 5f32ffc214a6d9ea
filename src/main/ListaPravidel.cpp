/*
 * Builds one check box and one spin box per rule from kPopisy, indexed like
 * TPravidlaVyrazeni::limity. Pravidla reads a limit only for checked rules. NastavPravidla writes
 * the rules with signals blocked. zmenena fires when a box toggles, or when the value of a checked
 * rule changes.
 */
#include "ListaPravidel.h"

#include "support/jazyk.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <cmath>

namespace kveldor {

namespace {

// Per rule: the object-name suffix, both labels, the unit suffix, the default, the maximum and the
// decimals shown.
struct TPopis {
    const char* nazev;       // the object names end so: cb_pravidlo_fwhm, se_pravidlo_fwhm
    const char* anglicky;
    const char* cesky;
    const char* pripona;
    double vychozi, nejvyssi;
    int desetin;
};

// In TPravidlo's order.
const TPopis kPopisy[kPocetPravidel] = {
    {"fwhm", "FWHM >", "FWHM >", " px", 4.5, 100, 2},
    {"hfr", "HFR >", "HFR >", " px", 3, 100, 2},
    {"ecc", "Eccentricity >", "Excentricita >", "", 0.5, 0.99, 2},
    {"stars", "Stars <", "Hvězdy <", " %", 60, 1000, 0},
    {"background", "Background >", "Pozadí >", " %", 120, 10000, 0},
    {"noise", "Noise >", "Šum >", "", 100, 1e9, 2},
};

} // namespace

TListaPravidel::TListaPravidel(QWidget* rodic) : QWidget(rodic)
{
    setObjectName(QStringLiteral("pnl_pravidla"));
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < kPocetPravidel; ++i) {
        const TPopis& p = kPopisy[i];
        zapnuto_[std::size_t(i)] = new QCheckBox(this);
        zapnuto_[std::size_t(i)]->setObjectName(QStringLiteral("cb_pravidlo_") + QLatin1String(p.nazev));
        limit_[std::size_t(i)] = new QDoubleSpinBox(this);
        QDoubleSpinBox* pole = limit_[std::size_t(i)];
        pole->setObjectName(QStringLiteral("se_pravidlo_") + QLatin1String(p.nazev));
        pole->setDecimals(p.desetin);
        // The minimum is one step of the shown precision, 0.01 for two decimals and 1 for none, so
        // a limit is never zero.
        pole->setRange(p.desetin ? std::pow(10.0, -p.desetin) : 1, p.nejvyssi);
        pole->setValue(p.vychozi);
        pole->setSuffix(QLatin1String(p.pripona));
        // valueChanged then fires when an edit is committed, not on every keystroke.
        pole->setKeyboardTracking(false);
        radek->addWidget(zapnuto_[std::size_t(i)]);
        radek->addWidget(pole);
        connect(zapnuto_[std::size_t(i)], &QCheckBox::toggled, this, &TListaPravidel::zmenena);
        connect(pole, &QDoubleSpinBox::valueChanged, this, [this, i] {
            // An unchecked rule's value does not reach Pravidla, so changing it announces nothing.
            if (zapnuto_[std::size_t(i)]->isChecked()) emit zmenena();
        });
    }
    radek->addStretch(1);
    PrelozPopisky();
}

void TListaPravidel::PrelozPopisky()
{
    for (int i = 0; i < kPocetPravidel; ++i)
        zapnuto_[std::size_t(i)]->setText(ui::IndexJazyka == ui::kCestina ? QString::fromUtf8(kPopisy[i].cesky)
                                                                          : QString::fromLatin1(kPopisy[i].anglicky));
}

TPravidlaVyrazeni TListaPravidel::Pravidla() const
{
    TPravidlaVyrazeni p;
    for (int i = 0; i < kPocetPravidel; ++i)
        if (zapnuto_[std::size_t(i)]->isChecked()) p.limity[i] = limit_[std::size_t(i)]->value();
    return p;
}

void TListaPravidel::NastavPravidla(const TPravidlaVyrazeni& pravidla)
{
    for (int i = 0; i < kPocetPravidel; ++i) {
        // The blockers keep zmenena silent; the fields of switched-off rules keep their last
        // values.
        const QSignalBlocker b1(zapnuto_[std::size_t(i)]), b2(limit_[std::size_t(i)]);
        zapnuto_[std::size_t(i)]->setChecked(pravidla.limity[i].has_value());
        if (pravidla.limity[i]) limit_[std::size_t(i)]->setValue(*pravidla.limity[i]);
    }
}

} // namespace kveldor
