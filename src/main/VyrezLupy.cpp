#include "VyrezLupy.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

TVyrezLupy SpocitejVyrezLupy(QPoint bod, int sirkaLupy, int vyskaLupy, int priblizeni, bool superpixel,
                             int zdrojSirka, int zdrojVyska)
{
    double z = priblizeni * 0.01;
    const double f = superpixel ? 0.25 : 0.5;
    const int hw = int(std::nearbyint((sirkaLupy / 2) * f * z));
    const int hh = int(std::nearbyint((vyskaLupy / 2) * f * z));
    int vlevo = bod.x() - hw, nahore = bod.y() - hh, vpravo = bod.x() + hw, dole = bod.y() + hh;
    TVyrezLupy vysledek;
    vysledek.Priblizeni = z;
    const int mw = int(std::trunc(zdrojSirka * z));
    const int mh = int(std::trunc(zdrojVyska * z));
    if (superpixel) z /= 2; // image coordinates refer to full resolution
    if (vlevo < 0) {
        vlevo = 0;
        vpravo = 2 * hw;
    }
    if (nahore < 0) {
        nahore = 0;
        dole = 2 * hh;
    }
    if (vpravo > mw) {
        vpravo = mw;
        vlevo = std::max(0, mw - 2 * hw);
    }
    if (dole > mh) {
        dole = mh;
        nahore = std::max(0, mh - 2 * hh);
    }
    vysledek.Ramecek = QRect(QPoint(vlevo, nahore), QPoint(vpravo - 1, dole - 1));
    const int vyrezVlevo = int(std::trunc(vlevo / z)) + 1;
    const int vyrezNahore = int(std::trunc(nahore / z)) + 1;
    vysledek.Vyrez = QRect(QPoint(vyrezVlevo, vyrezNahore),
                           QPoint(int(std::trunc(sirkaLupy * 0.5 + vyrezVlevo)) - 1,
                                  int(std::trunc(vyskaLupy * 0.5 + vyrezNahore)) - 1));
    return vysledek;
}

} // namespace kveldor
