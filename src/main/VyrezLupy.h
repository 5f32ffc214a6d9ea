// The loupe window: which part of the image the loupe shows for a point of
// the view, and the frame drawn around it in the view.
#pragma once

#include <QPoint>
#include <QRect>

namespace kveldor {

struct TVyrezLupy {
    QRect Ramecek; // view coordinates: exactly the window's pixels at the view's zoom
    QRect Vyrez;   // full-resolution image pixels the loupe shows (PixeluLupy of each side)
    double Priblizeni = 1.0;
};

// `bod`: the point in view coordinates; `sirkaLupy` x `vyskaLupy`: the loupe
// paint box; `priblizeni`: zoom in percent; `zdroj...`: the source bitmap
// (the half-size superpixel bitmap when `superpixel`); `zvetseni`: the
// loupe's magnification. The window is centred
// on the point and kept inside the image; on an image smaller than the
// loupe it starts at 0.
TVyrezLupy SpocitejVyrezLupy(QPoint bod, int sirkaLupy, int vyskaLupy, int priblizeni, bool superpixel,
                             int zdrojSirka, int zdrojVyska, int zvetseni = 2);

} // namespace kveldor
