// Where a pixel of the samples held lies in the file once they have been
// turned or mirrored, so that what is read under the pointer (sky
// coordinates) names the file's own pixel. The owner of the samples adds
// each step it applies.
#pragma once

#include <cstdint>

namespace kveldor {

// file x = xx * x + xy * y + x0, file y = yx * x + yy * y + y0 (pixels
// counted from 0).
struct MapaNaSoubor {
    std::int64_t xx = 1, xy = 0, x0 = 0;
    std::int64_t yx = 0, yy = 1, y0 = 0;

    double X(double x, double y) const { return double(xx) * x + double(xy) * y + double(x0); }
    double Y(double x, double y) const { return double(yx) * x + double(yy) * y + double(y0); }

    // After a quarter turn of w × h samples (smer 0: counterclockwise, 1:
    // clockwise, as RotujObraz), a half turn, a left-right or a top-bottom
    // mirror; w and h are the sizes before the step.
    void PoOtoceni(int smer, std::uint32_t w, std::uint32_t h)
    {
        PoKroku(smer == 0 ? MapaNaSoubor{0, -1, std::int64_t(w) - 1, 1, 0, 0}
                          : MapaNaSoubor{0, 1, 0, -1, 0, std::int64_t(h) - 1});
    }
    void PoOtoceni180(std::uint32_t w, std::uint32_t h) { PoKroku({-1, 0, std::int64_t(w) - 1, 0, -1, std::int64_t(h) - 1}); }
    void PoPrevraceniHorizontalne(std::uint32_t w) { PoKroku({-1, 0, std::int64_t(w) - 1, 0, 1, 0}); }
    void PoPrevraceniVertikalne(std::uint32_t h) { PoKroku({1, 0, 0, 0, -1, std::int64_t(h) - 1}); }

private:
    // Adds a step after which held pixel (x, y) is the pixel `k` maps it to
    // in the samples before the step.
    void PoKroku(const MapaNaSoubor& k)
    {
        const MapaNaSoubor m = *this;
        xx = m.xx * k.xx + m.xy * k.yx;
        xy = m.xx * k.xy + m.xy * k.yy;
        x0 = m.xx * k.x0 + m.xy * k.y0 + m.x0;
        yx = m.yx * k.xx + m.yy * k.yx;
        yy = m.yx * k.xy + m.yy * k.yy;
        y0 = m.yx * k.x0 + m.yy * k.y0 + m.y0;
    }
};

} // namespace kveldor
