/*
 * Sets a TCteckaMetrik up for one image and holds the row kernels it calls. Priprav picks the
 * sample type from the pixel-format code and one of three layouts: colour planes averaged, 2 x 2
 * colour-filter sums, or grey. It stores pointers to the matching CtiRadek and CtiBlokRadku
 * instances and scales the map a_, b_ by a power of two. The kernels read through data_ and
 * sirkaVzorku_, apply that map, and flag samples equal to nanVzorek_ or at or above saturace_. Cti
 * and CtiBlok need a Priprav that returned true, since the kernel pointers start null.
 */
#include "CteckaMetrik.h"

#include "JadraMetrik.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kveldor {

namespace {

// For a superpixel the value is a times the four samples' sum plus 4b, the map applied to each
// sample and added: samples 10, 12, 11, 13 with a = 1, b = 0 give 46.
template <typename S, unsigned C, bool Bayer>
void CtiRadek(const TCteckaMetrik& c, int y, int x, int n, float* hodnoty, std::uint8_t* priznaky)
{
    const S* data = reinterpret_cast<const S*>(c.data_);
    const double a = c.a_, b = c.b_, nan = c.nanVzorek_, saturace = c.saturace_;
    const bool maNaN = c.maNaN_;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    if constexpr (Bayer) {
        // sirkaVzorku_ is the width of the full sample grid, so superpixel x starts at sample
        // column 2x of sample row 2y.
        const S* r0 = data + std::uint64_t(2 * y) * c.sirkaVzorku_ + 2 * std::uint64_t(x);
        const S* r1 = r0 + c.sirkaVzorku_;
        for (int i = 0; i < n; ++i) {
            const double s[4] = {double(r0[2 * i]), double(r0[2 * i + 1]), double(r1[2 * i]), double(r1[2 * i + 1])};
            bool bezHodnoty = false, saturovany = false;
            for (double v : s) {
                // One matching sample makes the whole pixel NaN; the test runs only when the image
                // held non-finite values.
                bezHodnoty |= maNaN && v == nan;
                saturovany |= v >= saturace;
            }
            hodnoty[i] = bezHodnoty ? kNaN : static_cast<float>(a * (s[0] + s[1] + s[2] + s[3]) + 4 * b);
            if (priznaky) priznaky[i] = (bezHodnoty ? kPixelNaN : 0) | (saturovany ? kPixelSaturovany : 0);
        }
    } else {
        const S* r = data + (std::uint64_t(y) * c.sirkaVzorku_ + std::uint64_t(x)) * C;
        if (C == 1 && !priznaky && !maNaN) {
            // The common case, in a loop the compiler vectorises; in single
            // precision where that is exact (8- and 16-bit samples, whole offsets).
            if constexpr (std::is_same_v<S, std::uint8_t> || std::is_same_v<S, std::uint16_t>) {
                // Preved takes the map in single precision, so it is used only when presneVeFloat_
                // says that loses nothing.
                if (c.presneVeFloat_) {
                    Preved(r, n, static_cast<float>(a), static_cast<float>(b), hodnoty);
                    return;
                }
            }
            for (int i = 0; i < n; ++i) hodnoty[i] = static_cast<float>(a * double(r[i]) + b);
            return;
        }
        for (int i = 0; i < n; ++i) {
            double soucet = 0;
            bool bezHodnoty = false, saturovany = false;
            for (unsigned k = 0; k < C; ++k) {
                const double v = double(r[i * C + k]);
                soucet += v;
                bezHodnoty |= maNaN && v == nan;
                saturovany |= v >= saturace;
            }
            // An RGB pixel of 30, 60, 90 with a = 2, b = 1 sums to 180, averages 60 and reads 121.
            hodnoty[i] = bezHodnoty ? kNaN : static_cast<float>(a * (soucet / C) + b);
            if (priznaky) priznaky[i] = (bezHodnoty ? kPixelNaN : 0) | (saturovany ? kPixelSaturovany : 0);
        }
    }
}

template <typename S, unsigned C, bool Bayer>
void CtiBlokRadku(const TCteckaMetrik& c, int y, int x, int n, int radku, float* hodnoty)
{
    // The block path needs one 8- or 16-bit channel, an exact float map and no NaN; otherwise rows
    // are read one by one without flags.
    if constexpr (C == 1 && !Bayer && (std::is_same_v<S, std::uint8_t> || std::is_same_v<S, std::uint16_t>)) {
        if (c.presneVeFloat_ && !c.maNaN_) {
            const S* r = reinterpret_cast<const S*>(c.data_) + std::uint64_t(y) * c.sirkaVzorku_ + std::uint64_t(x);
            PrevedBlok(r, c.sirkaVzorku_, n, radku, static_cast<float>(c.a_), static_cast<float>(c.b_), hodnoty);
            return;
        }
    }
    for (int i = 0; i < radku; ++i) CtiRadek<S, C, Bayer>(c, y + i, x, n, hodnoty + std::size_t(i) * n, nullptr);
}

// Floating-point types get infinity, so only an explicit saturation level can mark their pixels.
template <typename S> double MaximumTypu()
{
    if constexpr (std::is_floating_point_v<S>)
        return std::numeric_limits<double>::infinity();
    else
        return static_cast<double>(std::numeric_limits<S>::max());
}

// The lowest and highest sample: the type's range for integers, the finite
// samples themselves for floating point (of any range a reader hands over).
template <typename S> std::pair<double, double> RozsahVzorku(const std::uint8_t* data, std::uint64_t vzorku)
{
    // With no finite sample at all the range stays {0, 0}.
    if constexpr (std::is_floating_point_v<S>) {
        const S* d = reinterpret_cast<const S*>(data);
        double nejnizsi = 0, nejvyssi = 0;
        bool prvni = true;
        for (std::uint64_t i = 0; i < vzorku; ++i)
            if (std::isfinite(d[i])) {
                nejnizsi = prvni ? double(d[i]) : std::min(nejnizsi, double(d[i]));
                nejvyssi = prvni ? double(d[i]) : std::max(nejvyssi, double(d[i]));
                prvni = false;
            }
        return {nejnizsi, nejvyssi};
    } else {
        return {double(std::numeric_limits<S>::lowest()), double(std::numeric_limits<S>::max())};
    }
}

// The power of two that brings the largest magnitude of the values a * s + b
// for s in the range near 2^40, or 0 when that magnitude is already within
// [2^-60, 2^100] (or 0).
int ExponentHodnot(std::pair<double, double> rozsah, double a, double b)
{
    // The map is linear in s, so its largest magnitude over the range lies at one of the two ends.
    const auto velikost = [&](int e) {
        const double ae = std::ldexp(a, e), be = std::ldexp(b, e);
        return std::max(std::abs(ae * rozsah.first + be), std::abs(ae * rozsah.second + be));
    };
    double v = velikost(0);
    int posun = 0;
    // The magnitude overflowed double, so it is measured again at 2^-600 and posun takes that back
    // out at the end.
    if (std::isinf(v)) v = velikost(posun = -600); // beyond double: measured smaller
    if (!(v > 0) || !std::isfinite(v)) return 0;
    if (posun == 0 && v <= 0x1p100 && v >= 0x1p-60) return 0;
    // A largest magnitude of 2^120 has ilogb 120, giving 40 - 120 = -80, so values are read times
    // 2^-80.
    return 40 - (std::ilogb(v) - posun);
}

// Priprav calls this only after checking NaN and infinity counts; vzorku is at least 1 there,
// since zero pixels return false first.
template <typename S> double NejnizsiVzorek(const std::uint8_t* data, std::uint64_t vzorku)
{
    const S* d = reinterpret_cast<const S*>(data);
    S nejnizsi = d[0];
    for (std::uint64_t i = 1; i < vzorku; ++i) nejnizsi = std::min(nejnizsi, d[i]);
    return static_cast<double>(nejnizsi);
}

} // namespace

bool TCteckaMetrik::Priprav(const TObrazMetrik& obraz)
{
    const std::uint32_t kod = obraz.Kod;
    const std::uint64_t pixelu = std::uint64_t(obraz.Sirka) * obraz.Vyska;
    // Codes counted by PocitaVzorky give PocetPrvku in samples, three per pixel, so it is divided
    // into pixels covered.
    const std::uint64_t kryto = PocitaVzorky(kod) ? obraz.PocetPrvku / 3 : obraz.PocetPrvku;
    if (!obraz.Data || pixelu == 0 || kryto < pixelu) return false;
    const bool barevny = JeBarevnyKod(kod) || PocitaVzorky(kod);
    // A colour-filter layout needs a single plane and at least 2 x 2 pixels.
    const bool bayer = obraz.Bayer && !barevny && obraz.Sirka >= 2 && obraz.Vyska >= 2;

    double maximum = 0;
    std::uint64_t bajtuVzorku = 0;
    std::pair<double, double> rozsah;
    std::uint64_t vzorku = pixelu * (barevny ? 3 : 1);
    // The argument only carries the sample type S into the generic lambda.
    auto vyber = [&]<typename S>(S) {
        maximum = MaximumTypu<S>();
        bajtuVzorku = sizeof(S);
        rozsah = RozsahVzorku<S>(obraz.Data, vzorku);
        if (obraz.Hodnoty.NekonecnychCelkem() != 0) nanVzorek_ = NejnizsiVzorek<S>(obraz.Data, vzorku);
        if (barevny) {
            cti_ = &CtiRadek<S, 3, false>;
            ctiBlok_ = &CtiBlokRadku<S, 3, false>;
        } else if (bayer) {
            cti_ = &CtiRadek<S, 1, true>;
            ctiBlok_ = &CtiBlokRadku<S, 1, true>;
        } else {
            cti_ = &CtiRadek<S, 1, false>;
            ctiBlok_ = &CtiBlokRadku<S, 1, false>;
        }
    };
    switch (kod) {
    case kU8Sedy:
    case kS8Sedy:
    case kU8Barva:
    case kRawNahled: vyber(std::uint8_t{}); break;
    case kU16Sedy:
    case kS16Sedy:
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: vyber(std::uint16_t{}); break;
    case kU32Sedy:
    case kU32Barva: vyber(std::uint32_t{}); break;
    case kS32Sedy: vyber(std::int32_t{}); break;
    case kS64Sedy: vyber(std::int64_t{}); break;
    case kF32Sedy:
    case kF32Barva: vyber(float{}); break;
    case kF64Sedy: vyber(double{}); break;
    default: return false; // 13, 15 and 18 hold nothing to measure
    }
    // A 64-bit integer is rescaled to floats' range: it saturates only by its keyword.
    if (kod == kS64Sedy) maximum = std::numeric_limits<double>::infinity();

    data_ = obraz.Data;
    sirkaVzorku_ = obraz.Sirka;
    bajtuRadkuVzorku_ = std::uint64_t(obraz.Sirka) * bajtuVzorku * (barevny ? 3 : 1);
    // A superpixel spans two samples in each of its two rows; Predcti walks both rows.
    bajtuPixelu_ = bajtuVzorku * (barevny ? 3 : bayer ? 2 : 1);
    exponentHodnot_ = ExponentHodnot(rozsah, obraz.Hodnoty.A, obraz.Hodnoty.B);
    a_ = std::ldexp(obraz.Hodnoty.A, exponentHodnot_);
    b_ = std::ldexp(obraz.Hodnoty.B, exponentHodnot_);
    maNaN_ = obraz.Hodnoty.NekonecnychCelkem() != 0;
    // A sample below 2^16 times 1 plus a whole offset below 2^23 is exact in single precision.
    presneVeFloat_ = a_ == 1 && b_ == std::round(b_) && std::abs(b_) < 8388608;
    // The file's saturation level is taken back into the held samples the kernels compare: 65000
    // with B = 32768 and A = 1 gives 32232.
    saturace_ = obraz.Saturace && obraz.Hodnoty.A > 0 ? (*obraz.Saturace - obraz.Hodnoty.B) / obraz.Hodnoty.A : maximum;
    obraz_ = barevny ? TMerenyObraz::PrumerRovin : bayer ? TMerenyObraz::Superpixely : TMerenyObraz::Sedy;
    // Halving drops an odd last row or column: 5 x 3 samples give 2 x 1 superpixels.
    sirka_ = static_cast<int>(bayer ? obraz.Sirka / 2 : obraz.Sirka);
    vyska_ = static_cast<int>(bayer ? obraz.Vyska / 2 : obraz.Vyska);
    return true;
}

} // namespace kveldor
