/*
 * Finds the pixels whose smoothed value lies above the background limit and joins them into
 * groups. Rows are split among the workers of RozdelovacPrace. Each slice walks the image in
 * stripes of kPruh columns with a ring of three padded rows and appends runs of kept pixels to its
 * own list. The lists are then merged and sorted by row and column, and pieces split at stripe
 * edges are rejoined. A union-find over touching runs of neighbouring rows gives the groups;
 * groups below the smallest size are dropped, the kept runs are laid out by group, and a per-row
 * index into them is built.
 */
#include "DetekceHvezd.h"

#include "JadraMetrik.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

namespace kveldor {

namespace {

constexpr int kPruh = 1024; // columns read at a time

// Row y of a stripe [sx - 1, sx + delka + 1) with the image's edge pixels
// repeated outside it.
void CtiPruh(const TCteckaMetrik& ctecka, int y, int sx, int delka, float* cil)
{
    const int w = ctecka.Sirka();
    // Only columns that exist are read: od and po clip the stripe and its one-pixel margins to the
    // image, and zacatek shifts the write so cil[0] always stands for column sx - 1. For w = 1500,
    // sx = 1024, delka = 476, columns 1023..1499 go to cil[0..476] and cil[477] repeats cil[476].
    const int od = std::max(0, sx - 1), po = std::min(w, sx + delka + 1);
    float* zacatek = cil + (od - (sx - 1));
    ctecka.Cti(y, od, po - od, zacatek);
    if (sx == 0) cil[0] = cil[1];
    if (sx + delka + 1 > w) cil[delka + 1] = cil[delka];
}

// The kernel over three rows at column i of the stripe (i in 1 .. delka),
// where pixels without a value leave the weights of the others.
float Vyhlad(const float* a, const float* b, const float* c, int i)
{
    // The weights are the outer product of 1 2 1 with itself. Dividing by the weights actually
    // used keeps the result a mean when pixels are missing: with only the centre NaN, 12 of 16
    // remain. If all nine are NaN the result is NaN, which then compares false against the limit,
    // so the pixel is not kept.
    static constexpr float kVahy[3] = {1, 2, 1};
    float s = 0, vahy = 0;
    const float* radky[3] = {a, b, c};
    for (int r = 0; r < 3; ++r)
        for (int k = -1; k <= 1; ++k) {
            const float v = radky[r][i + k];
            if (std::isnan(v)) continue;
            const float vaha = kVahy[r] * kVahy[k + 1];
            s += vaha * v;
            vahy += vaha;
        }
    return vahy > 0 ? s / vahy : std::numeric_limits<float>::quiet_NaN();
}

template <bool MaNaN>
void NajdiBehy(const TCteckaMetrik& ctecka, const TPozadiMetrik& pozadi, float prah, int od, int po,
               std::vector<TBeh>& behy, std::atomic<std::size_t>& celkem, std::size_t limit)
{
    const int w = ctecka.Sirka(), h = ctecka.Vyska();
    std::vector<float> ring(3 * std::size_t(kPruh + 2)), uroven(pozadi.Siti()), sigma(pozadi.Siti()), meze(kPruh);
    std::vector<float> sloupce(kPruh + 2), vyhlazeno(kPruh);
    std::vector<std::uint32_t> nad((kPruh + kBlokPorovnani - 1) / kBlokPorovnani);
    for (int sx = 0; sx < w; sx += kPruh) {
        const int delka = std::min(kPruh, w - sx);
        // The background's column mapping for this stripe is worked out once and reused for every
        // row of it.
        const TPozadiMetrik::TRozvinuti rozvinuti = pozadi.Rozvinuti(sx, delka);
        float* radky[3] = {ring.data(), ring.data() + kPruh + 2, ring.data() + 2 * (kPruh + 2)};
        // Rows od - 1 and od are read before the loop, so each step reads one new row. The row
        // above is clamped to 0 and the row below to h - 1, so edge rows see themselves as their
        // missing neighbour.
        CtiPruh(ctecka, std::max(0, od - 1), sx, delka, radky[0]);
        CtiPruh(ctecka, od, sx, delka, radky[1]);
        for (int y = od; y < po; ++y) {
            if (y + 2 < h) ctecka.Predcti(y + 2, sx, delka);
            CtiPruh(ctecka, std::min(h - 1, y + 1), sx, delka, radky[2]);
            pozadi.Radek(y, uroven.data(), sigma.data());
            // The limit is the background level plus prah sigma on the background grid, expanded
            // by Rozvin to one value per stripe column.
            for (std::size_t i = 0; i < uroven.size(); ++i) uroven[i] += prah * sigma[i];
            pozadi.Rozvin(uroven.data(), rozvinuti, meze.data());
            int zacatek = -1;
            const auto pridej = [&](int x0, int x1) {
                behy.push_back({y, x0, x1});
                ++celkem;
            };
            // Without NaN, the vector kernel smooths the row and counts per block. With NaN, the
            // scalar kernel is used and every block is marked as holding values, so all of them
            // are scanned.
            if constexpr (!MaNaN) {
                VyhladAPorovnej(radky[0], radky[1], radky[2], meze.data(), delka, sloupce.data(), vyhlazeno.data(),
                                nad.data());
            } else {
                for (int i = 1; i <= delka; ++i) vyhlazeno[i - 1] = Vyhlad(radky[0], radky[1], radky[2], i);
                std::fill(nad.begin(), nad.end(), 1);
            }
            // Runs of pixels above the limit, looked for only in the blocks that hold some.
            for (int blok = 0; blok * kBlokPorovnani < delka; ++blok) {
                const int prvni = blok * kBlokPorovnani, konec = std::min(delka, prvni + kBlokPorovnani);
                if (nad[blok] == 0) {
                    // A block with no pixel above the limit ends any run open at its first column,
                    // so a run never spans a skipped block.
                    if (zacatek >= 0) pridej(sx + zacatek, sx + prvni - 1);
                    zacatek = -1;
                    continue;
                }
                for (int i = prvni; i < konec; ++i) {
                    const bool vyse = vyhlazeno[i] > meze[i];
                    if (vyse && zacatek < 0) zacatek = i;
                    if (!vyse && zacatek >= 0) {
                        pridej(sx + zacatek, sx + i - 1);
                        zacatek = -1;
                    }
                }
            }
            // A run that reaches the stripe's right edge is closed there; the next stripe may
            // continue it, and Najdi rejoins the pieces.
            if (zacatek >= 0) pridej(sx + zacatek, sx + delka - 1);
            // The total is shared by all slices. A slice stops after the first row it finishes
            // with the total past the limit.
            if (celkem.load(std::memory_order_relaxed) > limit) return;
            // Rotating the pointers moves each row up one place and reuses the old upper buffer
            // for the next row read.
            std::rotate(radky, radky + 1, radky + 3);
        }
    }
}

// This is find with path halving: each step points a node at its grandparent. Unions link to the
// smaller index, so the root is the group's lowest index.
std::int32_t Koren(std::vector<std::int32_t>& rodic, std::int32_t i)
{
    while (rodic[i] != i) {
        rodic[i] = rodic[rodic[i]];
        i = rodic[i];
    }
    return i;
}

} // namespace

bool TDetekce::Najdi(const TCteckaMetrik& ctecka, const TPozadiMetrik& pozadi, double prah, std::size_t limitBehu,
                     unsigned nejmensiSkupina, RozdelovacPrace& rozdelovac)
{
    behy.clear();
    skupiny.clear();
    const int h = ctecka.Vyska();
    // There is one list per slice, so workers append without locking; at least one list is made
    // even when the splitter reports zero slices.
    std::vector<std::vector<TBeh>> useky(std::max(1u, rozdelovac.PocetUseku()));
    std::atomic<std::size_t> celkem{0};
    rozdelovac.Proved(std::uint64_t(h), [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        if (ctecka.maNaN_)
            NajdiBehy<true>(ctecka, pozadi, float(prah), int(od), int(po), useky[usek], celkem, limitBehu);
        else
            NajdiBehy<false>(ctecka, pozadi, float(prah), int(od), int(po), useky[usek], celkem, limitBehu);
    });
    // On failure, behy and skupiny stay empty from the clearing above.
    if (celkem.load() > limitBehu) return false;

    // Runs in row and column order; pieces of one run cut by the stripes joined.
    std::vector<TBeh> vsechny;
    vsechny.reserve(celkem.load());
    for (auto& u : useky) {
        vsechny.insert(vsechny.end(), u.begin(), u.end());
        // Swapping with an empty vector frees each slice's memory as soon as it has been copied.
        std::vector<TBeh>().swap(u);
    }
    std::sort(vsechny.begin(), vsechny.end(),
              [](const TBeh& a, const TBeh& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    std::size_t n = 0;
    // Two runs in one row that meet end to start can only be pieces of one run cut at a stripe
    // edge: 1020..1023 and 1024..1030 become 1020..1030. The list is compacted in place to n runs.
    for (const TBeh& b : vsechny) {
        if (n && vsechny[n - 1].y == b.y && vsechny[n - 1].x1 + 1 == b.x0)
            vsechny[n - 1].x1 = b.x1;
        else
            vsechny[n++] = b;
    }
    vsechny.resize(n);

    // Runs of neighbouring rows that touch (diagonally too) share a group.
    std::vector<std::int32_t> rodic(n);
    std::iota(rodic.begin(), rodic.end(), 0);
    std::size_t predchoziOd = 0, predchoziPo = 0; // runs of the row above
    for (std::size_t i = 0; i < n;) {
        std::size_t konec = i;
        while (konec < n && vsechny[konec].y == vsechny[i].y) ++konec;
        // Rows without runs never appear in the list, so the previous row's runs are neighbours
        // only when that row is exactly y - 1.
        const bool sousedni = predchoziPo > predchoziOd && vsechny[predchoziOd].y + 1 == vsechny[i].y;
        if (sousedni) {
            std::size_t p = predchoziOd;
            for (std::size_t k = i; k < konec; ++k) {
                while (p < predchoziPo && vsechny[p].x1 + 1 < vsechny[k].x0) ++p;
                for (std::size_t q = p; q < predchoziPo && vsechny[q].x0 <= vsechny[k].x1 + 1; ++q) {
                    const std::int32_t a = Koren(rodic, std::int32_t(k)), b = Koren(rodic, std::int32_t(q));
                    // Linking the larger root to the smaller makes each group's root its first run
                    // in row and column order.
                    if (a != b) rodic[std::max(a, b)] = std::min(a, b);
                }
            }
        }
        predchoziOd = i;
        predchoziPo = konec;
        i = konec;
    }

    // Groups in the order of their first run; runs ordered by group.
    std::vector<std::int32_t> skupinaKorene(n, -1), skupinaVsech(n);
    std::vector<TSkupina> vse;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t k = Koren(rodic, std::int32_t(i));
        // The root is the first run, so each group is created at its root, and its y0 is its
        // smallest row and never needs updating.
        if (skupinaKorene[k] < 0) {
            skupinaKorene[k] = std::int32_t(vse.size());
            vse.push_back({vsechny[i].x0, vsechny[i].y, vsechny[i].x1, vsechny[i].y});
        }
        TSkupina& s = vse[skupinaKorene[k]];
        const TBeh& b = vsechny[i];
        s.x0 = std::min(s.x0, b.x0);
        s.x1 = std::max(s.x1, b.x1);
        s.y1 = std::max(s.y1, b.y);
        s.pixelu += std::uint64_t(b.x1 - b.x0 + 1);
        ++s.behu;
        skupinaVsech[i] = skupinaKorene[k];
    }
    std::vector<std::int32_t> nova(vse.size(), -1);
    std::uint32_t behuCelkem = 0;
    for (std::size_t g = 0; g < vse.size(); ++g) {
        // Groups with fewer pixels than nejmensiSkupina are dropped; 0 keeps them all. prvniBeh
        // gives each kept group a contiguous range of behy, and behu is reset so it can serve as
        // the fill cursor below.
        if (vse[g].pixelu < nejmensiSkupina) continue;
        nova[g] = std::int32_t(skupiny.size());
        vse[g].prvniBeh = behuCelkem;
        behuCelkem += vse[g].behu;
        vse[g].behu = 0;
        skupiny.push_back(vse[g]);
    }
    behy.resize(behuCelkem);
    skupinaBehu.resize(behuCelkem);
    behyRadku.clear();
    behyRadku.reserve(behuCelkem);
    zacatkyRadku.assign(std::size_t(h) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t g = nova[skupinaVsech[i]];
        if (g < 0) continue;
        TSkupina& s = skupiny[g];
        const std::uint32_t kam = s.prvniBeh + s.behu++;
        behy[kam] = vsechny[i];
        skupinaBehu[kam] = std::uint32_t(g);
        // Runs come in row and column order here.
        behyRadku.push_back(kam);
        // zacatkyRadku counts the runs of row y at index y + 1, and the prefix sum makes
        // zacatkyRadku[y] .. zacatkyRadku[y + 1] the range of row y in behyRadku. For example,
        // counts 2, 0, 3 for rows 0..2 become 0, 2, 2, 5.
        ++zacatkyRadku[std::size_t(vsechny[i].y) + 1];
    }
    for (int y = 0; y < h; ++y) zacatkyRadku[std::size_t(y) + 1] += zacatkyRadku[std::size_t(y)];
    return true;
}

} // namespace kveldor
