// Colour schemes: the default one (the palettes in force at start-up) or the
// user's own of four colours (background, buttons, input fields, font). A
// scheme is applied as palettes: one for the whole application and one per
// kind of control, so windows made later follow it as well. The colours that
// painted controls need (level arrows, the header editor's cells) are read
// from here when they paint.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

#include <array>
#include <cstdint>
#include <vector>

class QWidget;

namespace kveldor::ui {

// A settings-file colour value 0x00BBGGRR as a colour, and back.
QColor BarvaZHodnoty(std::int64_t hodnota);
std::int64_t HodnotaBarvy(const QColor& barva);

// The four colours handed to a control: a background, b buttons, c input
// fields, d font.
struct TBarvySchematu {
    QColor pozadi, tlacitka, pole, pismo;
};

class TBarevneSchema : public QObject {
    Q_OBJECT
public:
    // The one scheme of the run (made on first use, with the palettes in
    // force then as the default scheme).
    static TBarevneSchema& Instance();

    // 0 default, 1 the user's own.
    int BarevneSchema() const { return barevneSchema_; }
    // The user's own four colours (kept whichever scheme is in force).
    const std::array<QColor, 4>& VlastniBarvy() const { return vlastni_; }
    void NastavVlastniBarvy(const std::array<QColor, 4>& barvy) { vlastni_ = barvy; }

    void PouzijVychoziSchema();
    void PouzijVlastniSchema();
    // Applies the scheme that BarevneSchema() names again.
    void PouzijAktualniSchema();

    // Colours one control by its kind, as the scheme colours every control
    // of that kind (the dialog's preview uses it).
    static void ObarviOvladac(QWidget* ovladac, const TBarvySchematu& barvy);

    // Derived colours, read when painting.
    QColor BarvaEditoru() const;
    QColor BarvaZmeny() const;
    QColor BarvaMazani() const;
    QColor BarvaSipky() const;
    QColor BarvaSipkyPodMysi() const;
    // A readable text colour on `pozadi`: the scheme's font, or black or
    // white where the font gives less than 3:1.
    QColor BarvaTextuNa(const QColor& pozadi) const;

    // Gives a control that the scheme never recolours (the image areas, the
    // progress strip, the file and colour choosers) a full palette of its
    // own: the start-up one, with `zaklad`'s roles where given.
    void Chran(QWidget* ovladac, QPalette zaklad = QPalette()) const;
    const QPalette& PaletaPriSpusteni() const { return puvodni_; }

signals:
    void zmeneno();

private:
    TBarevneSchema();
    void Pouzij(int schema);

    int barevneSchema_ = 0;
    std::array<QColor, 4> vlastni_;
    QPalette puvodni_;                   // the application's at start-up: the default scheme
    std::vector<QPalette> puvodniDruhu_; // the kinds' at start-up
};

// The relative luminance contrast of two colours, 1 .. 21.
double Kontrast(const QColor& a, const QColor& b);

} // namespace kveldor::ui
