// The information panel on the right of the main window: the navigator, the
// header table with the median panel's spot, and the square box under the
// bar "Show..." that holds the checkerboard (four corners and the middle at
// 1:1) or the loupe (a piece at twice the size, with the value under the
// pointer). It reads the shown image through a read-only view and talks
// back to the window by signals only.
#pragma once

#include "engine/Bitmapa.h"
#include "formats/RozdelovacPrace.h"

#include <QPointF>
#include <QRect>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kveldor {

struct TStavSnimku;
class TNebeSnimku;
struct TZobrazeni;
class TPlochaObrazu;

// What the panel reads of the main view when it draws the navigator.
struct TGeometriePohledu {
    QSize Vystup;       // the laid-out paint box pbVystup
    QPoint Posun;       // horizontal and vertical scroll positions
    QSize Klient;       // the scroll box's client area
    bool PrepocetBezi = false;
};

// The modes of the square box (RezimSachovnice, persisted as `zobrazeni`).
enum RezimSachovnice : int { kNicNezobrazeno = 0, kSachovnice = 1, kLupa = 2 };

class TPanelInformaci : public QWidget {
    Q_OBJECT
public:
    // `snimek`, `zobrazeni`, `nebe`: the window's current image, its
    // bitmaps and its sky, read only; `prumerovani`: the averaging pool for
    // the navigator.
    TPanelInformaci(const TStavSnimku& snimek, const TZobrazeni& zobrazeni, const TNebeSnimku& nebe,
                    RozdelovacPrace& prumerovani, QWidget* rodic = nullptr);

    // In: the view's geometry, pulled when the navigator draws.
    std::function<TGeometriePohledu()> Geometrie;
    // In: the superpixel view is on (the navigator shows its bitmap).
    void NastavSuperpixel(bool zapnuto) { superpixel_ = zapnuto; }
    // In: the loupe window in full-resolution pixels (from NastavVyrezLupy).
    void NastavVyrezLupy(const QRect& vyrez);
    const QRect& VyrezLupy() const { return vyrezLupy_; }

    // PripravNavigaci: rebuilds the navigator picture after a mapping; only
    // while the navigator is shown (it is rebuilt when it appears).
    void PripravNavigaci();
    // The navigator's frame follows the view (scrolling, zoom).
    void ObnovNavigaci();
    // A new image or error: the box and navigator are drawn again.
    void Obnov();

    int RezimSachovnice() const { return rezim_; }
    void NastavRezim(int rezim); // mi_ZobrazSachovniciClick / mi_ZobrazLupuClick / mi_SkryjClick
    // The box's current picture in its own size (checkerboard or loupe,
    // without the read-out text); false when nothing is shown.
    bool SlozObsah(TBitmapa& cil) const;

    // The read-out of the last pointer position in the loupe.
    const QString& HodnotaLupy() const { return hodnotaLupy_; }
    // Right ascension and declination of that pixel, empty without a world coordinate system.
    const QString& NebeLupy() const { return nebeLupy_; }
    QPointF SouradniceHodnoty() const { return souradniceHodnoty_; }
    bool UkladaSouradnice() const;
    // The loupe's magnification: 2, 4 or 8 (its right-click menu).
    int ZvetseniLupy() const { return zvetseni_; }
    void NastavZvetseniLupy(int zvetseni);

    // Hosts the median panel under the header table.
    void UmistiPanelMedianu(QWidget* panel);

    // Controls the window reaches for captions, keys and tests.
    QTableWidget* TabulkaParametru() const { return vlParametry; }
    QLabel* PopisNebe() const { return lbl_Nebe; }
    QWidget* Navigace() const;
    QWidget* Sachovnice() const;
    QPushButton* TlacitkoVlastniRazeni() const { return tl_VlastniRazeni; }
    QAction* PolozkaUlozSachovnici() const { return mi_UlozSachovnici; }
    QAction* PolozkaUlozSouradnice() const { return mi_UlozSouradniceDoSouboru; }

signals:
    // The main view is to scroll to these positions (PosunNaNavigaci).
    void Posunout(int vodorovne, int svisle);
    // A click in the loupe with "Save coordinates" checked, at this image point.
    void Vybrano(float x, float y);
    void UlozitSachovnici();
    // The box's mode changed: the view redraws (the loupe frame appears or goes).
    void RezimZmenen(int rezim);
    // The loupe's magnification changed: the window sizes its frame anew.
    void ZvetseniZmeneno();
    // tl_VlastniRazeni: the custom keyword order.
    void VlastniRazeni();
    // The box took another size: the loupe window is computed again.
    void VelikostZmenena();

protected:
    void resizeEvent(QResizeEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;

private:
    void NastavPopisky();
    void pbNavigacePaint(QPainter& malir);
    void pbNavigaceMouseDown(QMouseEvent* udalost);
    void pbNavigaceMouseMove(QMouseEvent* udalost);
    void PosunNaNavigaci(QPoint bod);
    void pbSachovnicePaint(QPainter& malir);
    void pbSachovniceMouseMove(QMouseEvent* udalost);
    void pbSachovniceClick(QMouseEvent* udalost);
    void UpravVelikostSachovnice();
    // Samples may be read: an image is held, loaded, and not being replaced.
    bool VzorkyPlatne() const;
    const TBitmapa& ZdrojNavigace() const;

    const TStavSnimku& snimek_;
    const TNebeSnimku& nebe_;
    const TZobrazeni& zobrazeni_;
    RozdelovacPrace& prumerovani_;
    bool superpixel_ = false;

    int rezim_ = kNicNezobrazeno;          // RezimSachovnice
    TBitmapa navigacniBitmapa_;            // NavigacniBitmapa
    bool tazeniNavigace_ = false;          // TazeniNavigace
    QString hodnotaLupy_;                  // HodnotaLupy
    QString nebeLupy_;                     // the sky position of the pixel read out
    QPoint bodHodnoty_;                    // BodHodnoty
    QPointF souradniceHodnoty_;            // SouradniceHodnoty
    QRect vyrezLupy_{0, 0, 100, 100};
    int zvetseni_ = 2;
    mutable TBitmapa obsah_;               // the box's last composed picture

    QVBoxLayout* sloupec_ = nullptr;
    TPlochaObrazu* pbNavigace = nullptr;
    QTableWidget* vlParametry = nullptr;
    QLabel* lbl_Nebe = nullptr; // pixel scale, field and position angle
    QWidget* pnl_Sachovnice = nullptr;
    QPushButton* tl_VlastniRazeni = nullptr;
    QToolButton* tl_Sachovnice = nullptr;
    TPlochaObrazu* pbSachovnice = nullptr;
    QMenu *kont_zobraz = nullptr, *kont_sachovnice = nullptr, *kont_lupa = nullptr;
    QAction *mi_ZobrazSachovnici = nullptr, *mi_ZobrazLupu = nullptr, *mi_Skryj = nullptr;
    QAction *mi_UlozSachovnici = nullptr, *mi_UlozSouradniceDoSouboru = nullptr;
};

} // namespace kveldor
