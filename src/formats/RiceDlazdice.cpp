#include "RiceDlazdice.h"

#include <algorithm>

namespace kveldor {

namespace {

// The stream's bits, most significant first, in a 64-bit reservoir whose
// top `n_` bits are the next ones. Below them it may hold the bits that
// follow (a refill reads whole words), which the next refill puts there
// again. Past the end it supplies zero bits and remembers that it did.
class CteniBitu {
public:
    CteniBitu(const std::uint8_t* od, const std::uint8_t* konec) : p_(od), konec_(konec) {}

    // At least 56 valid bits afterwards.
    void Dopln()
    {
        if (konec_ - p_ >= 8) {
            std::uint64_t slovo;
            __builtin_memcpy(&slovo, p_, 8);
            zasoba_ |= __builtin_bswap64(slovo) >> n_;
            p_ += (63 - n_) >> 3;
            n_ |= 56;
            return;
        }
        while (n_ <= 56) {
            const std::uint64_t bajt = p_ < konec_ ? *p_++ : (++zaKoncem_, 0);
            zasoba_ |= bajt << (56 - n_);
            n_ += 8;
        }
    }
    // Takes 0 to 32 bits (Dopln first).
    std::uint32_t Vezmi(int k)
    {
        const auto v = static_cast<std::uint32_t>((zasoba_ >> 1) >> (63 - k));
        zasoba_ <<= k;
        n_ -= k;
        return v;
    }
    // Counts the zero bits before the next one-bit and takes them and it;
    // false when the stream ends first.
    bool Nuly(std::uint32_t& nul)
    {
        nul = 0;
        for (;;) {
            Dopln();
            const int c = zasoba_ ? __builtin_clzll(zasoba_) : 64;
            if (c < n_) {
                nul += static_cast<std::uint32_t>(c);
                zasoba_ = (zasoba_ << c) << 1;
                n_ -= c + 1;
                return true;
            }
            if (zaKoncem_ != 0) return false;
            nul += static_cast<std::uint32_t>(n_);
            zasoba_ = 0;
            n_ = 0;
        }
    }
    // One Rice value (Dopln first): a run of zero bits ended by a one-bit,
    // then `fs` low bits. False when the stream ends first.
    bool Hodnota(int fs, std::uint32_t& hodnota)
    {
        const int c = zasoba_ ? __builtin_clzll(zasoba_) : 64;
        if (c + 1 + fs <= n_) [[likely]] {
            const std::uint64_t za = (zasoba_ << c) << 1;
            hodnota = static_cast<std::uint32_t>(c) << fs | static_cast<std::uint32_t>((za >> 1) >> (63 - fs));
            zasoba_ = za << fs;
            n_ -= c + 1 + fs;
            return true;
        }
        std::uint32_t nul = 0;
        if (!Nuly(nul)) return false;
        Dopln();
        hodnota = nul << fs | Vezmi(fs);
        return true;
    }
    // Some bit taken lay beyond the stream.
    bool Pretekl() const { return zaKoncem_ * 8 > n_; }
    // The bits taken end in the stream's last byte: the coder flushes its
    // last bits and no more.
    bool DoKonce() const
    {
        const std::int64_t zbyva = (konec_ - p_) * 8 + n_ - zaKoncem_ * 8;
        return zbyva >= 0 && zbyva < 8;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* konec_;
    std::uint64_t zasoba_ = 0;
    int n_ = 0;
    int zaKoncem_ = 0; // zero bytes supplied past the end
};

// fsbits and the split that marks a block stored raw, per pixel width.
template <typename T> struct RiceParametry;
template <> struct RiceParametry<std::uint8_t> {
    static constexpr int kFsBitu = 3, kFsMax = 6;
};
template <> struct RiceParametry<std::uint16_t> {
    static constexpr int kFsBitu = 4, kFsMax = 14;
};
template <> struct RiceParametry<std::uint32_t> {
    static constexpr int kFsBitu = 5, kFsMax = 25;
};

template <typename T>
bool Rozbal(const std::uint8_t* vstup, std::size_t bajtu, unsigned blok, T* cil, std::size_t pixelu, T maska)
{
    using P = RiceParametry<T>;
    constexpr int kBitu = sizeof(T) * 8;
    if (bajtu < sizeof(T) || blok == 0) return false;
    std::uint32_t posledni = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) posledni = posledni << 8 | vstup[i];
    CteniBitu bity(vstup + sizeof(T), vstup + bajtu);
    // Differences are folded to unsigned (0, -1, 1, -2, ...) and unfolded here.
    auto dalsi = [&](std::uint32_t rozdil) {
        posledni += (rozdil >> 1) ^ (0u - (rozdil & 1));
        return static_cast<T>(static_cast<T>(posledni) ^ maska);
    };
    for (std::size_t i = 0; i < pixelu;) {
        bity.Dopln();
        const int fs = static_cast<int>(bity.Vezmi(P::kFsBitu)) - 1;
        const std::size_t konec = std::min<std::size_t>(pixelu, i + blok);
        if (fs < 0) {
            std::fill(cil + i, cil + konec, static_cast<T>(static_cast<T>(posledni) ^ maska));
            i = konec;
        } else if (fs == P::kFsMax) {
            for (; i < konec; ++i) {
                bity.Dopln();
                cil[i] = dalsi(bity.Vezmi(kBitu));
            }
        } else if (fs < P::kFsMax) {
            for (; i < konec; ++i) {
                std::uint32_t rozdil = 0;
                bity.Dopln();
                if (!bity.Hodnota(fs, rozdil)) return false;
                cil[i] = dalsi(rozdil);
            }
        } else {
            return false;
        }
        if (bity.Pretekl()) return false;
    }
    return bity.DoKonce();
}

} // namespace

bool RozbalRice(const std::uint8_t* vstup, std::size_t bajtu, unsigned bajtuPixelu, unsigned blok, void* cil,
                std::size_t pixelu, std::uint32_t maska)
{
    switch (bajtuPixelu) {
    case 1: return Rozbal(vstup, bajtu, blok, static_cast<std::uint8_t*>(cil), pixelu, static_cast<std::uint8_t>(maska));
    case 2:
        return Rozbal(vstup, bajtu, blok, static_cast<std::uint16_t*>(cil), pixelu, static_cast<std::uint16_t>(maska));
    case 4: return Rozbal(vstup, bajtu, blok, static_cast<std::uint32_t*>(cil), pixelu, maska);
    default: return false;
    }
}

} // namespace kveldor
