/*
 * Builds and applies two colour schemes to the Qt application: the palette found at start-up, and
 * a custom one made from four colours (background, buttons, input fields, font). The custom scheme
 * sets roles on the start-up application palette, then gives each control class in a table its own
 * palette. Disabled and placeholder text in these palettes are mixed toward their background.
 * Switching back restores the palettes saved when the single instance was built. The instance also
 * colours single controls, gives accent and text colours checked for contrast, and pins a
 * control's full palette with Chran so class palettes cannot override it.
 */
#include "BarevneSchema.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace kveldor::ui {

namespace {

// Indices into the four-colour arrays built in SRolemi and PaletaAplikace, so their order must
// stay background, buttons, fields, font.
enum Barva { A, B, C, D }; // background, buttons, input fields, font

struct TRole {
    QPalette::ColorRole role;
    Barva barva;
};

// The control kinds, most specific first: a control takes the first row its
// class inherits. A row without roles keeps the start-up palette.
struct TDruhOvladace {
    const char* trida;
    std::initializer_list<TRole> role;
};

// DruhOvladace takes the first row whose class the control inherits, so QHeaderView and QTableView
// must stay above QAbstractItemView. Each row's index is also the index of its saved palette in
// puvodniDruhu_.
const TDruhOvladace kDruhy[] = {
    {"QMenu", {}},
    {"QSplitterHandle", {{QPalette::Window, B}, {QPalette::Button, B}}},
    {"QScrollBar", {{QPalette::Window, B}, {QPalette::Button, B}}},
    {"QPushButton", {{QPalette::Button, B}, {QPalette::ButtonText, D}}},
    // the key/value grid: its fixed cells take the buttons' colour
    {"QHeaderView", {{QPalette::Button, B}, {QPalette::ButtonText, D}, {QPalette::Window, B}, {QPalette::WindowText, D}}},
    {"QTableView", {{QPalette::Base, C}, {QPalette::AlternateBase, C}, {QPalette::Text, D}}},
    {"QComboBox", {{QPalette::Button, C}, {QPalette::ButtonText, D}, {QPalette::Base, C}, {QPalette::Text, D}}},
    {"QAbstractItemView", {{QPalette::Base, C}, {QPalette::AlternateBase, C}, {QPalette::Text, D}}},
    {"QGroupBox", {{QPalette::Window, C}, {QPalette::WindowText, D}}},
    {"QLineEdit", {{QPalette::Base, C}, {QPalette::Text, D}}},
    // the extended floating-point spin box: an input field with up-down buttons
    {"QDoubleSpinBox", {{QPalette::Base, C}, {QPalette::Text, D}, {QPalette::Button, A}, {QPalette::ButtonText, D}}},
    // the classic spin edit
    {"QSpinBox", {{QPalette::Base, B}, {QPalette::Text, D}, {QPalette::Button, A}, {QPalette::ButtonText, D}}},
    {"QStatusBar", {{QPalette::Window, B}, {QPalette::WindowText, D}}},
    {"QLabel", {{QPalette::WindowText, D}}},
    {"QCheckBox", {{QPalette::Window, A}, {QPalette::WindowText, D}}},
    {"QRadioButton", {{QPalette::Window, A}, {QPalette::WindowText, D}}},
};

// Windows and panels; every other control starts from these.
const TRole kAplikace[] = {{QPalette::Window, A},     {QPalette::WindowText, D}, {QPalette::Button, B},
                           {QPalette::ButtonText, D}, {QPalette::Base, C},       {QPalette::AlternateBase, C},
                           {QPalette::Text, D}};

// Areas that show images keep their colours whatever the scheme.
const char* const kNikdyNebarvit[] = {"HlavniScrollBox", "PanelNahledu", "pnl_ukazatel", "pnl_histogram",
                                      "lbl_Souradnice"};

QColor Smichej(const QColor& a, const QColor& b, double podil)
{
    // A straight mix of the channels: podil 0 gives a, 1 gives b; white mixed into black at 0.55
    // gives a grey of 0.45.
    return QColor::fromRgbF(float(a.redF() * (1 - podil) + b.redF() * podil),
                            float(a.greenF() * (1 - podil) + b.greenF() * podil),
                            float(a.blueF() * (1 - podil) + b.blueF() * podil));
}

void NastavRoli(QPalette& paleta, QPalette::ColorRole role, const QColor& barva)
{
    paleta.setColor(role, barva); // all three groups
    // The 3D shades are set only with the button role, so the groove and frame shades follow the
    // buttons and not the background.
    if (role == QPalette::Button) {
        // The 3D shades that frames and grooves are drawn with follow the button colour.
        paleta.setColor(QPalette::Light, barva.lighter(150));
        paleta.setColor(QPalette::Midlight, barva.lighter(125));
        paleta.setColor(QPalette::Mid, barva.darker(150));
        paleta.setColor(QPalette::Dark, barva.darker(200));
    }
}

// setColor sets every group alike: disabled text would look enabled.
void OdvodZakazane(QPalette& paleta)
{
    // With white text on a black window, the disabled text becomes a grey of 0.45, nearer the
    // background than the active text.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> dvojice[] = {
        {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base}, {QPalette::ButtonText, QPalette::Button}};
    for (const auto& [text, pozadi] : dvojice)
        paleta.setColor(QPalette::Disabled, text, Smichej(paleta.color(QPalette::Active, text),
                                                          paleta.color(QPalette::Active, pozadi), 0.55));
    paleta.setColor(QPalette::PlaceholderText, Smichej(paleta.color(QPalette::Text), paleta.color(QPalette::Base), 0.4));
}

// The base is taken by value, so the class palette starts as a copy of the application palette
// with the row's roles on top.
QPalette SRolemi(QPalette zaklad, std::initializer_list<TRole> role, const TBarvySchematu& barvy)
{
    const QColor barva[] = {barvy.pozadi, barvy.tlacitka, barvy.pole, barvy.pismo};
    for (const TRole& r : role) NastavRoli(zaklad, r.role, barva[r.barva]);
    OdvodZakazane(zaklad);
    return zaklad;
}

QPalette PaletaAplikace(const QPalette& zaklad, const TBarvySchematu& barvy)
{
    QPalette paleta = zaklad;
    const QColor barva[] = {barvy.pozadi, barvy.tlacitka, barvy.pole, barvy.pismo};
    for (const TRole& r : kAplikace) NastavRoli(paleta, r.role, barva[r.barva]);
    OdvodZakazane(paleta);
    return paleta;
}

// Returns null when no row matches; the caller then uses the plain application palette.
const TDruhOvladace* DruhOvladace(const QWidget* ovladac)
{
    for (const TDruhOvladace& druh : kDruhy)
        if (ovladac->inherits(druh.trida)) return &druh;
    return nullptr;
}

// Relative luminance: each channel is linearised from sRGB, then weighted toward green.
double Jas(const QColor& barva)
{
    auto slozka = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * slozka(barva.redF()) + 0.7152 * slozka(barva.greenF()) + 0.0722 * slozka(barva.blueF());
}

} // namespace

QColor BarvaZHodnoty(std::int64_t hodnota)
{
    // Red sits in the low byte and blue in bits 16 to 23, so 0x102030 gives red 0x30, green 0x20
    // and blue 0x10.
    return QColor(int(hodnota & 0xFF), int((hodnota >> 8) & 0xFF), int((hodnota >> 16) & 0xFF));
}

std::int64_t HodnotaBarvy(const QColor& barva)
{
    // The inverse of BarvaZHodnoty; alpha is dropped.
    return std::int64_t(barva.red()) | (std::int64_t(barva.green()) << 8) | (std::int64_t(barva.blue()) << 16);
}

double Kontrast(const QColor& a, const QColor& b)
{
    const double ja = Jas(a), jb = Jas(b);
    // The ratio runs from 1 for equal colours to 21 for black against white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(ja, jb) + 0.05) / (std::min(ja, jb) + 0.05);
}

TBarevneSchema::TBarevneSchema() : puvodni_(QApplication::palette())
{
    vlastni_ = {BarvaZHodnoty(30), BarvaZHodnoty(90), BarvaZHodnoty(90), BarvaZHodnoty(41160)};
    // The start-up palette of each class, saved under the same index as its row in kDruhy so that
    // Pouzij can put it back.
    for (const TDruhOvladace& druh : kDruhy) puvodniDruhu_.push_back(QApplication::palette(druh.trida));
}

TBarevneSchema& TBarevneSchema::Instance()
{
    // QPointer drops to null if the instance is deleted, and the next call then builds a new one.
    static QPointer<TBarevneSchema> schema;
    if (!schema) {
        schema = new TBarevneSchema;
        schema->setParent(qApp); // lives as long as the application
    }
    return *schema;
}

void TBarevneSchema::PouzijVychoziSchema() { Pouzij(0); }

void TBarevneSchema::PouzijVlastniSchema() { Pouzij(1); }

void TBarevneSchema::PouzijAktualniSchema() { Pouzij(barevneSchema_); }

void TBarevneSchema::Pouzij(int schema)
{
    // Any value other than 1 selects the start-up scheme.
    barevneSchema_ = schema == 1 ? 1 : 0;
    // The application's palette first: setting it may reset the kinds' palettes.
    if (barevneSchema_ == 1) {
        const TBarvySchematu barvy{vlastni_[0], vlastni_[1], vlastni_[2], vlastni_[3]};
        const QPalette aplikace = PaletaAplikace(puvodni_, barvy);
        QApplication::setPalette(aplikace);
        for (const TDruhOvladace& druh : kDruhy)
            QApplication::setPalette(druh.role.size() ? SRolemi(aplikace, druh.role, barvy) : puvodni_, druh.trida);
    } else {
        QApplication::setPalette(puvodni_);
        for (std::size_t i = 0; i < std::size(kDruhy); ++i) QApplication::setPalette(puvodniDruhu_[i], kDruhy[i].trida);
    }
    emit zmeneno();
}

void TBarevneSchema::ObarviOvladac(QWidget* ovladac, const TBarvySchematu& barvy)
{
    for (const char* jmeno : kNikdyNebarvit)
        if (ovladac->objectName() == QLatin1String(jmeno)) return;
    const TDruhOvladace* druh = DruhOvladace(ovladac);
    // Classes with an empty row, such as QMenu, are left untouched.
    if (druh && druh->role.size() == 0) return;
    // Built from the current application palette, not the start-up one, so roles the scheme does
    // not name follow what is applied now.
    const QPalette aplikace = PaletaAplikace(QApplication::palette(), barvy);
    ovladac->setPalette(druh ? SRolemi(aplikace, druh->role, barvy) : aplikace);
}

QColor TBarevneSchema::BarvaEditoru() const { return barevneSchema_ == 1 ? vlastni_[2] : puvodni_.color(QPalette::Base); }

QColor TBarevneSchema::BarvaZmeny() const { return barevneSchema_ == 1 ? QColor(90, 90, 0) : QColor(255, 255, 200); }

QColor TBarevneSchema::BarvaMazani() const { return barevneSchema_ == 1 ? QColor(200, 0, 0) : QColor(255, 200, 200); }

QColor TBarevneSchema::BarvaSipky() const { return barevneSchema_ == 1 ? vlastni_[3] : QColor(Qt::black); }

QColor TBarevneSchema::BarvaSipkyPodMysi() const
{
    return barevneSchema_ == 1 ? vlastni_[2] : puvodni_.color(QPalette::Highlight);
}

QColor TBarevneSchema::BarvaTextuNa(const QColor& pozadi) const
{
    const QColor pismo = barevneSchema_ == 1 ? vlastni_[3] : puvodni_.color(QPalette::Text);
    // Below a ratio of 3 the stronger of black and white is used. On a mid grey of 0.5 (luminance
    // about 0.214), black gives 5.3 and white gives 4.0, so the text is black.
    if (Kontrast(pismo, pozadi) >= 3.0) return pismo;
    return Kontrast(Qt::black, pozadi) >= Kontrast(Qt::white, pozadi) ? QColor(Qt::black) : QColor(Qt::white);
}

void TBarevneSchema::Chran(QWidget* ovladac, QPalette zaklad) const
{
    // Every role set on the control and on each control inside it (a kind's
    // palette would otherwise win over the inherited one), keeping the roles
    // they set themselves.
    auto plna = [this](QWidget* w, const QPalette& vlastni) {
        // Roles the palette does not set are filled from the start-up palette.
        QPalette paleta = vlastni.resolve(puvodni_);
        for (int skupina = 0; skupina < QPalette::NColorGroups; ++skupina)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto s = QPalette::ColorGroup(skupina);
                const auto r = QPalette::ColorRole(role);
                // Setting each brush again marks every role as set on the widget, so a class
                // palette or a parent's palette cannot replace it.
                if (r != QPalette::NoRole) paleta.setBrush(s, r, paleta.brush(s, r));
            }
        w->setPalette(paleta);
    };
    plna(ovladac, zaklad);
    // Each child keeps the colours of its own palette; they are only pinned.
    for (QWidget* potomek : ovladac->findChildren<QWidget*>()) plna(potomek, potomek->palette());
}

} // namespace kveldor::ui
