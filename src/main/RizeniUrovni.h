// The levels and the stretch of the main window: the histogram panel, the
// two level sliders with their arrows, keys, range button and step menu, the
// level mode, the percentages of the automatic stretch, inversion,
// superpixel, gamma and the colour-filter pattern. It owns their state and
// the histogram pictures; the window maps the image when they change and
// runs the stretch. It reaches the window only through TOknoUrovni.
#pragma once

#include "PrevodLimitu.h"

#include "engine/AutomatickeRoztazeni.h"
#include "engine/Bitmapa.h"
#include "engine/Gamma.h"
#include "engine/TypyHistogramu.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <vector>

class QAction;
class QBoxLayout;
class QCheckBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kveldor {

class TPlochaObrazu;
struct TNastaveniNahledu;
struct TNastaveniZobrazeni;
struct TStavSnimku;
namespace ui {
struct TNastaveni;
class TPosuvnik;
class TSipka;
}

// What the levels ask of the window that hosts them.
class TOknoUrovni {
public:
    virtual const TStavSnimku& Snimek() const = 0;
    // The mapping runs: the histogram panel keeps its last picture.
    virtual bool PrepocetBezi() const = 0;
    // A slider moved the levels (`tazeni`: it is being dragged).
    virtual void UrovneZmeneny(bool tazeni) = 0;
    // A slider was let go.
    virtual void TazeniSkonceno() = 0;
    // Inversion, superpixel, gamma or the pattern changed: the image is
    // mapped again (`nahledy`: in thumbnail mode the grid is instead).
    virtual void MapovaniZmeneno(bool nahledy) = 0;
    // The automatic stretch on the image shown.
    virtual void AutomatickeRoztazeni() = 0;
    // The grid takes the levels; false when it is not shown.
    virtual bool ObnovNahledy() = 0;

protected:
    ~TOknoUrovni() = default;
};

class TRizeniUrovni final : public QObject {
public:
    // The level modes, numbered as the settings store them.
    enum TRezim : int { kNepamatovat = 1, kPamatovat = 2, kAutomaticky = 3 };

    // `rodic`: the window; the menus and dialogs are its.
    TRizeniUrovni(TOknoUrovni& okno, QWidget& rodic);

    // Construction: the histogram to the superpixel box of the left column,
    // gamma in the top bar, the items of the image menu.
    void VytvorSloupec(QVBoxLayout& sloupec, QWidget* rodic);
    void VytvorGammu(QBoxLayout& radek, QWidget* rodic);
    void PridejDoNabidky(QMenu& nabidka);
    void NastavPopisky();
    void NastavBarvySipek(const QColor& barva, const QColor& podMysi);
    TPlochaObrazu* PanelHistogramu() const { return pnl_histogram; }
    void PouzijNastaveni(const ui::TNastaveni& nastaveni);
    void UlozNastaveni(ui::TNastaveni& nastaveni) const;

    // What the mapping and the thumbnails take from the controls.
    const TLimity& Limity() const { return limity_; }
    void VyplnNastaveni(TNastaveniZobrazeni& nastaveni) const;
    void VyplnNastaveniNahledu(TNastaveniNahledu& nastaveni) const;
    bool Superpixel() const { return superpixel_; }
    TRezim Rezim() const { return rezim_; }
    // The panel's pictures: the mapped values and the samples.
    TBitmapa& HistogramUpraveny() { return bmpHst_; }
    TBitmapa& HistogramPuvodni() { return bmpHstPuvodni_; }
    void PripravHistogramy(bool pripravit);
    void VycistiHistogramy();

    // Loading: the pattern goes back to none before, the levels follow the
    // data class after; a grey frame's own pattern is then its default.
    void PredNactenim();
    void NastavVzor(std::int32_t maska);
    void PrevedNaTridu(std::int32_t trida);
    void NastavMaximum();
    void ZobrazPozice();
    void PoNacteni(std::int32_t trida, bool barevny);
    // The stretch's levels for these counts, the range at its maximum.
    void Roztahni(const THistogram& histogram, std::int32_t trida);

    // Keys A, N, P choose the mode (A also stretches); I and Q toggle.
    void KlavesaRezimu(int klavesa);
    void PrepniInverzi();
    void PrepniSuperpixel();
    // The controls that keep the arrow keys, and those that keep Delete.
    std::vector<const QWidget*> OvladaniSKlavesami() const;
    std::vector<const QWidget*> Pole() const;
    // Locked while a slide show plays; usable only with files.
    void Zamkni(bool zamknout);
    void Povol(bool povolit);

private:
    QHBoxLayout* RadekPosuvniku(ui::TPosuvnik* posuvnik, QWidget* rodic);
    void Pripoj();
    void NastavPosuvniky();
    void NastavKrok(double krok);
    void ZmenaRozsahu(bool horni);
    void HraniceKeyDown(ui::TPosuvnik* posuvnik, QKeyEvent* udalost);
    void PrestalJsem();
    void pnl_histogramPaint(QPainter& malir);
    void NastavLimitHistogramu(int tag);
    void ZmenVelikostKroku(std::size_t index);
    void proZkontrolujMinimum();
    void proZkontrolujMaximum();
    void PotvrdProcenta(bool minimum);
    void PostavGammu();

    TOknoUrovni& okno_;
    QWidget& rodic_;

    TLimity limity_;
    std::int32_t tridaLimitu_ = 1; // the data class the level positions are on
    HodnotySouboru hodnotyLimitu_; // the file-value map the level positions were set under
    bool mapaLimituZnama_ = false; // false until an image was shown or the settings kept it
    bool uzivatelskyLimit_ = false;
    TRezim rezim_ = kPamatovat;
    bool inverze_ = false, superpixel_ = false, gamma_ = false;
    std::int32_t vzorMasky_ = 0;   // none, RGGB, GRBG, GBRG, BGGR
    TTabulkaGamma tabulkaGamma_;
    TBitmapa bmpHst_, bmpHstPuvodni_;
    TKumulativniHistogram kumulativni_; // the stretch's work table, kept across runs
    bool zobrazitUpravenyHistogram_ = true;
    bool tazeniPosuvniku_ = false;
    QColor barvaSipky_{Qt::black}, barvaSipkyPodMysi_;

    TPlochaObrazu* pnl_histogram = nullptr;
    QLabel *lbl_Spodni = nullptr, *lbl_Horni = nullptr;
    QPushButton *tl_Limity = nullptr, *tl_AutoHist = nullptr;
    ui::TPosuvnik *SpodniHranice = nullptr, *HorniHranice = nullptr;
    ui::TSipka *Arrow1 = nullptr, *Arrow2 = nullptr, *Arrow3 = nullptr, *Arrow4 = nullptr;
    QRadioButton *rbNepamatovat = nullptr, *rbPamatovat = nullptr, *rbAutomaticky = nullptr;
    QDoubleSpinBox *proMinimum = nullptr, *proMaximum = nullptr, *fseGamma = nullptr;
    QCheckBox *cbInverze = nullptr, *cbSuperpixel = nullptr, *cbGammaKorekce = nullptr;
    QMenu *kont_limit = nullptr, *mi_Kroky = nullptr, *MenuItem10 = nullptr;
    QAction *mi_Maximum = nullptr, *mi_ZadejLimit = nullptr;
    std::vector<QAction*> miKroky_; // mi_Krok1 .. mi_Krok1000000
    QAction *mi_Inverze = nullptr, *mi_SuperpixelCFA = nullptr, *mi_Autohist = nullptr;
    std::vector<QAction*> miVzory_; // mi_b_zadny, mi_b_rggb, mi_b_grbg, mi_b_gbrg, mi_b_bggr
};

} // namespace kveldor
