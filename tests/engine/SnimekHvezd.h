// Synthetic star frames for the frame-metrics tests: a flat sky with
// Gaussian read and shot noise and stars whose profile is integrated over
// each pixel, so that the truth is the profile before pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace kveldor::test {

enum class TProfil { Gauss, Moffat };

struct THvezdaSnimku {
    double x, y, tok;
};

struct TSnimekHvezd {
    int sirka = 600, vyska = 400;
    double obloha = 1000, cteciSum = 5;
    TProfil profil = TProfil::Gauss;
    double fwhm = 3.5;
    double pomerOs = 1;   // minor / major axis
    double beta = 3;      // Moffat
    std::uint32_t semeno = 1;
    std::vector<THvezdaSnimku> hvezdy;

    // Stars on a grid `rozestup` apart, away from the edges.
    void Mrizka(int rozestup, double tok)
    {
        std::mt19937 nahoda(semeno + 7);
        std::uniform_real_distribution<double> posun(-0.5, 0.5);
        for (int y = rozestup; y < vyska - rozestup / 2; y += rozestup)
            for (int x = rozestup; x < sirka - rozestup / 2; x += rozestup) hvezdy.push_back({x + posun(nahoda), y + posun(nahoda), tok});
    }

    // The profile's value at offset (dx, dy), normalised to a unit integral.
    double Profil(double dx, double dy) const
    {
        const double sx = fwhm / 2.3548200450309493, sy = sx * pomerOs;
        if (profil == TProfil::Gauss)
            return std::exp(-0.5 * (dx * dx / (sx * sx) + dy * dy / (sy * sy))) / (2 * M_PI * sx * sy);
        const double alfa = fwhm / (2 * std::sqrt(std::pow(2.0, 1 / beta) - 1));
        return (beta - 1) / (M_PI * alfa * alfa) * std::pow(1 + (dx * dx + dy * dy) / (alfa * alfa), -beta);
    }

    // The image as unsigned 16-bit file values, row after row.
    std::vector<std::uint16_t> Vzorky() const
    {
        std::vector<double> obraz(std::size_t(sirka) * vyska, obloha);
        constexpr int kDeleni = 7;
        const double sx = fwhm / 2.3548200450309493, sy = sx * pomerOs;
        // A pixel's mean of the Gaussian over kDeleni² points is the product
        // of its means along each axis.
        const auto osa = [&](double d, double sigma) {
            double s = 0;
            for (int i = 0; i < kDeleni; ++i) {
                const double t = d + (i + 0.5) / kDeleni - 0.5;
                s += std::exp(-0.5 * t * t / (sigma * sigma));
            }
            return s / kDeleni / (std::sqrt(2 * M_PI) * sigma);
        };
        for (const THvezdaSnimku& h : hvezdy) {
            const int r = int(std::ceil(4 * fwhm)) + 2;
            for (int y = std::max(0, int(h.y) - r); y <= std::min(vyska - 1, int(h.y) + r); ++y)
                for (int x = std::max(0, int(h.x) - r); x <= std::min(sirka - 1, int(h.x) + r); ++x) {
                    double s = 0;
                    if (profil == TProfil::Gauss) {
                        s = osa(x - h.x, sx) * osa(y - h.y, sy);
                    } else {
                        for (int j = 0; j < kDeleni; ++j)
                            for (int i = 0; i < kDeleni; ++i)
                                s += Profil(x - h.x + (i + 0.5) / kDeleni - 0.5, y - h.y + (j + 0.5) / kDeleni - 0.5);
                        s /= kDeleni * kDeleni;
                    }
                    obraz[std::size_t(y) * sirka + x] += h.tok * s;
                }
        }
        std::mt19937 nahoda(semeno);
        std::normal_distribution<double> normalni(0, 1);
        std::vector<std::uint16_t> vzorky(obraz.size());
        for (std::size_t i = 0; i < obraz.size(); ++i) {
            const double v = obraz[i] + normalni(nahoda) * std::sqrt(obraz[i] + cteciSum * cteciSum);
            vzorky[i] = static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 65535L));
        }
        return vzorky;
    }
};

} // namespace kveldor::test
