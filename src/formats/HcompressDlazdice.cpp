/*
 * Decodes one H-compressed tile back into 32-bit pixels. Rozbal checks the header, then
 * DekodujCtverec reads the bit planes of the four quadrants of one coefficient array from a single
 * CteniBitu stream, using Rozvin to grow each plane's quadtree and VlozBity to OR the plane into
 * place; one sign bit per nonzero coefficient follows. The coefficients are then scaled and handed
 * to InverzniH, which at each level interleaves the halves with Rozprost, optionally smooths them
 * with Vyhlad and rebuilds each 2 x 2 block. Scratch vectors come from the caller's
 * PametHcompress, so tile after tile reuses their memory.
 */
#include "HcompressDlazdice.h"

#include <algorithm>
#include <type_traits>

namespace kveldor {

namespace {

// Bits most significant first; past the end of the stream it gives zero
// bits and remembers that it did.
class CteniBitu {
public:
    CteniBitu(const std::uint8_t* od, const std::uint8_t* konec) : p_(od), konec_(konec) {}

    // Refills at most one byte per call, so n may be at most 8; the callers here ask for 1, 3 or 4
    // bits. Older bits shift out of the 32-bit buffer, and the mask keeps only the n wanted.
    int Bity(int n)
    {
        if (zbyva_ < n) {
            zasoba_ = (zasoba_ << 8) | Bajt();
            zbyva_ += 8;
        }
        zbyva_ -= n;
        return static_cast<int>((zasoba_ >> zbyva_) & ((1u << n) - 1));
    }
    int Bit() { return Bity(1); }
    // The bits left in the current byte are dropped.
    void Zarovnej() { zbyva_ = 0; }
    bool Pretekl() const { return pretekl_; }

    // The fixed Huffman code of the quadtree's 4-bit values.
    int Huffman()
    {
        // Codes are 3 to 6 bits long and read one more bit at a time: a 3-bit prefix below 4 gives
        // 1, 2, 4 or 8; otherwise the growing prefix is matched at 4, then 5 bits, and at 6 bits
        // 62 gives 0 and anything else 14. Example: bits 1, 0, 0, 1 make c = 4, then c = 9, which
        // returns 5.
        int c = Bity(3);
        if (c < 4) return 1 << c;
        c = Bit() | (c << 1);
        switch (c) {
        case 8: return 3;
        case 9: return 5;
        case 10: return 10;
        case 11: return 12;
        case 12: return 15;
        default: break;
        }
        c = Bit() | (c << 1);
        switch (c) {
        case 26: return 6;
        case 27: return 7;
        case 28: return 9;
        case 29: return 11;
        case 30: return 13;
        default: break;
        }
        c = Bit() | (c << 1);
        return c == 62 ? 0 : 14;
    }

private:
    std::uint32_t Bajt()
    {
        // Past the end it feeds zeros and sets pretekl_, so decoding runs on and callers check
        // Pretekl afterwards instead of at every read.
        if (p_ < konec_) return *p_++;
        pretekl_ = true;
        return 0;
    }

    const std::uint8_t* p_;
    const std::uint8_t* konec_;
    std::uint32_t zasoba_ = 0;
    int zbyva_ = 0;
    bool pretekl_ = false;
};

// Smallest k with 2^k >= n (0 for n <= 1).
int Log2Nahoru(std::size_t n)
{
    // Example: n = 5 gives 3, since 2^2 = 4 is too small and 2^3 = 8 is enough.
    int k = 0;
    while ((std::size_t(1) << k) < n) ++k;
    return k;
}

// Puts the bits of the 4-bit values `kody` ((nx+1)/2 x (ny+1)/2, row after
// row) as 2 x 2 blocks into bit `bit` of the nx x ny quadrant at `a`, whose
// rows are `n` apart: bit 3 to (i, j), 2 to (i, j+1), 1 to (i+1, j), 0 to
// (i+1, j+1).
template <typename T>
void VlozBity(const std::uint8_t* kody, std::size_t nx, std::size_t ny, T* a, std::size_t n, int bit)
{
    using U = std::make_unsigned_t<T>;
    // Shifted unsigned, so plane 31 of int32 or 63 of int64 reaches the sign bit without signed
    // overflow.
    const T rovina = static_cast<T>(U(1) << bit);
    std::size_t k = 0;
    for (std::size_t i = 0; i < nx; i += 2)
        for (std::size_t j = 0; j < ny; j += 2, ++k) {
            const unsigned v = kody[k];
            T* r = a + i * n + j;
            if (v & 8) r[0] |= rovina;
            // On an odd last column or row the bits that would fall outside the quadrant are
            // dropped.
            if ((v & 4) && j + 1 < ny) r[1] |= rovina;
            if ((v & 2) && i + 1 < nx) r[n] |= rovina;
            if ((v & 1) && i + 1 < nx && j + 1 < ny) r[n + 1] |= rovina;
        }
}

// One step of the quadtree: the 4-bit values of a ((nx+1)/2 x (ny+1)/2)
// become one bit each in an nx x ny array in the same place, and every set
// bit is replaced by the next code of the stream.
void Rozvin(CteniBitu& bity, std::uint8_t* a, std::size_t nx, std::size_t ny)
{
    // Example: nx = 3, ny = 2 gives nx2 = 2, ny2 = 1; the values at 0 and 1 move to 0 and 4, the
    // even-even corners of the 3 x 2 array, and set bits are then replaced from the last cell
    // down, which fixes the order codes are read in.
    const std::size_t nx2 = (nx + 1) / 2, ny2 = (ny + 1) / 2;
    // Backwards, as source and target share the array.
    for (std::size_t i = nx2; i-- > 0;)
        for (std::size_t j = ny2; j-- > 0;) a[2 * i * ny + 2 * j] = a[i * ny2 + j];
    for (std::size_t i = 0; i < nx; i += 2)
        for (std::size_t j = 0; j < ny; j += 2) {
            std::uint8_t* r = a + i * ny + j;
            const unsigned v = r[0];
            r[0] = (v >> 3) & 1;
            if (j + 1 < ny) r[1] = (v >> 2) & 1;
            if (i + 1 < nx) r[ny] = (v >> 1) & 1;
            if (i + 1 < nx && j + 1 < ny) r[ny + 1] = v & 1;
        }
    for (std::size_t i = nx * ny; i-- > 0;)
        if (a[i]) a[i] = static_cast<std::uint8_t>(bity.Huffman());
}

// Reads `rovin` bit planes of one nqx x nqy quadrant, most significant first, and ORs each into
// `a`, whose rows are n apart. Each plane starts with a 4-bit mode: 0 means the block values
// follow as plain 4-bit numbers, 15 means a quadtree, and any other value fails, as does a plane
// that ran past the stream's end.
template <typename T>
bool DekodujCtverec(CteniBitu& bity, T* a, std::size_t n, std::size_t nqx, std::size_t nqy, int rovin,
                    std::vector<std::uint8_t>& kody)
{
    const int log2n = Log2Nahoru(std::max(nqx, nqy));
    const std::size_t nqx2 = (nqx + 1) / 2, nqy2 = (nqy + 1) / 2;
    kody.assign(std::max<std::size_t>(1, nqx2 * nqy2), 0);
    for (int bit = rovin - 1; bit >= 0; --bit) {
        const int zpusob = bity.Bity(4);
        if (zpusob == 0) {
            for (std::size_t i = 0; i < nqx2 * nqy2; ++i) kody[i] = static_cast<std::uint8_t>(bity.Bity(4));
        } else if (zpusob == 0xf) {
            kody[0] = static_cast<std::uint8_t>(bity.Huffman());
            // The quadtree starts from one code and doubles log2n - 1 times, trimming a side when
            // what is left of it fits in half. Example: nqx = 5, nqy = 3 gives log2n = 3; the
            // first step makes 2 x 1, the second 3 x 2, which is (5+1)/2 x (3+1)/2.
            std::size_t nx = 1, ny = 1, zbyvaX = nqx, zbyvaY = nqy, c = std::size_t(1) << log2n;
            for (int k = 1; k < log2n; ++k) {
                c >>= 1;
                nx <<= 1;
                ny <<= 1;
                if (zbyvaX <= c) --nx;
                else zbyvaX -= c;
                if (zbyvaY <= c) --ny;
                else zbyvaY -= c;
                Rozvin(bity, kody.data(), nx, ny);
            }
        } else {
            return false;
        }
        if (bity.Pretekl()) return false;
        VlozBity(kody.data(), nqx, nqy, a, n, bit);
    }
    return true;
}

// a[2i] = a[i] and a[2i+1] = a[half + i] along `n` elements `krok` apart.
template <typename T> void Rozprost(T* a, std::size_t n, std::size_t krok, T* pomocne)
{
    // The upper half is saved to pomocne, the lower half then moves to the even places from the
    // top down so nothing is overwritten before it moves, and the saved half fills the odd places.
    // Example n = 5: pul = 3, a0 a1 a2 a3 a4 becomes a0 a3 a1 a4 a2.
    const std::size_t pul = (n + 1) / 2;
    for (std::size_t i = pul; i < n; ++i) pomocne[i - pul] = a[i * krok];
    for (std::size_t i = pul; i-- > 0;) a[2 * i * krok] = a[i * krok];
    for (std::size_t i = 1, t = 0; i < n; i += 2, ++t) a[i * krok] = pomocne[t];
}

// Smoothing of the coefficients of one level (nxtop x nytop of the array
// whose rows are ny long): the x, y and curvature differences moved towards
// what the neighbouring zones' means suggest, within the monotonicity of
// those means and by at most half the scale the coder divided by.
template <typename T> void Vyhlad(T* a, std::size_t nxtop, std::size_t nytop, std::size_t ny, std::int32_t meritko)
{
    using U = std::make_unsigned_t<T>;
    auto plus = [](T x, T y) { return static_cast<T>(static_cast<U>(x) + static_cast<U>(y)); };
    auto minus = [](T x, T y) { return static_cast<T>(static_cast<U>(x) - static_cast<U>(y)); };
    auto shl = [](T x, int n) { return static_cast<T>(static_cast<U>(x) << n); };
    const T smax = static_cast<T>(meritko >> 1);
    if (smax <= 0) return;
    // The change of one coefficient c towards diff / 2^n, rounded towards
    // zero and limited to +-smax.
    auto posun = [&](T& c, T diff, T dmin, T dmax, int n) {
        if (!(dmin < dmax)) return;
        diff = std::max(std::min(diff, dmax), dmin);
        T zmena = minus(diff, shl(c, n));
        // Negative changes get 2^n - 1 added before the arithmetic shift so both signs round
        // towards zero: with n = 3 a change of -9 becomes -1, not -2.
        zmena = zmena >= 0 ? zmena >> n : plus(zmena, static_cast<T>((T(1) << n) - 1)) >> n;
        c = plus(c, std::max(std::min(zmena, smax), static_cast<T>(-smax)));
    };
    const std::size_t ny2 = ny * 2;
    // Only interior rows move: the first and last pairs keep their x differences. The range is 4
    // times the smaller neighbour step when both steps share a sign: steps of 3 and 5 allow 0 to
    // 12, while 3 and -2 give an empty range and no change.
    for (std::size_t i = 2; i + 2 < nxtop; i += 2)
        for (std::size_t j = 0; j < nytop; j += 2) {
            T* r = a + ny * i + j;
            const T hm = *(r - ny2), h0 = r[0], hp = r[ny2];
            const T dolu = minus(hp, h0), nahoru = minus(h0, hm);
            posun(r[ny], minus(hp, hm), shl(std::min(std::max(dolu, nahoru), T(0)), 2),
                  shl(std::max(std::min(dolu, nahoru), T(0)), 2), 3);
        }
    for (std::size_t i = 0; i < nxtop; i += 2)
        for (std::size_t j = 2; j + 2 < nytop; j += 2) {
            T* r = a + ny * i + j;
            const T hm = *(r - 2), h0 = r[0], hp = r[2];
            const T dolu = minus(hp, h0), nahoru = minus(h0, hm);
            posun(r[1], minus(hp, hm), shl(std::min(std::max(dolu, nahoru), T(0)), 2),
                  shl(std::max(std::min(dolu, nahoru), T(0)), 2), 3);
        }
    // The curvature term reads r[ny] and r[1] as the first two loops left them, so the order of
    // the loops matters.
    for (std::size_t i = 2; i + 2 < nxtop; i += 2)
        for (std::size_t j = 2; j + 2 < nytop; j += 2) {
            T* r = a + ny * i + j;
            const T hmm = *(r - ny2 - 2), hpm = r[ny2 - 2], hmp = *(r - ny2 + 2), hpp = r[ny2 + 2], h0 = r[0];
            const T hx2 = shl(r[ny], 1), hy2 = shl(r[1], 1);
            const T a1 = minus(hpp, h0), a2 = minus(h0, hpm), a3 = minus(h0, hmp), a4 = minus(hmm, h0);
            const T m1 = std::min(minus(minus(std::max(a1, T(0)), hx2), hy2), minus(plus(std::max(a2, T(0)), hx2), hy2));
            const T m2 = std::min(plus(minus(std::max(a3, T(0)), hx2), hy2), plus(plus(std::max(a4, T(0)), hx2), hy2));
            const T n1 = std::max(minus(minus(std::min(a1, T(0)), hx2), hy2), minus(plus(std::min(a2, T(0)), hx2), hy2));
            const T n2 = std::max(plus(minus(std::min(a3, T(0)), hx2), hy2), plus(plus(std::min(a4, T(0)), hx2), hy2));
            posun(r[ny + 1], minus(plus(hpp, hmm), plus(hmp, hpm)), shl(std::max(n1, n2), 4), shl(std::min(m1, m2), 4), 6);
        }
}

// The inverse H-transform of the nx x ny array (rows ny long), in the
// integer width T with its wrap-around; smoothed at every level when
// `meritko` (the coder's scale) is given.
template <typename T>
void InverzniH(T* a, std::size_t nx, std::size_t ny, std::int32_t vyhlazeni, std::vector<T>& pomocne)
{
    using U = std::make_unsigned_t<T>;
    auto plus = [](T x, T y) { return static_cast<T>(static_cast<U>(x) + static_cast<U>(y)); };
    auto minus = [](T x, T y) { return static_cast<T>(static_cast<U>(x) - static_cast<U>(y)); };
    const std::size_t nmax = std::max(nx, ny);
    const int log2n = Log2Nahoru(nmax);
    if (log2n == 0) {
        // The coder's masks for a single pixel come out as zero: so does
        // the pixel, in every reader of these files.
        a[0] = 0;
        return;
    }
    pomocne.resize((nmax + 1) / 2);
    int posun = 1;
    // Each level's coefficients carry only the precision the coder kept: the sum is a multiple of
    // bit2, the x and y differences of bit1 and the curvature of bit0, and every level halves
    // them. Example: a 4 x 4 tile has log2n = 2, so bit0 = 2, bit1 = 4, bit2 = 8.
    T bit0 = static_cast<T>(U(1) << (log2n - 1));
    T bit1 = static_cast<T>(static_cast<U>(bit0) << 1);
    T bit2 = static_cast<T>(static_cast<U>(bit0) << 2);
    T maska0 = static_cast<T>(U(0) - static_cast<U>(bit0));
    T maska1 = static_cast<T>(static_cast<U>(maska0) << 1);
    const T maska2 = static_cast<T>(static_cast<U>(maska0) << 2);
    T prnd0 = bit0 >> 1, prnd1 = bit1 >> 1;
    const T prnd2 = bit2 >> 1;
    T nrnd0 = prnd0 - 1, nrnd1 = prnd1 - 1;
    const T nrnd2 = prnd2 - 1;
    // Rounds to the nearest multiple, halves away from zero: with bit 8 (p = 4, m = 3), 13 and 12
    // become 16, -13 and -12 become -16, and 11 becomes 8.
    auto zaokrouhli = [&](T h, T p, T m, T maska) { return static_cast<T>(plus(h, h >= 0 ? p : m) & maska); };
    a[0] = zaokrouhli(a[0], prnd2, nrnd2, maska2);
    // Level sizes grow as in DekodujCtverec: a 4 x 4 tile goes from 1 x 1 to 2 x 2 to 4 x 4.
    std::size_t nxtop = 1, nytop = 1, nxf = nx, nyf = ny, c = std::size_t(1) << log2n;
    for (int k = log2n - 1; k >= 0; --k) {
        c >>= 1;
        nxtop <<= 1;
        nytop <<= 1;
        if (nxf <= c) --nxtop;
        else nxf -= c;
        if (nyf <= c) --nytop;
        else nyf -= c;
        // At the last level the negative rounding offset of the curvature is 0 and the block sums
        // are divided by 4 instead of 2.
        if (k == 0) {
            nrnd0 = 0;
            posun = 2;
        }
        // Rows first, then columns, so each 2 x 2 block holds h0, hy, hx and hc before it is
        // combined; Vyhlad sees them in this interleaved form.
        for (std::size_t i = 0; i < nxtop; ++i) Rozprost(a + ny * i, nytop, 1, pomocne.data());
        for (std::size_t j = 0; j < nytop; ++j) Rozprost(a + j, nxtop, ny, pomocne.data());
        if (vyhlazeni != 0) Vyhlad(a, nxtop, nytop, ny, vyhlazeni);
        const std::size_t lichaX = nxtop % 2, lichaY = nytop % 2;
        std::size_t i = 0;
        for (; i < nxtop - lichaX; i += 2) {
            T* r0 = a + ny * i;
            T* r1 = r0 + ny;
            std::size_t j = 0;
            for (; j < nytop - lichaY; j += 2) {
                T h0 = r0[j], hx = r1[j], hy = r0[j + 1], hc = r1[j + 1];
                hx = zaokrouhli(hx, prnd1, nrnd1, maska1);
                hy = zaokrouhli(hy, prnd1, nrnd1, maska1);
                hc = zaokrouhli(hc, prnd0, nrnd0, maska0);
                // The low bits of hc carry bits of the others: nizky0 moves hx and hy towards
                // zero, and the parity of hc, hx and hy at bit1 adjusts h0 before the four sums
                // and differences rebuild the block.
                const T nizky0 = hc & bit0;
                hx = hx >= 0 ? minus(hx, nizky0) : plus(hx, nizky0);
                hy = hy >= 0 ? minus(hy, nizky0) : plus(hy, nizky0);
                const T nizky1 = (hc ^ hx ^ hy) & bit1;
                h0 = h0 >= 0 ? minus(plus(h0, nizky0), nizky1)
                             : plus(h0, nizky0 == 0 ? nizky1 : minus(nizky0, nizky1));
                r1[j + 1] = plus(plus(h0, hx), plus(hy, hc)) >> posun;
                r1[j] = minus(plus(h0, hx), plus(hy, hc)) >> posun;
                r0[j + 1] = minus(plus(h0, hy), plus(hx, hc)) >> posun;
                r0[j] = plus(minus(minus(h0, hx), hy), hc) >> posun;
            }
            if (lichaY) {
                T h0 = r0[j], hx = r1[j];
                hx = zaokrouhli(hx, prnd1, nrnd1, maska1);
                const T nizky1 = hx & bit1;
                h0 = h0 >= 0 ? minus(h0, nizky1) : plus(h0, nizky1);
                r1[j] = plus(h0, hx) >> posun;
                r0[j] = minus(h0, hx) >> posun;
            }
        }
        if (lichaX) {
            T* r0 = a + ny * i;
            std::size_t j = 0;
            for (; j < nytop - lichaY; j += 2) {
                T h0 = r0[j], hy = r0[j + 1];
                hy = zaokrouhli(hy, prnd1, nrnd1, maska1);
                const T nizky1 = hy & bit1;
                h0 = h0 >= 0 ? minus(h0, nizky1) : plus(h0, nizky1);
                r0[j + 1] = plus(h0, hy) >> posun;
                r0[j] = minus(h0, hy) >> posun;
            }
            if (lichaY) r0[j] = r0[j] >> posun;
        }
        // maska0 is shifted arithmetically, so it keeps its high bits set.
        bit2 = bit1;
        bit1 = bit0;
        bit0 = bit0 >> 1;
        maska1 = maska0;
        maska0 = maska0 >> 1;
        prnd1 = prnd0;
        prnd0 = prnd0 >> 1;
        nrnd1 = nrnd0;
        nrnd0 = prnd0 - 1;
    }
}

// Big-endian: bytes 00 00 01 02 give 258.
std::uint64_t CtiBE(const std::uint8_t* p, int bajtu)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bajtu; ++i) v = v << 8 | p[i];
    return v;
}

template <typename T>
bool Rozbal(const std::uint8_t* vstup, std::size_t bajtu, std::size_t nx, std::size_t ny, bool vyhladit,
            std::int32_t* cil, PametHcompress& pamet)
{
    // A 2-byte signature, 4-byte nx, ny and scale, an 8-byte sum and one plane count per kind of
    // quadrant: 25 bytes.
    constexpr std::size_t kHlavicka = 2 + 4 + 4 + 4 + 8 + 3;
    if (bajtu < kHlavicka || vstup[0] != 0xDD || vstup[1] != 0x99) return false;
    const auto sx = static_cast<std::int32_t>(CtiBE(vstup + 2, 4));
    const auto sy = static_cast<std::int32_t>(CtiBE(vstup + 6, 4));
    const auto meritko = static_cast<std::int32_t>(CtiBE(vstup + 10, 4));
    const auto soucet = static_cast<std::int64_t>(CtiBE(vstup + 14, 8));
    const std::uint8_t* rovin = vstup + 22;
    if (sx <= 0 || sy <= 0 || static_cast<std::size_t>(sx) != nx || static_cast<std::size_t>(sy) != ny) return false;
    for (int q = 0; q < 3; ++q)
        if (rovin[q] > sizeof(T) * 8) return false;
    const std::size_t pixelu = nx * ny;
    std::vector<T>& koeficienty = [&]() -> std::vector<T>& {
        if constexpr (sizeof(T) == 8) return pamet.koeficienty64;
        else return pamet.koeficienty32;
    }();
    koeficienty.assign(pixelu, 0);
    T* a = koeficienty.data();
    CteniBitu bity(vstup + kHlavicka, vstup + bajtu);
    const std::size_t nx2 = (nx + 1) / 2, ny2 = (ny + 1) / 2;
    // The quadrants follow in one stream, rows ny apart: nx2 x ny2 at the origin, nx2 x ny/2 to
    // its right and nx/2 x ny2 below (both with rovin[1] planes), nx/2 x ny/2 in the corner.
    // Example: nx = 5, ny = 3 gives 3 x 2, 3 x 1, 2 x 2 and 2 x 1. A 4-bit zero must follow.
    if (!DekodujCtverec(bity, a, ny, nx2, ny2, rovin[0], pamet.ctverce) ||
        !DekodujCtverec(bity, a + ny2, ny, nx2, ny / 2, rovin[1], pamet.ctverce) ||
        !DekodujCtverec(bity, a + ny * nx2, ny, nx / 2, ny2, rovin[1], pamet.ctverce) ||
        !DekodujCtverec(bity, a + ny * nx2 + ny2, ny, nx / 2, ny / 2, rovin[2], pamet.ctverce) ||
        bity.Bity(4) != 0)
        return false;
    // The sign bits start on a byte boundary: one per nonzero coefficient in array order, a 1
    // negating it.
    bity.Zarovnej();
    using U = std::make_unsigned_t<T>;
    for (std::size_t i = 0; i < pixelu; ++i)
        if (a[i] && bity.Bit()) a[i] = static_cast<T>(U(0) - static_cast<U>(a[i]));
    if (bity.Pretekl()) return false;
    // Whatever the planes put into a[0] is replaced by the header's sum, which is scaled with the
    // rest.
    a[0] = static_cast<T>(soucet);
    if (meritko > 1)
        for (std::size_t i = 0; i < pixelu; ++i) a[i] = static_cast<T>(static_cast<U>(a[i]) * static_cast<U>(meritko));
    std::vector<T> pomocne;
    InverzniH(a, nx, ny, vyhladit ? meritko : 0, pomocne);
    for (std::size_t i = 0; i < pixelu; ++i) cil[i] = static_cast<std::int32_t>(a[i]);
    return true;
}

} // namespace

bool RozbalHcompress(const std::uint8_t* vstup, std::size_t bajtu, std::size_t radku, std::size_t sloupcu,
                     bool siroke, bool vyhladit, std::int32_t* cil, PametHcompress& pamet)
{
    return siroke ? Rozbal<std::int64_t>(vstup, bajtu, radku, sloupcu, vyhladit, cil, pamet)
                  : Rozbal<std::int32_t>(vstup, bajtu, radku, sloupcu, vyhladit, cil, pamet);
}

} // namespace kveldor
