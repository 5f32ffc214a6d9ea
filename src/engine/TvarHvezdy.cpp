/*
 * Measures the stars of one detection group. Zmer loads the group's box, with a one-pixel frame,
 * into member buffers and smooths it with the detection kernel (NactiOkno), floods it into hills
 * from the highest pixel down (Kopce), joins hills whose saddle is too shallow (SpojNejasne), and
 * measures each remaining star: flux, peak, centroid, FWHM from a fit to the core, and HFR and
 * eccentricity in Profil. Each step reads the buffers the step before filled, so the order is
 * fixed. A box over 65536 pixels, or more than 32 hills, goes to ZmerVelkou as one object.
 */
#include "TvarHvezdy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kveldor {

namespace {

constexpr int kNejvicKopcu = 32;                 // more peaks: a blend not taken apart
constexpr std::int64_t kNejvetsiOkno = 256 * 256; // larger boxes hold no star
// A hill stays a star of its own when its peak stands above its highest saddle by at least max(3
// σ, 15% of the peak): a peak of 100 with σ 10 needs 30.
constexpr float kKontrastSigma = 3;
constexpr float kKontrastPodil = 0.15f;
constexpr double kPodilJadra = 0.5; // of the peak: the pixels the profile is fitted to
constexpr double kOknoMomentu = 1.0; // the moments' window, in the star's sigma
// The curve of growth uses 64 rings over the reach rmax, so a reach of 12 gives rings 0.1875 wide;
// a pixel near a ring's edge is split 5 × 5.
constexpr int kPrstenu = 64;
constexpr int kDeleni = 5;
constexpr double kOkrajPrstenu = 0.7072; // half a pixel's diagonal
constexpr float kMinus = -std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kFwhmZSigmy = 2.3548200450309493; // 2 sqrt(2 ln 2)

} // namespace

void TMeraniTvaru::Zmer(std::uint32_t g, std::vector<THvezda>& vystup)
{
    const TSkupina& skupina = detekce_.skupiny[g];
    const TBeh* behy = &detekce_.behy[skupina.prvniBeh];
    skupina_ = g;
    // The area includes the frame: a group over x 10 to 19 and y 5 to 9 gives a 12 × 7 box of 84
    // pixels.
    const std::int64_t plocha = std::int64_t(skupina.x1 - skupina.x0 + 3) * (skupina.y1 - skupina.y0 + 3);
    if (plocha > kNejvetsiOkno) {
        ZmerVelkou(skupina, behy, vystup);
        return;
    }
    NactiOkno(skupina, behy);
    const int kopcu = Kopce();
    if (kopcu > kNejvicKopcu) {
        ZmerVelkou(skupina, behy, vystup);
        return;
    }
    SpojNejasne(kopcu, sigmaSkupiny_);
    int hvezd = 0;
    // Stars are counted before any is measured, so every star of a split group gets the flag.
    for (int k = 0; k < kopcu; ++k) hvezd += kopce_[k].rodic == k;
    for (int k = 0; k < kopcu; ++k) {
        if (kopce_[k].rodic != k) continue;
        THvezda hvezda = ZmerHvezdu(k);
        if (hvezd > 1) hvezda.Priznaky |= kHvezdaRozdelena;
        vystup.push_back(hvezda);
    }
}

// Reads only the group's runs, with no box. Flux sums the signed values while the centroid weights
// each pixel by its positive part; with no positive pixel, the centre of the group's bounds stands
// in.
void TMeraniTvaru::ZmerVelkou(const TSkupina& skupina, const TBeh* behy, std::vector<THvezda>& vystup)
{
    const int w = ctecka_.Sirka(), h = ctecka_.Vyska();
    THvezda hvezda;
    hvezda.Priznaky = kHvezdaVelka;
    hvezda.Vrchol = kMinus;
    double vahy = 0, sx = 0, sy = 0;
    uroven_.resize(pozadi_.Siti());
    sigma_.resize(pozadi_.Siti());
    for (std::uint32_t i = 0; i < skupina.behu; ++i) {
        const TBeh& b = behy[i];
        const int delka = b.x1 - b.x0 + 1;
        radek_.resize(std::size_t(delka));
        priznaky_.resize(std::size_t(delka));
        ctecka_.Cti(b.y, b.x0, delka, radek_.data(), priznaky_.data());
        pozadi_.Radek(b.y, uroven_.data(), sigma_.data(), b.x0, b.x1);
        // Any run touching the image's edge flags the whole object.
        if (b.y == 0 || b.y == h - 1 || b.x0 == 0 || b.x1 == w - 1) hvezda.Priznaky |= kHvezdaNaOkraji;
        for (int k = 0; k < delka; ++k) {
            if (priznaky_[k] & kPixelNaN) hvezda.Priznaky |= kHvezdaSNaN;
            if (priznaky_[k] & kPixelSaturovany) hvezda.Priznaky |= kHvezdaSaturovana;
            if (std::isnan(radek_[k])) continue;
            const double v = radek_[k] - pozadi_.VBode(uroven_.data(), b.x0 + k);
            hvezda.Tok += v;
            hvezda.Vrchol = std::max(hvezda.Vrchol, v);
            const double vaha = std::max(0.0, v);
            vahy += vaha;
            sx += vaha * (b.x0 + k);
            sy += vaha * b.y;
        }
    }
    if (vahy > 0) {
        hvezda.X = sx / vahy;
        hvezda.Y = sy / vahy;
    } else {
        hvezda.X = (skupina.x0 + skupina.x1) / 2.0;
        hvezda.Y = (skupina.y0 + skupina.y1) / 2.0;
    }
    if (!std::isfinite(hvezda.Vrchol)) hvezda.Vrchol = 0;
    vystup.push_back(hvezda);
}

void TMeraniTvaru::NactiOkno(const TSkupina& skupina, const TBeh* behy)
{
    const int w = ctecka_.Sirka(), h = ctecka_.Vyska();
    ox_ = skupina.x0 - 1;
    oy_ = skupina.y0 - 1;
    ow_ = skupina.x1 - skupina.x0 + 3;
    oh_ = skupina.y1 - skupina.y0 + 3;
    const std::size_t n = std::size_t(ow_) * oh_;
    // Outside the image the values stay NaN, the smoothed values minus infinity and the hill
    // number -1; group pixels get 0 below, which marks them for Kopce.
    hodnoty_.assign(n, std::numeric_limits<float>::quiet_NaN());
    vyhlazene_.assign(n, kMinus);
    priznaky_.assign(n, 0);
    kopec_.assign(n, -1);
    uroven_.resize(pozadi_.Siti());
    sigma_.resize(pozadi_.Siti());
    const int xa = std::max(0, ox_), xb = std::min(w, ox_ + ow_);
    for (int r = 0; r < oh_; ++r) {
        const int y = oy_ + r;
        if (y < 0 || y >= h) continue;
        float* radek = &hodnoty_[std::size_t(r) * ow_];
        ctecka_.Cti(y, xa, xb - xa, radek + (xa - ox_), &priznaky_[std::size_t(r) * ow_ + (xa - ox_)]);
        pozadi_.Radek(y, uroven_.data(), sigma_.data(), xa, xb - 1);
        for (int x = xa; x < xb; ++x) radek[x - ox_] -= pozadi_.VBode(uroven_.data(), x);
        // The sky's σ at the group's middle pixel becomes the one contrast scale for all its
        // hills.
        if (y == (skupina.y0 + skupina.y1) / 2) sigmaSkupiny_ = pozadi_.VBode(sigma_.data(), (skupina.x0 + skupina.x1) / 2);
    }
    for (std::uint32_t i = 0; i < skupina.behu; ++i)
        for (int x = behy[i].x0; x <= behy[i].x1; ++x) kopec_[std::size_t(behy[i].y - oy_) * ow_ + (x - ox_)] = 0;
    // The detection kernel at the group's pixels; pixels without a value leave
    // the weights of the others.
    for (int r = 1; r < oh_ - 1; ++r)
        for (int c = 1; c < ow_ - 1; ++c) {
            const std::size_t p = std::size_t(r) * ow_ + c;
            if (kopec_[p] < 0) continue;
            float s = 0, vahy = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const float v = hodnoty_[p + std::ptrdiff_t(dr) * ow_ + dc];
                    if (std::isnan(v)) continue;
                    // Weights are 1-2-1 in each direction: 4 at the centre, 2 at the sides, 1 at
                    // the corners, 16 in all; with one corner NaN the sum is divided by 15. Group
                    // pixels never lie on the frame, so the 3 × 3 neighbourhood is always inside
                    // the box.
                    const float vaha = float((dr == 0 ? 2 : 1) * (dc == 0 ? 2 : 1));
                    s += vaha * v;
                    vahy += vaha;
                }
            if (vahy > 0) vyhlazene_[p] = s / vahy;
        }
}

int TMeraniTvaru::Kopce()
{
    poradi_.clear();
    for (std::size_t p = 0; p < kopec_.size(); ++p)
        if (kopec_[p] >= 0) poradi_.push_back(std::int32_t(p));
    // Ties go to the lower index, so the order is total and the hills do not depend on how the
    // sort breaks ties.
    const auto vyssi = [&](std::int32_t a, std::int32_t b) {
        return vyhlazene_[a] > vyhlazene_[b] || (vyhlazene_[a] == vyhlazene_[b] && a < b);
    };
    std::sort(poradi_.begin(), poradi_.end(), vyssi);
    kopce_.clear();
    // From the highest pixel down, each joins the hill of its highest higher neighbour.
    for (const std::int32_t p : poradi_) {
        std::int32_t nejvyssi = -1;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const std::int32_t q = p + dr * ow_ + dc;
                // A higher neighbour came earlier in the order, so it already carries a hill
                // number; frame pixels have -1 and drop out.
                if ((dr || dc) && kopec_[q] >= 0 && vyssi(q, p) && (nejvyssi < 0 || vyssi(q, nejvyssi))) nejvyssi = q;
            }
        if (nejvyssi >= 0) {
            kopec_[p] = kopec_[nejvyssi];
        } else {
            kopec_[p] = std::int32_t(kopce_.size());
            // Hills are numbered as their peaks are met, from the highest down, and each starts as
            // its own parent.
            kopce_.push_back({vyhlazene_[p], int(kopce_.size())});
        }
    }
    return int(kopce_.size());
}

void TMeraniTvaru::SpojNejasne(int kopcu, float sigma)
{
    if (kopcu < 2) return;
    const std::size_t n = std::size_t(kopcu);
    // sedla_ holds, for each pair of hills, the highest saddle between them: the larger, over each
    // pair of touching pixels, of the lower smoothed value. It is minus infinity where the two
    // hills never touch.
    sedla_.assign(n * n, kMinus);
    for (int r = 1; r < oh_ - 1; ++r)
        for (int c = 1; c < ow_ - 1; ++c) {
            const std::int32_t p = r * ow_ + c;
            if (kopec_[p] < 0) continue;
            // The four forward neighbours reach each touching pair once, diagonals included.
            for (const std::int32_t q : {p + 1, p + ow_ - 1, p + ow_, p + ow_ + 1}) {
                const std::int32_t a = kopec_[p], b = kopec_[q];
                if (b < 0 || a == b) continue;
                const float s = std::min(vyhlazene_[p], vyhlazene_[q]);
                float& ab = sedla_[std::size_t(a) * n + b];
                ab = std::max(ab, s);
                sedla_[std::size_t(b) * n + a] = ab;
            }
        }
    // Hills were numbered from the highest peak down: the lowest comes first here.
    for (int k = kopcu - 1; k > 0; --k) {
        int nejlepsi = -1;
        for (int g = 0; g < k; ++g)
            if (kopce_[g].rodic == g && (nejlepsi < 0 || sedla_[k * n + g] > sedla_[k * n + nejlepsi])) nejlepsi = g;
        const float sedlo = sedla_[k * n + nejlepsi];
        if (sedlo == kMinus) continue; // touches no higher hill
        const float vyska = kopce_[k].vrchol;
        if (vyska - sedlo >= std::max(kKontrastSigma * sigma, kKontrastPodil * vyska)) continue;
        kopce_[k].rodic = nejlepsi;
        // The merged hill's saddles pass to the parent, so a hill that touched it now counts as
        // touching the parent.
        for (std::size_t g = 0; g < n; ++g) {
            float& s = sedla_[std::size_t(nejlepsi) * n + g];
            s = std::max(s, sedla_[std::size_t(k) * n + g]);
            sedla_[g * n + nejlepsi] = s;
        }
        // The copy can put the merged hill's saddle with the parent on the parent's diagonal, so
        // that entry is cleared.
        sedla_[std::size_t(nejlepsi) * n + nejlepsi] = kMinus;
    }
    // Each hill points at the star it belongs to.
    for (int k = 0; k < kopcu; ++k) kopce_[k].rodic = kopce_[kopce_[k].rodic].rodic;
}

THvezda TMeraniTvaru::ZmerHvezdu(int kopec)
{
    const int w = ctecka_.Sirka(), h = ctecka_.Vyska();
    THvezda hvezda;
    hvezda.Vrchol = kMinus;
    double vahy = 0, sx = 0, sy = 0;
    // A pixel belongs to this star when its hill's root is kopec.
    const auto patri = [&](std::size_t p) { return kopec_[p] >= 0 && kopce_[kopec_[p]].rodic == kopec; };
    for (int r = 1; r < oh_ - 1; ++r)
        for (int c = 1; c < ow_ - 1; ++c) {
            const std::size_t p = std::size_t(r) * ow_ + c;
            if (!patri(p)) continue;
            const int x = ox_ + c, y = oy_ + r;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) hvezda.Priznaky |= kHvezdaNaOkraji;
            if (priznaky_[p] & kPixelNaN) hvezda.Priznaky |= kHvezdaSNaN;
            if (priznaky_[p] & kPixelSaturovany) hvezda.Priznaky |= kHvezdaSaturovana;
            const float v = hodnoty_[p];
            if (std::isnan(v)) continue;
            hvezda.Tok += v;
            hvezda.Vrchol = std::max(hvezda.Vrchol, double(v));
            const double vaha = std::max(0.0f, v);
            vahy += vaha;
            sx += vaha * x;
            sy += vaha * y;
        }
    if (!std::isfinite(hvezda.Vrchol)) hvezda.Vrchol = 0;
    // Without positive light, the centre of the box stands in and the star is flagged as having no
    // shape.
    if (!(vahy > 0) || !std::isfinite(sx / vahy) || !std::isfinite(sy / vahy)) {
        hvezda.X = ox_ + ow_ / 2.0;
        hvezda.Y = oy_ + oh_ / 2.0;
        hvezda.Priznaky |= kHvezdaBezTvaru;
        return hvezda;
    }
    const double cx = sx / vahy, cy = sy / vahy;
    hvezda.X = cx;
    hvezda.Y = cy;

    // The isophote's second moments: the size of the curve of growth's reach.
    double mxx = 0, myy = 0;
    for (int r = 1; r < oh_ - 1; ++r)
        for (int c = 1; c < ow_ - 1; ++c) {
            const std::size_t p = std::size_t(r) * ow_ + c;
            if (!patri(p) || !(hodnoty_[p] > 0)) continue;
            const double dx = ox_ + c - cx, dy = oy_ + r - cy;
            mxx += hodnoty_[p] * dx * dx;
            myy += hodnoty_[p] * dy * dy;
        }
    // The spread along the wider axis, taken over positive pixels, sets the reach of the curve of
    // growth below.
    const double a = std::sqrt(std::max(mxx, myy) / vahy);

    // ln I against r² over the core. First the pixels above half the peak;
    // then, as a choice by value favours pixels that noise lifted (a wider
    // profile), the pixels within the half-maximum radius that fit gave.
    const auto prolozeni = [&](auto vybrat) {
        double s0 = 0, su = 0, suu = 0, sz = 0, suz = 0;
        int pixelu = 0;
        for (int r = 1; r < oh_ - 1; ++r)
            for (int c = 1; c < ow_ - 1; ++c) {
                const std::size_t p = std::size_t(r) * ow_ + c;
                if (!patri(p) || !(hodnoty_[p] > 0)) continue;
                const double v = hodnoty_[p], dx = ox_ + c - cx, dy = oy_ + r - cy, u = dx * dx + dy * dy;
                if (!vybrat(v, u)) continue;
                // The weight v² evens out the logarithm: a pixel's error in ln v is its noise
                // divided by v.
                const double z = std::log(v), vaha = v * v;
                s0 += vaha, su += vaha * u, suu += vaha * u * u, sz += vaha * z, suz += vaha * u * z;
                ++pixelu;
            }
        const double jmenovatel = s0 * suu - su * su;
        const double sklon = pixelu >= 3 && jmenovatel > 0 ? (s0 * suz - su * sz) / jmenovatel : 0;
        return sklon < 0 ? -1 / (2 * sklon) : kNaN; // the profile's variance as the pixels show it
    };
    const double jadro = kPodilJadra * hvezda.Vrchol;
    double rozptyl = prolozeni([&](double v, double) { return v >= jadro; });
    if (std::isfinite(rozptyl)) {
        // This is the squared half-maximum radius, 2 ln 2 σ²: variance 4 gives 5.55, a radius of
        // about 2.35 pixels.
        const double polomer2 = 2 * std::log(2.0) * rozptyl;
        const double druhy = prolozeni([&](double, double u) { return u <= polomer2; });
        if (std::isfinite(druhy)) rozptyl = druhy;
    }
    // Less the blur of integration over a pixel.
    if (rozptyl > 1.0 / 12) hvezda.Fwhm = kFwhmZSigmy * std::sqrt(rozptyl - 1.0 / 12);

    // The reach is 6 a, held within 3 to 100 pixels. The moments' window is the fitted σ, or a, at
    // least 0.5, when the fit gave NaN.
    TProfilHvezdy profil = Profil(cx, cy, std::clamp(6 * a, 3.0, 100.0),
                                  kOknoMomentu * (std::isfinite(rozptyl) ? std::sqrt(rozptyl) : std::max(a, 0.5)), kopec);
    hvezda.Hfr = profil.hfr;
    hvezda.Excentricita = profil.excentricita;
    if (!std::isfinite(hvezda.Fwhm) || !std::isfinite(hvezda.Hfr) || !std::isfinite(hvezda.Excentricita))
        hvezda.Priznaky |= kHvezdaBezTvaru;
    return hvezda;
}

void TMeraniTvaru::OznacCizi(int y, int xa, int xb, int kopec, std::uint8_t* cizi) const
{
    // Rows outside the run index leave the row unmarked; pixels in no run are sky and stay 0.
    if (y < 0 || std::size_t(y) + 1 >= detekce_.zacatkyRadku.size()) return;
    for (std::uint32_t k = detekce_.zacatkyRadku[y]; k < detekce_.zacatkyRadku[y + 1]; ++k) {
        const std::uint32_t r = detekce_.behyRadku[k];
        const TBeh& b = detekce_.behy[r];
        if (b.x1 < xa) continue;
        // The search relies on a row's runs being ordered by x: the first run starting past xb
        // ends it.
        if (b.x0 > xb) break;
        const bool jinaSkupina = detekce_.skupinaBehu[r] != skupina_;
        for (int x = std::max(b.x0, xa); x <= std::min(b.x1, xb); ++x) {
            bool jiny = jinaSkupina;
            if (!jiny) {
                // The star's own group: pixels of the hills of its other stars.
                const std::size_t p = std::size_t(y - oy_) * ow_ + std::size_t(x - ox_);
                jiny = kopec_[p] >= 0 && kopce_[kopec_[p]].rodic != kopec;
            }
            cizi[x - xa] = jiny;
        }
    }
}

TMeraniTvaru::TProfilHvezdy TMeraniTvaru::Profil(double x, double y, double rmax, double okno, int kopec)
{
    TProfilHvezdy profil;
    const int w = ctecka_.Sirka(), h = ctecka_.Vyska();
    const double krok = rmax / kPrstenu, hustota = 1 / krok;
    // The box covers the reach plus half a pixel's diagonal, and also the 4 σ that the moments'
    // window uses.
    const double vnejsi = std::max(rmax + kOkrajPrstenu, 4 * okno);
    // The box below is cut in whole pixels: a reach without a size has none.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(vnejsi) || !(rmax > 0)) return profil;
    const int ya = std::max(0, int(std::floor(y - vnejsi))), yb = std::min(h - 1, int(std::ceil(y + vnejsi)));
    const int xa = std::max(0, int(std::floor(x - vnejsi))), xb = std::min(w - 1, int(std::ceil(x + vnejsi)));
    if (xa > xb || ya > yb) return profil;
    double sw = 0, mxx = 0, myy = 0, mxy = 0;
    const double okno2 = okno * okno, rmax2 = (rmax + kOkrajPrstenu) * (rmax + kOkrajPrstenu);
    const int bw = xb - xa + 1, bh = yb - ya + 1;
    // The box's background-subtracted values (NaN without a value); pixels
    // of other objects are marked, to be replaced below.
    okno_.assign(std::size_t(bw) * bh, 0.0f);
    cizi_.assign(okno_.size(), 0);
    for (int py = ya; py <= yb; ++py) {
        float* radek = &okno_[std::size_t(py - ya) * bw];
        ctecka_.Cti(py, xa, bw, radek);
        pozadi_.Radek(py, uroven_.data(), sigma_.data(), xa, xb);
        for (int px = xa; px <= xb; ++px) radek[px - xa] -= pozadi_.VBode(uroven_.data(), px);
        OznacCizi(py, xa, xb, kopec, &cizi_[std::size_t(py - ya) * bw]);
    }
    body_.clear();
    for (int py = ya; py <= yb; ++py) {
        for (int px = xa; px <= xb; ++px) {
            const double dx = px - x, dy = py - y, r2 = dx * dx + dy * dy;
            const std::size_t p = std::size_t(py - ya) * bw + (px - xa);
            double v = okno_[p];
            if (cizi_[p]) {
                // Another object's light: the pixel opposite across the
                // centre stands for it, or the sky when that is not clean.
                const long zx = std::lround(2 * x - px), zy = std::lround(2 * y - py);
                const bool uvnitr = zx >= xa && zx <= xb && zy >= ya && zy <= yb;
                const std::size_t q = uvnitr ? std::size_t(zy - ya) * bw + std::size_t(zx - xa) : 0;
                v = uvnitr && !cizi_[q] && !std::isnan(okno_[q]) ? okno_[q] : 0.0;
            }
            if (std::isnan(v)) continue;
            // The Gaussian window is cut at 4 σ, where its weight is below e⁻⁸.
            if (r2 < 16 * okno2) {
                // Second moments under a Gaussian window the star's size.
                const double wv = v * std::exp(-0.5 * r2 / okno2);
                sw += wv, mxx += wv * dx * dx, myy += wv * dy * dy, mxy += wv * dx * dy;
            }
            if (r2 < rmax2) body_.push_back({float(dx), float(dy), float(std::sqrt(r2)), float(v)});
        }
    }
    // The curve of growth as sep.flux_radius takes it: a pixel near a ring's
    // edge split into kDeleni² parts. Splitting moves light only between
    // neighbouring rings, so it is done only near the radius a first count
    // by pixel centres gives: elsewhere it cannot change the result.
    const auto krivka = [&](double od, double po, double* soucty) {
        std::fill(soucty, soucty + kPrstenu, 0.0);
        // kPosun is -0.4, so the five sub-pixel centres sit at -0.4, -0.2, 0, 0.2 and 0.4 around
        // the pixel's centre, each taking a 1/25 share.
        constexpr double kPodil = 1.0 / kDeleni, kPosun = 0.5 * (kPodil - 1);
        for (const TBod& b : body_) {
            // This is the distance past the inner edge of the ring holding the pixel's centre;
            // within half a diagonal of either edge, the pixel may cross into the next ring.
            const double zbytek = double(b.r) - std::floor(double(b.r) * hustota) * krok;
            if (b.r > od && b.r < po && (zbytek < kOkrajPrstenu || zbytek > krok - kOkrajPrstenu)) {
                for (int j = 0; j < kDeleni; ++j)
                    for (int i = 0; i < kDeleni; ++i) {
                        const double ex = b.dx + kPosun + i * kPodil, ey = b.dy + kPosun + j * kPodil;
                        const int k = int(std::sqrt(ex * ex + ey * ey) * hustota);
                        if (k < kPrstenu) soucty[k] += b.v * kPodil * kPodil;
                    }
            } else {
                const int k = int(b.r * hustota);
                if (k < kPrstenu) soucty[k] += b.v;
            }
        }
        // The sums are made cumulative: soucty[k] is the light within k + 1 rings.
        for (int k = 1; k < kPrstenu; ++k) soucty[k] += soucty[k - 1];
    };
    // The radius holding half of the flux, read between rings; -1 without flux.
    const auto polovina = [&](const double* soucty) {
        const double cil = 0.5 * soucty[kPrstenu - 1];
        if (!(cil > 0)) return -1.0;
        int k = 0;
        while (k < kPrstenu && soucty[k] < cil) ++k;
        // When half the light falls inside the first ring, it is read linearly from the centre:
        // rings 0.5 wide holding 80, with 50 sought, give 0.3125.
        if (k == 0) return krok * cil / soucty[0];
        if (k == kPrstenu) return rmax;
        // For example, krok 0.5, soucty[3] 40, soucty[4] 60 and cil 50 give 0.5 × 4.5 = 2.25.
        return krok * (k + (cil - soucty[k - 1]) / (soucty[k] - soucty[k - 1])); // soucty[k - 1]: within k x krok
    };
    double soucty[kPrstenu];
    // Limits of 0 and 0 match no point, so this count is by pixel centres alone.
    krivka(0, 0, soucty);
    const double odhad = polovina(soucty);
    if (odhad >= 0) {
        // The band reaches two rings and two pixels on each side of the first estimate.
        const double pas = 2 * krok + 2;
        krivka(odhad - pas, odhad + pas, soucty);
        double hfr = polovina(soucty);
        // A result outside the split band would have needed splitting there too.
        if (std::abs(hfr - odhad) > pas - 1 - krok) {
            krivka(-1, rmax + 2, soucty);
            hfr = polovina(soucty);
        }
        if (hfr >= 0) profil.hfr = hfr;
    }
    if (sw > 0) {
        // The window's weight undone: for a Gaussian star, the inverse of
        // the measured moments is the star's inverse plus the window's.
        mxx /= sw, myy /= sw, mxy /= sw;
        double det = mxx * myy - mxy * mxy;
        if (det > 0) {
            // This subtracts the window's 1/okno² from the measured inverse on the diagonal: a
            // star of variance 4 under a window of variance 4 is measured as 2, and 1/2 - 1/4
            // gives back 4.
            double ixx = myy / det - 1 / okno2, iyy = mxx / det - 1 / okno2, ixy = -mxy / det;
            const double idet = ixx * iyy - ixy * ixy;
            // When the remainder is not positive definite, the windowed moments stay as measured.
            if (idet > 0 && ixx > 0) {
                mxx = iyy / idet, myy = ixx / idet, mxy = -ixy / idet;
                det = mxx * myy - mxy * mxy;
            }
            // These are the covariance's eigenvalues, a2 the larger: a2 of 4 and b2 of 1 give
            // eccentricity sqrt(0.75) ≈ 0.87.
            const double stred = (mxx + myy) / 2, odchylka = std::sqrt((mxx - myy) * (mxx - myy) / 4 + mxy * mxy);
            const double a2 = stred + odchylka, b2 = std::max(0.0, stred - odchylka);
            if (a2 > 0) profil.excentricita = std::sqrt(std::max(0.0, 1 - b2 / a2));
        }
    }
    return profil;
}

} // namespace kveldor
