#include "PozadiMetrik.h"

#include "JadraMetrik.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kveldor {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

constexpr float kNekonecno = std::numeric_limits<float>::infinity();

struct TPrumer {
    double prumer = 0, sigma = 0;
};

TPrumer PrumerZeSouctu(const TSouctyHodnot& s, float stred)
{
    TPrumer p;
    const double n = double(s.n), posun = s.s / n;
    p.prumer = stred + posun;
    p.sigma = std::sqrt(std::max(0.0, s.s2 / n - posun * posun));
    return p;
}

// Sky level and sigma of one mesh's values. The clipping runs on a
// histogram of fine bins (1/25.6 of the unclipped sigma) over the
// unclipped mean +- 5 sigma, so each round costs the bins, not the pixels;
// the median is interpolated within its bin.
void StatistikaSite(const float* v, std::size_t n, float& uroven, float& sigma)
{
    const TPrumer vse = PrumerZeSouctu(SouctyVIntervalu(v, n, v[n / 2], -kNekonecno, kNekonecno), v[n / 2]);
    if (!(vse.sigma > 0)) {
        uroven = static_cast<float>(vse.prumer);
        sigma = 0;
        return;
    }
    constexpr int kBinu = kBinuSite;
    const double zacatek = vse.prumer - 5 * vse.sigma, sirka = 10 * vse.sigma / kBinu;
    std::uint32_t histogram[kBinu + 1];
    PocitejDoBinu(v, n, static_cast<float>(zacatek), static_cast<float>(1 / sirka), histogram);
    // Running sums of the counts and of the bins' centres (and squares), so
    // that each round of clipping costs a few lookups.
    double pocty[kBinu + 1] = {}, soucty[kBinu + 1] = {}, ctverce[kBinu + 1] = {};
    for (int b = 0; b < kBinu; ++b) {
        const double c = histogram[b], x = zacatek + (b + 0.5) * sirka;
        pocty[b + 1] = pocty[b] + c;
        soucty[b + 1] = soucty[b] + c * x;
        ctverce[b + 1] = ctverce[b] + c * x * x;
    }
    int od = 0, po = kBinu; // bins kept, [od, po)
    double median = 0, prumer = 0, sd = 0;
    for (int krok = 0; krok < 100; ++krok) {
        const double pocet = pocty[po] - pocty[od];
        if (pocet == 0) break;
        prumer = (soucty[po] - soucty[od]) / pocet;
        sd = std::sqrt(std::max(0.0, (ctverce[po] - ctverce[od]) / pocet - prumer * prumer));
        // The bin holding the middle count, and the median interpolated in it.
        const double pul = pocty[od] + pocet / 2;
        const int b = static_cast<int>(std::upper_bound(pocty + od + 1, pocty + po + 1, pul) - pocty) - 1;
        const int bin = std::min(b, po - 1);
        const double vBinu = pocty[bin + 1] - pocty[bin];
        median = zacatek + sirka * (bin + (vBinu > 0 ? (pul - pocty[bin]) / vBinu : 0.5));
        const int noveOd = std::max(od, static_cast<int>(std::ceil((median - 3 * sd - zacatek) / sirka - 0.5)));
        const int novePo = std::min(po, static_cast<int>(std::floor((median + 3 * sd - zacatek) / sirka - 0.5)) + 1);
        if ((noveOd == od && novePo == po) || noveOd >= novePo) break;
        od = noveOd, po = novePo;
    }
    const bool preplnena = sd > 0 && std::abs(prumer - median) > 0.3 * sd;
    uroven = static_cast<float>(sd > 0 && !preplnena ? 2.5 * median - 1.5 * prumer : median);
    sigma = static_cast<float>(sd);
}

// The clipped sigma of the differences of consecutive pixels with values
// in one row, as noise1 takes it: NaN when fewer than two differences.
// Each round keeps the differences within 5 sigma of the mean of those the
// rounds before kept: the open interval (dolni, horni) narrows, and the
// differences stay in place.
float SigmaDiferenci(const float* radek, int w, bool maNaN, float* d)
{
    std::size_t n = 0;
    TSouctyHodnot vse;
    if (!maNaN) {
        n = std::size_t(w - 1);
        vse = DiferenceASoucty(radek, n, d);
    } else {
        float predchozi = kNaN;
        for (int x = 0; x < w; ++x) {
            if (std::isnan(radek[x])) continue;
            if (!std::isnan(predchozi)) d[n++] = predchozi - radek[x];
            predchozi = radek[x];
        }
        vse = SouctyVIntervalu(d, n, 0, -kNekonecno, kNekonecno);
    }
    if (n < 2) return kNaN;
    TPrumer p = PrumerZeSouctu(vse, 0);
    std::size_t pocet = n;
    double dolni = -std::numeric_limits<double>::infinity(), horni = -dolni;
    for (int krok = 0; krok < 3 && p.sigma > 0; ++krok) {
        dolni = std::max(dolni, p.prumer - 5 * p.sigma);
        horni = std::min(horni, p.prumer + 5 * p.sigma);
        const TSouctyHodnot ponechane = SouctyVIntervalu(d, n, 0, static_cast<float>(dolni), static_cast<float>(horni));
        if (ponechane.n == pocet || ponechane.n == 0) break;
        pocet = ponechane.n;
        p = PrumerZeSouctu(ponechane, 0);
    }
    return static_cast<float>(p.sigma);
}

// Meshes without a value take the mean of their neighbours that have one,
// spreading outwards until every mesh has one.
void DoplnPrazdne(std::vector<float>& mrizka, int nx, int ny)
{
    for (bool zbyva = true; zbyva;) {
        zbyva = false;
        std::vector<float> dalsi = mrizka;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (!std::isnan(mrizka[j * nx + i])) continue;
                double s = 0;
                int n = 0;
                for (int dj = -1; dj <= 1; ++dj)
                    for (int di = -1; di <= 1; ++di) {
                        const int a = i + di, b = j + dj;
                        if (a < 0 || b < 0 || a >= nx || b >= ny) continue;
                        const float v = mrizka[b * nx + a];
                        if (!std::isnan(v)) s += v, ++n;
                    }
                if (n)
                    dalsi[j * nx + i] = static_cast<float>(s / n);
                else
                    zbyva = true;
            }
        mrizka.swap(dalsi);
    }
}

std::vector<float> Median3x3(const std::vector<float>& mrizka, int nx, int ny)
{
    std::vector<float> vystup(mrizka.size());
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            float okoli[9];
            std::size_t n = 0;
            for (int b = std::max(0, j - 1); b <= std::min(ny - 1, j + 1); ++b)
                for (int a = std::max(0, i - 1); a <= std::min(nx - 1, i + 1); ++a) okoli[n++] = mrizka[b * nx + a];
            vystup[j * nx + i] = static_cast<float>(MedianHodnot(okoli, n));
        }
    return vystup;
}

} // namespace

double MedianHodnot(float* v, std::size_t n)
{
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    std::nth_element(v, v + n / 2, v + n);
    const double horni = v[n / 2];
    if (n % 2) return horni;
    const double dolni = *std::max_element(v, v + n / 2);
    return (dolni + horni) / 2;
}

TDuvodMetrik TPozadiMetrik::Zmer(const TCteckaMetrik& ctecka, unsigned sit, RozdelovacPrace& rozdelovac)
{
    const int w = ctecka.Sirka(), h = ctecka.Vyska();
    sit_ = static_cast<int>(std::clamp(sit, 1u, 4096u));
    nx_ = (w + sit_ - 1) / sit_;
    ny_ = (h + sit_ - 1) / sit_;
    stred_ = float(sit_ - 1) / 2;
    krok_ = 1.0f / float(sit_);
    urovne_.assign(std::size_t(nx_) * ny_, kNaN);
    sigmy_.assign(urovne_.size(), kNaN);

    // Mesh row after mesh row: its pixel rows are read whole for the noise,
    // then mesh by mesh while their samples are still in the cache.
    std::vector<float> sigmyRadku(std::size_t(h), kNaN);
    std::vector<std::vector<float>> pracovni(std::max(1u, rozdelovac.PocetUseku()));
    std::vector<std::uint8_t> sHodnotami(pracovni.size(), 0);
    rozdelovac.Proved(std::uint64_t(ny_), [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        std::vector<float>& prace = pracovni[usek];
        prace.resize(std::size_t(sit_) * sit_ + 2 * std::size_t(w));
        float* v = prace.data();
        float* radek = v + std::size_t(sit_) * sit_;
        float* d = radek + w;
        for (std::uint64_t j = od; j < po; ++j) {
            const int y0 = static_cast<int>(j) * sit_, sh = std::min(sit_, h - y0);
            if (w >= 3)
                for (int y = y0; y < y0 + sh; ++y) {
                    if (y + 1 < h) ctecka.Predcti(y + 1, 0, w);
                    ctecka.Cti(y, 0, w, radek);
                    sigmyRadku[std::size_t(y)] = SigmaDiferenci(radek, w, ctecka.maNaN_, d);
                }
            for (int i = 0; i < nx_; ++i) {
                const int x0 = i * sit_, sw = std::min(sit_, w - x0);
                std::size_t n = 0;
                if (!ctecka.maNaN_) {
                    ctecka.CtiBlok(y0, x0, sw, sh, v);
                    n = std::size_t(sw) * sh;
                } else {
                    for (int y = y0; y < y0 + sh; ++y) {
                        float* kam = v + n;
                        ctecka.Cti(y, x0, sw, kam);
                        for (int x = 0; x < sw; ++x)
                            if (!std::isnan(kam[x])) v[n++] = kam[x];
                    }
                }
                sHodnotami[usek] |= n > 0;
                // A mesh mostly without values says nothing of the sky.
                const std::size_t m = j * std::size_t(nx_) + std::size_t(i);
                if (n == 0 || 2 * n < std::size_t(sw) * sh) continue;
                StatistikaSite(v, n, urovne_[m], sigmy_[m]);
            }
        }
    });
    // noise1: the median over rows with a figure, times 1/sqrt(2); 0 for rows shorter than 3 pixels.
    const std::size_t radku = static_cast<std::size_t>(
        std::remove_if(sigmyRadku.begin(), sigmyRadku.end(), [](float v) { return std::isnan(v); }) -
        sigmyRadku.begin());
    sum_ = radku == 0 ? 0 : 0.70710678 * MedianHodnot(sigmyRadku.data(), radku);
    if (std::all_of(urovne_.begin(), urovne_.end(), [](float u) { return std::isnan(u); }))
        return std::find(sHodnotami.begin(), sHodnotami.end(), 1) == sHodnotami.end() ? TDuvodMetrik::BezHodnot
                                                                                       : TDuvodMetrik::MaloHodnot;
    DoplnPrazdne(urovne_, nx_, ny_);
    DoplnPrazdne(sigmy_, nx_, ny_);
    urovne_ = Median3x3(urovne_, nx_, ny_);
    sigmy_ = Median3x3(sigmy_, nx_, ny_);
    std::vector<float> kopie = urovne_;
    uroven_ = MedianHodnot(kopie.data(), kopie.size());
    return TDuvodMetrik::Zadny;
}

void TPozadiMetrik::Radek(int y, float* uroven, float* sigma, int xa, int xb) const
{
    // The meshes whose centres bound the pixels.
    const int od = std::max(0, static_cast<int>(std::floor((float(xa) - stred_) * krok_)));
    const int po = static_cast<int>(std::min<float>(float(nx_ - 1), std::floor((float(xb) - stred_) * krok_) + 1));
    int j = 0;
    float f = 0;
    if (ny_ > 1) {
        const float t = (float(y) - stred_) * krok_;
        if (t >= 0) {
            j = std::min(static_cast<int>(t), ny_ - 2);
            f = std::min(1.0f, t - float(j));
        }
    }
    const float* u0 = &urovne_[std::size_t(j) * nx_];
    const float* s0 = &sigmy_[std::size_t(j) * nx_];
    const float* u1 = ny_ > 1 ? u0 + nx_ : u0;
    const float* s1 = ny_ > 1 ? s0 + nx_ : s0;
    for (int i = od; i <= po; ++i) {
        uroven[i] = u0[i] + (u1[i] - u0[i]) * f;
        sigma[i] = s0[i] + (s1[i] - s0[i]) * f;
    }
}

TPozadiMetrik::TRozvinuti TPozadiMetrik::Rozvinuti(int x0, int n) const
{
    TRozvinuti r;
    r.podily.assign(std::size_t(std::max(n, 0)), 0.0f);
    const auto pridej = [&](int od, int po, int i, int j) {
        if (po > od) r.useky.push_back({od - x0, po - x0, i, j});
    };
    int x = x0;
    // Before the first mesh centre and after the last, the edge meshes' values.
    while (x < x0 + n && (nx_ == 1 || float(x) <= stred_)) ++x;
    pridej(x0, x, 0, 0);
    while (x < x0 + n) {
        const float t = (float(x) - stred_) * krok_;
        const int i = static_cast<int>(t);
        if (i >= nx_ - 1) break;
        const int konec = std::min(x0 + n, std::max(x + 1, static_cast<int>(std::ceil(stred_ + float(i + 1) * float(sit_)))));
        for (int k = x; k < konec; ++k) r.podily[std::size_t(k - x0)] = (float(k) - stred_) * krok_ - float(i);
        pridej(x, konec, i, i + 1);
        x = konec;
    }
    pridej(x, x0 + n, nx_ - 1, nx_ - 1);
    return r;
}

} // namespace kveldor
