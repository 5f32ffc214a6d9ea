/*
 * Maps a point of the view to the full-resolution pixels the loupe shows, and to the view
 * rectangle those pixels cover. A superpixel source counts as twice its size, and its zoom is
 * halved to match.
 */
#include "VyrezLupy.h"

#include "engine/Sachovnice.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

TVyrezLupy SpocitejVyrezLupy(QPoint bod, int sirkaLupy, int vyskaLupy, int priblizeni, bool superpixel,
                             int zdrojSirka, int zdrojVyska, int zvetseni)
{
    TVyrezLupy vysledek;
    vysledek.Priblizeni = priblizeni * 0.01;
    // View pixels per full-resolution image pixel.
    const double z = superpixel ? vysledek.Priblizeni / 2 : vysledek.Priblizeni;
    const int plnaSirka = superpixel ? 2 * zdrojSirka : zdrojSirka;
    const int plnaVyska = superpixel ? 2 * zdrojVyska : zdrojVyska;
    const int sirka = PixeluLupy(sirkaLupy, zvetseni), vyska = PixeluLupy(vyskaLupy, zvetseni);
    const auto zacatek = [z](int stred, int pixelu, int obrazu) {
        // The first pixel centres the window on the point: at zoom 200 % (z = 2), with 50 pixels,
        // x = 100 gives floor(50 − 25) = 25, and the frame then runs from 50 to 149 in the view.
        const int prvni = int(std::floor(stred / z - pixelu / 2.0));
        return std::clamp(prvni, 0, std::max(0, obrazu - pixelu));
    };
    const int vlevo = zacatek(bod.x(), sirka, plnaSirka), nahore = zacatek(bod.y(), vyska, plnaVyska);
    vysledek.Vyrez = QRect(vlevo, nahore, sirka, vyska);
    const auto v = [z](int pixel) { return int(std::lround(pixel * z)); };
    vysledek.Ramecek = QRect(QPoint(v(vlevo), v(nahore)), QPoint(v(vlevo + sirka) - 1, v(nahore + vyska) - 1));
    return vysledek;
}

} // namespace kveldor
