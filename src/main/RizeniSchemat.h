// The colour schemes of the main window: the menu of the default scheme, the
// user's own and its editing dialog, and the scheme kept in the settings.
// The window colours what it draws itself when told through TOknoSchemat.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace kveldor {

namespace ui {
class TBarevneSchema;
class Tfrm_barevna_schemata;
struct TNastaveni;
}

// What the controller asks of the window that hosts it.
class TOknoSchemat {
public:
    // The scheme in force changed (and once when the menu is made).
    virtual void SchemaZmeneno(const ui::TBarevneSchema& schema) = 0;

protected:
    ~TOknoSchemat() = default;
};

class TRizeniSchemat final : public QObject {
public:
    // `rodic`: the window; the dialog is its.
    TRizeniSchemat(TOknoSchemat& okno, QWidget& rodic);

    // The schemes' submenu, added to `nabidka`.
    void PridejDoNabidky(QMenu& nabidka);
    void NastavPopisky();
    void PouzijNastaveni(const ui::TNastaveni& nastaveni);
    void UlozNastaveni(ui::TNastaveni& nastaveni) const;

private:
    void PoZmene();
    void UpravVlastni();

    TOknoSchemat& okno_;
    QWidget& rodic_;
    ui::Tfrm_barevna_schemata* oknoSchemat_ = nullptr; // made when first opened
    QMenu* mi_BarevnaSchemata = nullptr;
    QAction *mi_VychoziBarevneSchema = nullptr, *mi_VlastniBarevneSchema = nullptr, *mi_Upravit_vlastni = nullptr;
};

} // namespace kveldor
