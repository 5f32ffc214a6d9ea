// Turning and mirroring the current image: the rotation button and its
// pop-up menu, the orientation that records the user's steps, "apply to all
// images" and "ignore the EXIF turn", and the turns a new file takes when it
// is loaded (the remembered orientation or the EXIF turn). It reaches the
// window only through TOknoOrientace.
#pragma once

#include "engine/Rotace.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace kveldor {

class RozdelovacPrace;
class TNebeSnimku;
class TStrazPrace;
struct TStavSnimku;
namespace ui {
struct TNastaveni;
}

// What the controller asks of the window that hosts it.
class TOknoOrientace {
public:
    // A quarter turn swapped the samples' width and height.
    virtual void RozmeryZmeneny() = 0;
    // The user turned or mirrored the image shown (`uhel` and `zrcadleni` as
    // for AktualizujOrientaci): it is mapped and painted again.
    virtual void OrientaceZmenena(std::int16_t uhel, std::uint8_t zrcadleni) = 0;

protected:
    ~TOknoOrientace() = default;
};

class TRizeniOrientace final : public QObject {
public:
    // `snimek`, `nebe`: the current image's samples and its sky, turned
    // together; `vlakna`: the pool the samples move on.
    TRizeniOrientace(TOknoOrientace& okno, TStavSnimku& snimek, TNebeSnimku& nebe, TStrazPrace& straz,
                     RozdelovacPrace& vlakna, QWidget& rodic);

    // The button that opens the menu, for the top bar.
    QToolButton* VytvorTlacitko(QWidget* rodic);
    void NastavPopisky();
    void NastavIkony();
    void PouzijNastaveni(const ui::TNastaveni& nastaveni);
    void UlozNastaveni(ui::TNastaveni& nastaveni) const;

    // The steps applied to the samples held since they were loaded.
    const TOrientace& Orientace() const { return orientace_; }
    // A file was loaded: with "apply to all" the remembered orientation is
    // applied to it, else it starts unturned (back from the EXIF turn when
    // that is ignored).
    void PoNacteni();

private:
    void ZmenOrientaci(const std::function<bool()>& operace, std::int16_t uhel, std::uint8_t zrcadleni);
    // One operation on the samples under the hourglass (false: none made),
    // then the sky's map follows it.
    bool Proved(const std::function<bool()>& vzorky, const std::function<void()>& nebe);
    bool Rotuj(int smer);
    bool Rotuj180();
    bool PrevratHorizontalne();
    bool PrevratVertikalne();

    TOknoOrientace& okno_;
    TStavSnimku& snimek_;
    TNebeSnimku& nebe_;
    TStrazPrace& straz_;
    RozdelovacPrace& vlakna_;
    QWidget& rodic_;
    TOrientace orientace_;

    QToolButton* tl_rotace_obrazu = nullptr;
    QMenu* kont_rotace_obrazu = nullptr;
    QAction *mi_doleva = nullptr, *mi_doprava = nullptr, *mi_otoc_180 = nullptr, *mi_horizontalne = nullptr,
            *mi_vertikalne = nullptr;
    QAction* mi_aplikuj_na_vsechny = nullptr;
    QAction* mi_ignoruj_otaceni_z_exifu = nullptr;
};

} // namespace kveldor
