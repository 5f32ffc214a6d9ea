// The rules bar of the culling table: one optional limit per metric, each a
// check box that applies it and a field that holds it.
#pragma once

#include "engine/PravidlaVyrazeni.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QDoubleSpinBox;

namespace kveldor {

class TListaPravidel : public QWidget {
    Q_OBJECT
public:
    explicit TListaPravidel(QWidget* rodic = nullptr);

    TPravidlaVyrazeni Pravidla() const;
    // Shows `pravidla` without announcing a change.
    void NastavPravidla(const TPravidlaVyrazeni& pravidla);
    void PrelozPopisky();

signals:
    void zmenena();

private:
    std::array<QCheckBox*, kPocetPravidel> zapnuto_{};
    std::array<QDoubleSpinBox*, kPocetPravidel> limit_{};
};

} // namespace kveldor
