// The image view of the main window: the scroll box with its paint box, the
// zoom and scale-to-window, panning, the coordinates label, the loupe
// position, the smoothing modes with their timer, the redraw method and the
// flags that say when the view bitmap is built again. It reaches the window
// only through TOknoPohledu.
#pragma once

#include "PametObrazu.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <optional>

class QAction;
class QCheckBox;
class QColor;
class QLabel;
class QMenu;
class QMouseEvent;
class QPainter;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWheelEvent;

namespace kveldor {

class TPanelInformaci;
class TPlochaObrazu;
class THlavniScrollBox;
class TPracovniVlakna;
struct TGeometriePohledu;
struct TBitmapa;
struct TStavSnimku;
struct TZobrazeni;
namespace ui {
struct TNastaveni;
}

// A view of a bitmap's pixels as an image, without a copy.
QImage ObrazBitmapy(const TBitmapa& bitmapa);

// What the view asks of the window that hosts it.
class TOknoPohledu {
public:
    // The superpixel bitmap is shown whenever it exists.
    virtual bool Superpixel() const = 0;
    virtual TPanelInformaci* PanelInformaci() const = 0;
    // A line of the file list is current.
    virtual bool SouborVybran() const = 0;
    virtual bool Konci() const = 0;
    // The status text written in red over an empty view, and the reader's
    // reason written under it.
    virtual QString TextChybyObrazu() const = 0;
    virtual QString DuvodChybyObrazu() const = 0;
    // A click on the image: true when playback took it.
    virtual bool KlikNaObraz() = 0;
    // The view took a new redraw time, smoothing mode or redraw method.
    virtual void ZobrazCasy() = 0;
    virtual void ZobrazRezimHlazeni(const QString& text) = 0;
    // The pointer is over this pixel of the full-resolution samples held
    // (none: off the image, or no image).
    virtual void UkazatelNadPixelem(std::optional<QPointF> pixel) = 0;
    virtual void MetodaPrekresleniZmenena() = 0;

protected:
    ~TOknoPohledu() = default;
};

class TRizeniPohledu final : public QObject {
public:
    // Smoothing: off, on a click on the image, delayed (automatic).
    enum THlazeni : int { kHlazeniVypnuto = 0, kHlazeniNaKliknuti = 1, kHlazeniAutomaticky = 2 };
    // Reduction of a view smaller than the image: Qt's own, skipping, averaging.
    enum TMetoda : int { kMetodaNativni = 0, kMetodaPreskakovanim = 1, kMetodaPrumerovanim = 2 };

    // `rodic`: the window; the menus and the timer are its.
    TRizeniPohledu(TOknoPohledu& okno, const TStavSnimku& snimek, const TZobrazeni& zobrazeni,
                   TPracovniVlakna& vlakna, QWidget& rodic);

    // Construction: the scroll box (the centre column's), the row with the
    // scale-to-window box and the zoom button (the left column's), the
    // view's items of the image menu and the redraw-method menu.
    void VytvorPlochu();
    THlavniScrollBox* ScrollBox() const { return scrollBox_; }
    TPlochaObrazu* Plocha() const { return plocha_; }
    void VytvorRadekSkalovani(QVBoxLayout& sloupec, QWidget* rodic);
    void PridejDoNabidky(QMenu& nabidka);
    void PridejMetodyPrekresleni(QMenu& nabidka);
    void NastavPopisky();
    void PouzijNastaveni(const ui::TNastaveni& nastaveni);
    void UlozNastaveni(ui::TNastaveni& nastaveni) const;
    // The scroll box's size is followed from now on (after the first folder).
    void SledujVelikost();
    // Makes the view's memory for the box's size (the window was shown).
    void PripravPamet();
    // The window closes: no late event touches what is freed.
    void Ukonci();

    // Lays the paint box out for the bitmap shown, the zoom and the mode.
    void Rozvrhni();
    std::int16_t Priblizeni() const { return priblizeni_; }
    // A zoom step from the menu (percent), kept to what the image allows,
    // around the view's centre.
    void NastavPriblizeni(int procent);
    // Keys + and -: one zoom step in or out around the view's centre.
    void PriblizOKrok(bool dovnitr);
    // A new image of this size: the zoom is kept to what it allows.
    void PrizpusobPriblizeni(std::uint32_t sirka, std::uint32_t vyska);
    // Key S: scale-to-window on or off (off goes back to 100 %).
    void PrepniSkalovani();
    // The scale-to-window box is usable (the folder has files).
    void Povol(bool povolit);
    // No image any more: the paint box fills the box, the label is empty,
    // the loupe back at its start; the last view bitmap goes.
    void Vycisti();
    void ZrusLupu();
    void ZahodObraz() { zobrazena_.Obraz() = QImage(); }
    // The view's empty area (around an image smaller than the view).
    void NastavBarvuPozadi(const QColor& barva);

    // The view bitmap is built again, unsmoothed, at the next paint.
    void Zneplatni();
    void Prekresli();
    void PrekresliHned();
    // Repaints when the view bitmap waits to be built again.
    void PrekresliZneplatneny();
    void ZastavHlazeni();
    // The smoothing timer starts again when scaled to the window.
    void SpustHlazeniVeSkalovani();
    // The same for a view below 100 % after the levels moved.
    void SpustHlazeniZmenseneho();

    // The mapping runs while one lives: the view and the panels keep their
    // last picture and the wheel zoom waits.
    class TPrepocet {
    public:
        explicit TPrepocet(TRizeniPohledu& pohled);
        ~TPrepocet();
        TPrepocet(const TPrepocet&) = delete;
        TPrepocet& operator=(const TPrepocet&) = delete;

    private:
        TRizeniPohledu& pohled_;
        bool predtim_;
    };
    bool PrepocetBezi() const { return prepocetBezi_; }

    void NastavVyrezLupy(int x, int y);
    // The loupe follows its last point again (the box or the bitmap changed).
    void ObnovLupu();
    // The view as last painted (the saved "Actual view").
    const QImage& ZobrazenyObraz() { return zobrazena_.Obraz(); }
    TGeometriePohledu Geometrie() const;
    TMetoda MetodaPrekresleni() const { return metoda_; }
    double CasPrekresleni() const { return casPrekresleni_; }
    void ZobrazRezimHlazeni();

private:
    void PriKresleni(QPainter& malir);
    void PrestavZobrazenouBitmapu();
    void PriStisku(QMouseEvent* udalost);
    void PriPohybu(QMouseEvent* udalost);
    void PriUvolneni(QMouseEvent* udalost);
    void PriKliknuti();
    void PriZmeneVelikostiPlochy();
    bool PriKolecku(QWheelEvent* udalost);
    void PriZmeneVelikostiBoxu();
    void ZobrazSouradnice(QPoint bod);
    void NastavHlazeni(int rezim);
    void PriCasovaci();
    void NastavMetodu(TMetoda metoda);
    void AktualizujTlacitkoPriblizeni();
    void PoZmenePriblizeni();
    // The zoom becomes `nove` keeping the image point under `bodPohledu`
    // (viewport coordinates) where it is, as far as the scroll range allows.
    void ZmenPriblizeni(std::int16_t nove, QPoint bodPohledu);
    void PriblizKolem(bool dovnitr, QPoint bodPohledu);
    // How many view pixels an image pixel takes, per axis, as painted now.
    QPointF MeritkoKresleni() const;
    QImage ZdrojovaBitmapa() const;
    bool LupaZobrazena() const;

    TOknoPohledu& okno_;
    const TStavSnimku& snimek_;
    const TZobrazeni& zobrazeni_;
    TPracovniVlakna& vlakna_;
    QWidget& rodic_;

    THlavniScrollBox* scrollBox_ = nullptr;
    TPlochaObrazu* plocha_ = nullptr; // pbVystup
    QLabel* lbl_Souradnice = nullptr;
    QTimer* casovac_ = nullptr;       // CasovacInterpolace
    QCheckBox* cbSkalovani = nullptr;
    QPushButton* tl_Priblizeni = nullptr;
    QMenu* kont_priblizeni = nullptr;
    QMenu *MenuItem3 = nullptr, *MenuItem11 = nullptr;
    QAction *mi_Skalovani = nullptr, *mi_SouradniceVeSnimku = nullptr;
    QAction *mi_IntVyp = nullptr, *mi_IntKlik = nullptr, *mi_IntAuto = nullptr;
    QAction *MenuItem13 = nullptr, *MenuItem14 = nullptr, *MenuItem15 = nullptr;

    TPametObrazu zobrazena_;   // the view bitmap actually painted
    QPoint pocatekZobrazene_;  // where it was last painted
    std::int16_t priblizeni_ = 100;
    // The last zoom around a point: repeated steps there keep its image
    // point exactly instead of reading it back from whole scroll positions.
    struct TKotva {
        QPoint Bod, Posun;
        QPointF BodObrazu;
        bool Plati = false;
    } kotva_;
    bool skalovat_ = false;
    bool souradnice_ = false;  // the coordinates label follows the pointer
    THlazeni hlazeni_ = kHlazeniNaKliknuti;
    int rezimHlazeni_ = 1;     // as shown in the status bar; a stored value outside 0..2 shows nothing
    TMetoda metoda_ = kMetodaPrumerovanim;
    bool prekreslit_ = false;  // the view bitmap is built again at the next paint
    bool hladkePozadovano_ = false, hladkeZobrazeno_ = false;
    bool prepocetBezi_ = false, kresleniBezi_ = false;
    double casPrekresleni_ = 0;
    bool posouvani_ = false, pohnuto_ = false, lupaSleduje_ = false;
    QPoint bodStisku_, zacatekPosunu_;
    QPoint stredLupy_;
    QRect ramecekLupy_{0, 0, 100, 100}; // view coordinates
    QRect vyrezLupy_{0, 0, 100, 100};   // image pixels
};

} // namespace kveldor
