// Exact medians without sorting: a radix selection over order-preserving
// unsigned keys. 8- and 16-bit samples need one parallel counting pass; wider
// ones narrow the candidate range 16 bits per pass. Nothing is copied, so the
// extra memory is a few histograms whatever the image size.
#include "vypocet_medianu.h"

#include "formats/definice.h"
#include "formats/runlog.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace kveldor {

namespace {

// Order-preserving unsigned key of each sample type and the way back.
template <typename S> struct KlicVzorku {
    using K = S; // unsigned integers are their own keys
    static K Klic(S v) { return v; }
    static S Vzorek(K k) { return k; }
};

template <typename S, typename K> struct KlicSeZnamenkem {
    static constexpr K kHorniBit = K(1) << (sizeof(K) * 8 - 1);
    static K Klic(S v) { return static_cast<K>(v) ^ kHorniBit; }
    static S Vzorek(K k) { return static_cast<S>(k ^ kHorniBit); }
};
template <> struct KlicVzorku<std::int32_t> : KlicSeZnamenkem<std::int32_t, std::uint32_t> {
    using K = std::uint32_t;
};
template <> struct KlicVzorku<std::int64_t> : KlicSeZnamenkem<std::int64_t, std::uint64_t> {
    using K = std::uint64_t;
};

// IEEE numbers: negative ones have every bit flipped, positive ones only the
// sign bit, so the unsigned order of the keys is the numeric order.
template <typename S, typename K> struct KlicDesetinny {
    static constexpr K kHorniBit = K(1) << (sizeof(K) * 8 - 1);
    static K Klic(S v)
    {
        const K b = std::bit_cast<K>(v);
        return (b & kHorniBit) ? K(~b) : K(b | kHorniBit);
    }
    static S Vzorek(K k) { return std::bit_cast<S>((k & kHorniBit) ? K(k & ~kHorniBit) : K(~k)); }
};
template <> struct KlicVzorku<float> : KlicDesetinny<float, std::uint32_t> {
    using K = std::uint32_t;
};
template <> struct KlicVzorku<double> : KlicDesetinny<double, std::uint64_t> {
    using K = std::uint64_t;
};

template <typename S> bool JeNaN(S v)
{
    if constexpr (std::is_floating_point_v<S>)
        return v != v;
    else
        return false;
}

// Mean of the two middle samples; single floats are averaged in single
// precision, like the samples themselves.
template <typename S> double Prumer(S a, S b)
{
    if constexpr (std::is_same_v<S, float>)
        return static_cast<double>((a + b) / 2.0f);
    else
        return (static_cast<double>(a) + static_cast<double>(b)) / 2.0;
}

// The bin holding 0-based rank `poradi`; `poradi` becomes the rank inside it.
std::size_t NajdiPrihradku(const std::uint64_t* h, std::uint64_t& poradi)
{
    std::size_t b = 0;
    while (poradi >= h[b]) poradi -= h[b++];
    return b;
}

// The first non-empty bin from `od` on; `pocet` when there is none.
std::size_t DalsiObsazena(const std::uint64_t* h, std::size_t od, std::size_t pocet)
{
    while (od < pocet && h[od] == 0) ++od;
    return od;
}

// The last non-empty bin of a histogram that has one.
std::size_t PosledniObsazena(const std::uint64_t* h, std::size_t pocet)
{
    while (h[pocet - 1] == 0) --pocet;
    return pocet - 1;
}

template <typename S, unsigned C> class VyberPoradi {
    using Kl = KlicVzorku<S>;
    using K = typename Kl::K;
    static constexpr unsigned kBitu = sizeof(K) * 8;
    static constexpr unsigned kCislice = kBitu < 16 ? kBitu : 16;
    static constexpr unsigned kUrovni = kBitu / kCislice;
    static constexpr std::size_t kPrihradek = std::size_t(1) << kCislice;
    static constexpr bool kSiroky = kUrovni > 1;
    // Pixels per hand-over, so that 32-bit counters of a slice cannot overflow.
    static constexpr std::uint64_t kBlok = std::uint64_t(1) << 30;

public:
    VyberPoradi(const S* data, std::uint64_t pixelu, RozdelovacPrace& rozdelovac)
        : data_(data), pixelu_(pixelu), rozdelovac_(rozdelovac), useku_(std::max(1u, rozdelovac.PocetUseku()))
    {
    }

    // `vynechat[c]` lowest samples of channel c are left out (none when null).
    bool Spocitej(const std::uint64_t* vynechat, S* minima, S* maxima, S* dolni, S* horni)
    {
        PrvniPruchod();
        for (unsigned c = 0; c < C; ++c)
            if (!Kanal(c, vynechat ? vynechat[c] : 0, minima[c], maxima[c], dolni[c], horni[c])) return false;
        return true;
    }

private:
    // Top digit of every channel; for wide keys also the extremes.
    void PrvniPruchod()
    {
        std::fill(std::begin(nejmensi_), std::end(nejmensi_), std::numeric_limits<K>::max());
        std::fill(std::begin(nejvetsi_), std::end(nejvetsi_), K(0));
        std::vector<K> mnUseku(useku_ * C, std::numeric_limits<K>::max()), mxUseku(useku_ * C, K(0));
        constexpr unsigned posun = kBitu - kCislice;
        PoBlocich(C, prvni_, [&](unsigned u, std::uint64_t od, std::uint64_t po) {
            std::uint32_t* h = &mistni_[std::size_t(u) * C * kPrihradek];
            K mn[C], mx[C];
            for (unsigned c = 0; c < C; ++c) mn[c] = mnUseku[u * C + c], mx[c] = mxUseku[u * C + c];
            for (std::uint64_t i = od; i < po; ++i) {
                for (unsigned c = 0; c < C; ++c) {
                    const S v = data_[i * C + c];
                    if (JeNaN(v)) continue;
                    const K k = Kl::Klic(v);
                    ++h[c * kPrihradek + (k >> posun)];
                    if constexpr (kSiroky) mn[c] = std::min(mn[c], k), mx[c] = std::max(mx[c], k);
                }
            }
            for (unsigned c = 0; c < C; ++c) mnUseku[u * C + c] = mn[c], mxUseku[u * C + c] = mx[c];
        });
        for (unsigned u = 0; u < useku_; ++u)
            for (unsigned c = 0; c < C; ++c) {
                nejmensi_[c] = std::min(nejmensi_[c], mnUseku[u * C + c]);
                nejvetsi_[c] = std::max(nejvetsi_[c], mxUseku[u * C + c]);
            }
    }

    // Next digit of channel `kanal`, counting only keys whose higher digits
    // equal `predpona`.
    void DalsiPruchod(unsigned kanal, unsigned uroven, K predpona)
    {
        const unsigned posun = kBitu - kCislice * (uroven + 1);
        PoBlocich(1, dalsi_, [&](unsigned u, std::uint64_t od, std::uint64_t po) {
            std::uint32_t* h = &mistni_[std::size_t(u) * kPrihradek];
            for (std::uint64_t i = od; i < po; ++i) {
                const S v = data_[i * C + kanal];
                if (JeNaN(v)) continue;
                const K k = Kl::Klic(v);
                if (K(k >> (posun + kCislice)) == predpona) ++h[(k >> posun) & (kPrihradek - 1)];
            }
        });
    }

    // The smallest key of channel `kanal` above `hodnota` (wide keys only).
    K NejblizsiVyssi(unsigned kanal, K hodnota)
    {
        std::vector<K> nejblizsi(useku_, std::numeric_limits<K>::max());
        rozdelovac_.Proved(pixelu_, [&](unsigned u, std::uint64_t od, std::uint64_t po) {
            K mn = nejblizsi[u];
            for (std::uint64_t i = od; i < po; ++i) {
                const S v = data_[i * C + kanal];
                if (JeNaN(v)) continue;
                const K k = Kl::Klic(v);
                if (k > hodnota) mn = std::min(mn, k);
            }
            nejblizsi[u] = mn;
        });
        return *std::min_element(nejblizsi.begin(), nejblizsi.end());
    }

    // Runs a counting pass block by block into the slices' 32-bit counters
    // and adds them up into `celkem`.
    template <typename Prace> void PoBlocich(unsigned kanalu, std::vector<std::uint64_t>& celkem, const Prace& prace)
    {
        const std::size_t velikost = std::size_t(kanalu) * kPrihradek;
        celkem.assign(velikost, 0);
        mistni_.resize(useku_ * velikost);
        for (std::uint64_t zacatek = 0; zacatek < pixelu_; zacatek += kBlok) {
            std::fill(mistni_.begin(), mistni_.end(), 0u);
            const std::uint64_t delka = std::min(kBlok, pixelu_ - zacatek);
            rozdelovac_.Proved(delka, [&](unsigned u, std::uint64_t od, std::uint64_t po) {
                prace(u, zacatek + od, zacatek + po);
            });
            for (unsigned u = 0; u < useku_; ++u)
                for (std::size_t b = 0; b < velikost; ++b) celkem[b] += mistni_[u * velikost + b];
        }
    }

    // The key of 0-based rank `poradi` in channel `kanal`; `poradi` becomes
    // the rank inside its bin `b` of the last histogram counted, `h`.
    K KlicPoradi(unsigned kanal, std::uint64_t& poradi, const std::uint64_t*& h, std::size_t& b)
    {
        h = &prvni_[kanal * kPrihradek];
        b = NajdiPrihradku(h, poradi);
        K predpona = static_cast<K>(b);
        for (unsigned u = 1; u < kUrovni; ++u) {
            DalsiPruchod(kanal, u, predpona);
            h = dalsi_.data();
            b = NajdiPrihradku(h, poradi);
            predpona = static_cast<K>((K(predpona) << kCislice) | b);
        }
        return predpona;
    }

    // The extremes and the two middle samples of channel `c` without its
    // `vynechat` lowest samples (those stand for samples without a value,
    // held at or below the channel's lowest sample).
    bool Kanal(unsigned c, std::uint64_t vynechat, S& minimum, S& maximum, S& dolniVzorek, S& horniVzorek)
    {
        const std::uint64_t* h = &prvni_[c * kPrihradek];
        std::uint64_t platnych = 0;
        for (std::size_t b = 0; b < kPrihradek; ++b) platnych += h[b];
        if (platnych <= vynechat) return false;
        platnych -= vynechat;
        if constexpr (!kSiroky) {
            // One digit is the whole key: the extremes are the outer non-empty bins.
            nejmensi_[c] = static_cast<K>(DalsiObsazena(h, 0, kPrihradek));
            nejvetsi_[c] = static_cast<K>(PosledniObsazena(h, kPrihradek));
        }
        std::size_t b = 0;
        std::uint64_t poradi = vynechat;
        minimum = Kl::Vzorek(vynechat ? KlicPoradi(c, poradi, h, b) : nejmensi_[c]);
        maximum = Kl::Vzorek(nejvetsi_[c]);

        const std::uint64_t dolni = vynechat + (platnych - 1) / 2, horni = vynechat + platnych / 2;
        poradi = dolni;
        const K dolniKlic = KlicPoradi(c, poradi, h, b);
        K horniKlic = dolniKlic;
        if (horni != dolni && poradi + 1 == h[b]) {
            // The lower middle sample is the last of its value: the upper one
            // is the next value present.
            const std::size_t dalsi = DalsiObsazena(h, b + 1, kPrihradek);
            if (dalsi < kPrihradek)
                horniKlic = static_cast<K>(dolniKlic - b + dalsi);
            else
                horniKlic = NejblizsiVyssi(c, dolniKlic);
        }
        dolniVzorek = Kl::Vzorek(dolniKlic);
        horniVzorek = Kl::Vzorek(horniKlic);
        return true;
    }

    const S* data_;
    std::uint64_t pixelu_;
    RozdelovacPrace& rozdelovac_;
    unsigned useku_;
    std::vector<std::uint32_t> mistni_;  // per-slice counters of one block
    std::vector<std::uint64_t> prvni_;   // totals of the top digit, every channel
    std::vector<std::uint64_t> dalsi_;   // totals of a lower digit, one channel
    K nejmensi_[C], nejvetsi_[C];
};

template <typename S, unsigned C>
bool Spocitej(TVysledekMedianu& v, const void* data, std::uint64_t pixelu, RozdelovacPrace& rozdelovac,
              const HodnotySouboru* hodnoty)
{
    S minima[C], maxima[C], dolni[C], horni[C];
    VyberPoradi<S, C> vyber(static_cast<const S*>(data), pixelu, rozdelovac);
    if (!vyber.Spocitej(hodnoty ? hodnoty->Nekonecnych.data() : nullptr, minima, maxima, dolni, horni)) return false;
    double* cile[3][3] = {{&v.MinimumR, &v.MaximumR, &v.MedianR},
                          {&v.MinimumG, &v.MaximumG, &v.MedianG},
                          {&v.MinimumB, &v.MaximumB, &v.MedianB}};
    for (unsigned c = 0; c < C; ++c) {
        if (hodnoty) {
            // Each middle sample becomes its value first: the mean of two
            // values, in double precision whatever the samples are.
            *cile[c][0] = HodnotaSouboru(*hodnoty, static_cast<double>(minima[c]));
            *cile[c][1] = HodnotaSouboru(*hodnoty, static_cast<double>(maxima[c]));
            *cile[c][2] = (HodnotaSouboru(*hodnoty, static_cast<double>(dolni[c])) +
                           HodnotaSouboru(*hodnoty, static_cast<double>(horni[c]))) /
                          2;
        } else {
            *cile[c][0] = static_cast<double>(minima[c]);
            *cile[c][1] = static_cast<double>(maxima[c]);
            *cile[c][2] = Prumer(dolni[c], horni[c]);
        }
    }
    return true;
}

} // namespace

void SpocitejMedian(TVysledekMedianu& vysledek, std::uint32_t typDat, std::uint64_t pocetPrvku, std::uint32_t sirka,
                    std::uint32_t vyska, const void* data, RozdelovacPrace& rozdelovac, const HodnotySouboru* hodnoty)
{
    ZapisDoLogu("Spuštění výpočtu mediánu");
    vysledek = TVysledekMedianu{};
    const std::uint64_t pixelu =
        std::min<std::uint64_t>(PocitaVzorky(typDat) ? pocetPrvku / 3 : pocetPrvku, std::uint64_t(sirka) * vyska);
    if (pixelu == 0 || data == nullptr) return;

    bool spocitano = false;
    switch (typDat) {
    case kU8Sedy:
    case kS8Sedy: spocitano = Spocitej<std::uint8_t, 1>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kU8Barva:
    case kRawNahled: spocitano = Spocitej<std::uint8_t, 3>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kU16Sedy:
    case kS16Sedy: spocitano = Spocitej<std::uint16_t, 1>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kU16Barva:
    case kS16Barva:
    case kRawDekodovany: spocitano = Spocitej<std::uint16_t, 3>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kU32Sedy: spocitano = Spocitej<std::uint32_t, 1>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kS32Sedy: spocitano = Spocitej<std::int32_t, 1>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kU32Barva: spocitano = Spocitej<std::uint32_t, 3>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kF32Sedy: spocitano = Spocitej<float, 1>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kF32Barva: spocitano = Spocitej<float, 3>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kS64Sedy: spocitano = Spocitej<std::int64_t, 1>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    case kF64Sedy: spocitano = Spocitej<double, 1>(vysledek, data, pixelu, rozdelovac, hodnoty); break;
    default: break; // 13, 15 and 18 have no statistics
    }
    if (!spocitano) {
        vysledek = TVysledekMedianu{};
        return;
    }
    vysledek.SpocitanoR = true;
    vysledek.SpocitanoG = vysledek.SpocitanoB = JeBarevnyKod(typDat);
}

} // namespace kveldor
