/*
 * Draws the information panel's pictures from the display bitmap. Each one first sizes the target
 * and fills it with kNeprusvitna, so whatever is not copied stays black. The checkerboard copies
 * five clipped rectangles, the loupe repeats each source pixel over a square, and BodVLupe maps a
 * pointer back through the loupe's layout. The navigator takes its size from RozmerNavigace and
 * its block side from the same ratio g.
 */
#include "Sachovnice.h"

#include "Zmenseni.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kveldor {

namespace {

// Copies w × h pixels from (sx, sy) of `zdroj` to (dx, dy) of `cil`, the
// parts outside either bitmap left out.
void KopirujObdelnik(const TBitmapa& zdroj, TBitmapa& cil, std::int64_t dx, std::int64_t dy, std::int64_t sx,
                     std::int64_t sy, std::int64_t w, std::int64_t h)
{
    // Moves both starts forward until neither is negative, then shortens the length to fit both
    // bitmaps. For example, dx = -2, sx = 5, length 10, target width 8 and source width 12 give
    // posun 2, dx 0, sx 7 and length min(8, 8, 5) = 5.
    const auto orez = [&](std::int64_t& d, std::int64_t& s, std::int64_t& delka, std::int64_t cilMez,
                          std::int64_t zdrojMez) {
        const std::int64_t posun = std::max({std::int64_t(0), -d, -s});
        d += posun;
        s += posun;
        delka = std::min({delka - posun, cilMez - d, zdrojMez - s});
    };
    orez(dx, sx, w, cil.Sirka, zdroj.Sirka);
    orez(dy, sy, h, cil.Vyska, zdroj.Vyska);
    // A rectangle outside either bitmap ends with no positive length and copies nothing.
    if (w <= 0 || h <= 0) return;
    for (std::int64_t radek = 0; radek < h; ++radek)
        std::memcpy(cil.Radek(std::uint32_t(dy + radek)) + dx, zdroj.Radek(std::uint32_t(sy + radek)) + sx,
                    std::size_t(w) * 4);
}

bool PripravCerny(TBitmapa& cil, std::uint32_t sirka, std::uint32_t vyska)
{
    if (!cil.NastavVelikost(sirka, vyska)) return false;
    std::fill_n(cil.Pixely.as<std::uint32_t>(), std::size_t(sirka) * vyska, kNeprusvitna);
    return true;
}

} // namespace

bool SlozSachovnici(const TBitmapa& zdroj, std::uint32_t sirka, std::uint32_t vyska, TBitmapa& cil)
{
    if (!PripravCerny(cil, sirka, vyska)) return false;
    const std::int64_t W = sirka, H = vyska, BW = zdroj.Sirka, BH = zdroj.Vyska;
    // Each tile is a third of the picture. A 300-wide picture of a 1000-wide image takes source
    // columns 900 to 999 for the top right tile and 450 to 549 for the middle one.
    const std::int64_t tw = W / 3, th = H / 3;
    KopirujObdelnik(zdroj, cil, 0, 0, 0, 0, tw, th);
    KopirujObdelnik(zdroj, cil, W - tw, 0, BW - tw, 0, tw, th);
    KopirujObdelnik(zdroj, cil, W / 2 - tw / 2, H / 2 - th / 2, BW / 2 - tw / 2, BH / 2 - th / 2, tw, th);
    KopirujObdelnik(zdroj, cil, 0, H - th, 0, BH - th, tw, th);
    KopirujObdelnik(zdroj, cil, W - tw, H - th, BW - tw, BH - th, tw, th);
    return true;
}

bool SlozLupu(const TBitmapa& zdroj, std::int32_t vlevo, std::int32_t nahore, std::uint32_t sirka,
              std::uint32_t vyska, TBitmapa& cil, std::int32_t zvetseni)
{
    if (zvetseni < 1 || !PripravCerny(cil, sirka, vyska)) return false;
    // With sirka 20 and zvetseni 4, PixeluLupy gives (20 - 2) / 4 = 4 source columns, drawn over
    // target columns 1 to 16; columns 17 to 19 keep the black fill.
    const std::int64_t pixeluX = PixeluLupy(std::int32_t(sirka), zvetseni);
    const std::int64_t pixeluY = PixeluLupy(std::int32_t(vyska), zvetseni);
    for (std::int64_t r = 0; r < pixeluY; ++r) {
        const std::int64_t sy = nahore + r;
        // A row above or below the image is skipped whole, so all its zvetseni target rows stay
        // black.
        if (sy < 0 || sy >= std::int64_t(zdroj.Vyska)) continue;
        const std::uint32_t* zdrojRadek = zdroj.Radek(std::uint32_t(sy));
        std::uint32_t* prvni = cil.Radek(std::uint32_t(1 + zvetseni * r));
        for (std::int64_t s = 0; s < pixeluX; ++s) {
            const std::int64_t sx = vlevo + s;
            if (sx < 0 || sx >= std::int64_t(zdroj.Sirka)) continue;
            std::fill_n(prvni + 1 + zvetseni * s, zvetseni, zdrojRadek[sx]);
        }
        // The square's other rows repeat its first.
        for (std::int32_t k = 1; k < zvetseni; ++k)
            std::copy_n(prvni, sirka, cil.Radek(std::uint32_t(1 + zvetseni * r + k)));
    }
    return true;
}

std::optional<TBodLupy> BodVLupe(std::int32_t x, std::int32_t y, std::int32_t sirka, std::int32_t vyska,
                                 std::int32_t vlevo, std::int32_t nahore, std::uint32_t sirkaObrazu,
                                 std::uint32_t vyskaObrazu, std::int32_t zvetseni)
{
    if (zvetseni < 1 || x < 1 || y < 1 || x > zvetseni * PixeluLupy(sirka, zvetseni) ||
        y > zvetseni * PixeluLupy(vyska, zvetseni))
        return std::nullopt;
    TBodLupy bod;
    // Pointer positions count from 1 inside the border: with zvetseni 2, x = 4 gives X = vlevo +
    // 1.5 and column vlevo + 1.
    bod.X = float(vlevo + double(x - 1) / zvetseni);
    bod.Y = float(nahore + double(y - 1) / zvetseni);
    const std::int64_t sloupec = std::int64_t(vlevo) + (x - 1) / zvetseni;
    const std::int64_t radek = std::int64_t(nahore) + (y - 1) / zvetseni;
    if (sloupec < 0 || radek < 0 || sloupec >= std::int64_t(sirkaObrazu) || radek >= std::int64_t(vyskaObrazu))
        return std::nullopt;
    bod.Sloupec = std::uint32_t(sloupec);
    bod.Radek = std::uint32_t(radek);
    return bod;
}

namespace {

// g of the navigator: the larger of the two ratios, in single precision.
float PomerNavigace(std::uint32_t sirkaZdroje, std::uint32_t vyskaZdroje, std::int32_t sirka, std::int32_t vyska)
{
    return std::max(float(sirkaZdroje) / float(sirka), float(vyskaZdroje) / float(vyska));
}

} // namespace

TRozmer RozmerNavigace(std::uint32_t sirkaZdroje, std::uint32_t vyskaZdroje, std::int32_t sirka, std::int32_t vyska)
{
    if (sirkaZdroje == 0 || vyskaZdroje == 0 || sirka <= 0 || vyska <= 0) return {};
    const float g = PomerNavigace(sirkaZdroje, vyskaZdroje, sirka, vyska);
    // A 4000 × 3000 image in a 400 × 400 box has g = max(10, 7.5) = 10, giving 400 × 300; a 100 ×
    // 50 image has g 0.25, giving an enlarged 400 × 200.
    return {std::max(1, int(std::trunc(float(sirkaZdroje) / g))), std::max(1, int(std::trunc(float(vyskaZdroje) / g)))};
}

bool PripravNavigaci(const TBitmapa& zdroj, std::int32_t sirka, std::int32_t vyska, TBitmapa& cil,
                     RozdelovacPrace& rozdelovac)
{
    const TRozmer rozmer = RozmerNavigace(zdroj.Sirka, zdroj.Vyska, sirka, vyska);
    if (rozmer.Sirka == 0) {
        cil.NastavVelikost(0, 0);
        return false;
    }
    const float g = PomerNavigace(zdroj.Sirka, zdroj.Vyska, sirka, vyska);
    // g is rounded down and held within 1 to 255 so it fits the byte; a g below 1 gives one-pixel
    // blocks.
    const auto k = static_cast<std::uint8_t>(std::clamp(int(std::trunc(g)), 1, 255));
    const std::int32_t bloku = std::int32_t(zdroj.Sirka / k), radku = std::int32_t(zdroj.Vyska / k);
    // Reduced straight into the picture's size; a small image is copied.
    const std::int32_t w = std::min(rozmer.Sirka, bloku), h = std::min(rozmer.Vyska, radku);
    if (!cil.NastavVelikost(std::uint32_t(w), std::uint32_t(h))) return false;
    std::fill_n(cil.Pixely.as<std::uint32_t>(), std::size_t(w) * h, kNeprusvitna);
    PrekresliPrumerovanim(cil.Pixely.data(), zdroj.Pixely.data(), radku, bloku, k, std::int32_t(zdroj.Sirka),
                          rozdelovac, TPohled{w, h});
    return true;
}

} // namespace kveldor
