#include "PozadiMetrik.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kveldor {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kKusRadku = 1024; // pixels converted at a time

struct TPrumer {
    double prumer = 0, sigma = 0;
};

TPrumer PrumerASigma(const float* v, std::size_t n)
{
    double s = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) s += v[i], s2 += double(v[i]) * v[i];
    TPrumer p;
    p.prumer = s / double(n);
    p.sigma = std::sqrt(std::max(0.0, s2 / double(n) - p.prumer * p.prumer));
    return p;
}

// Sky level and sigma of one mesh's values (reordered).
void StatistikaSite(float* v, std::size_t n, float& uroven, float& sigma)
{
    double median = MedianHodnot(v, n);
    TPrumer p = PrumerASigma(v, n);
    for (int krok = 0; krok < 100 && p.sigma > 0; ++krok) {
        const double dolni = median - 3 * p.sigma, horni = median + 3 * p.sigma;
        const std::size_t k =
            static_cast<std::size_t>(std::partition(v, v + n, [&](float x) { return x >= dolni && x <= horni; }) - v);
        if (k == n || k == 0) break;
        n = k;
        median = MedianHodnot(v, n);
        p = PrumerASigma(v, n);
    }
    const bool preplnena = p.sigma > 0 && std::abs(p.prumer - median) > 0.3 * p.sigma;
    uroven = static_cast<float>(p.sigma > 0 && !preplnena ? 2.5 * median - 1.5 * p.prumer : median);
    sigma = static_cast<float>(p.sigma);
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

bool TPozadiMetrik::Zmer(const TCteckaMetrik& ctecka, unsigned sit, RozdelovacPrace& rozdelovac)
{
    const int w = ctecka.Sirka(), h = ctecka.Vyska();
    sit_ = static_cast<int>(std::clamp(sit, 1u, 4096u));
    nx_ = (w + sit_ - 1) / sit_;
    ny_ = (h + sit_ - 1) / sit_;
    stred_ = float(sit_ - 1) / 2;
    krok_ = 1.0f / float(sit_);
    urovne_.assign(std::size_t(nx_) * ny_, kNaN);
    sigmy_.assign(urovne_.size(), kNaN);

    std::vector<std::vector<float>> pracovni(std::max(1u, rozdelovac.PocetUseku()));
    rozdelovac.Proved(urovne_.size(), [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        std::vector<float>& v = pracovni[usek];
        v.resize(std::size_t(sit_) * sit_);
        for (std::uint64_t m = od; m < po; ++m) {
            const int i = static_cast<int>(m % nx_), j = static_cast<int>(m / nx_);
            const int x0 = i * sit_, y0 = j * sit_;
            const int sw = std::min(sit_, w - x0), sh = std::min(sit_, h - y0);
            std::size_t n = 0;
            for (int y = y0; y < y0 + sh; ++y) {
                float* radek = v.data() + n;
                ctecka.Cti(y, x0, sw, radek);
                for (int x = 0; x < sw; ++x)
                    if (!std::isnan(radek[x])) v[n++] = radek[x];
            }
            // A mesh mostly without values says nothing of the sky.
            if (n == 0 || 2 * n < std::size_t(sw) * sh) continue;
            StatistikaSite(v.data(), n, urovne_[m], sigmy_[m]);
        }
    });
    if (std::all_of(urovne_.begin(), urovne_.end(), [](float u) { return std::isnan(u); })) return false;
    DoplnPrazdne(urovne_, nx_, ny_);
    DoplnPrazdne(sigmy_, nx_, ny_);
    urovne_ = Median3x3(urovne_, nx_, ny_);
    sigmy_ = Median3x3(sigmy_, nx_, ny_);
    std::vector<float> kopie = urovne_;
    uroven_ = MedianHodnot(kopie.data(), kopie.size());
    return true;
}

void TPozadiMetrik::Radek(int y, float* uroven, float* sigma) const
{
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
    for (int i = 0; i < nx_; ++i) {
        uroven[i] = u0[i] + (u1[i] - u0[i]) * f;
        sigma[i] = s0[i] + (s1[i] - s0[i]) * f;
    }
}

double SumPrvnichDiferenci(const TCteckaMetrik& ctecka, RozdelovacPrace& rozdelovac)
{
    const int w = ctecka.Sirka(), h = ctecka.Vyska();
    if (w < 3) return 0;
    std::vector<float> radky(std::size_t(h), kNaN);
    std::vector<std::vector<float>> pracovni(std::max(1u, rozdelovac.PocetUseku()));
    rozdelovac.Proved(std::uint64_t(h), [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        std::vector<float>& d = pracovni[usek];
        d.resize(std::size_t(w));
        float kus[kKusRadku];
        for (std::uint64_t y = od; y < po; ++y) {
            // Differences of consecutive pixels that have values.
            std::size_t n = 0;
            float predchozi = kNaN;
            for (int x = 0; x < w; x += kKusRadku) {
                const int delka = std::min(kKusRadku, w - x);
                ctecka.Cti(static_cast<int>(y), x, delka, kus);
                for (int i = 0; i < delka; ++i) {
                    if (std::isnan(kus[i])) continue;
                    if (!std::isnan(predchozi)) d[n++] = predchozi - kus[i];
                    predchozi = kus[i];
                }
            }
            if (n < 2) continue;
            TPrumer p = PrumerASigma(d.data(), n);
            if (p.sigma > 0) {
                for (int krok = 0; krok < 3; ++krok) {
                    const double mez = 5 * p.sigma, prumer = p.prumer;
                    const std::size_t k = static_cast<std::size_t>(
                        std::remove_if(d.begin(), d.begin() + std::ptrdiff_t(n),
                                       [&](float x) { return !(std::abs(x - prumer) < mez); }) -
                        d.begin());
                    if (k == n || k == 0) break;
                    n = k;
                    p = PrumerASigma(d.data(), n);
                }
            }
            radky[y] = static_cast<float>(p.sigma);
        }
    });
    const std::size_t n = static_cast<std::size_t>(
        std::remove_if(radky.begin(), radky.end(), [](float v) { return std::isnan(v); }) - radky.begin());
    if (n == 0) return 0;
    return 0.70710678 * MedianHodnot(radky.data(), n);
}

} // namespace kveldor
