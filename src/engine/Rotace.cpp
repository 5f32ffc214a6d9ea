#include "Rotace.h"

#include <algorithm>
#include <utility>

namespace kveldor {

void AktualizujOrientaci(TOrientace& orientace, std::int16_t uhel, std::uint8_t zrcadleni)
{
    if (zrcadleni == kZrcadleniHorizontalni) orientace.PrevracenoHorizontalne = !orientace.PrevracenoHorizontalne;
    if (zrcadleni == kZrcadleniVertikalni) orientace.PrevracenoVertikalne = !orientace.PrevracenoVertikalne;
    int novy = orientace.UhelOtoceni;
    if (orientace.PrevracenoHorizontalne && orientace.PrevracenoVertikalne) {
        orientace.PrevracenoHorizontalne = orientace.PrevracenoVertikalne = false;
        novy += 180;
    } else {
        novy += uhel;
    }
    if (novy >= 360)
        novy -= 360;
    else if (novy < 0)
        novy += 360;
    orientace.UhelOtoceni = static_cast<std::int16_t>(novy);
}

namespace {

// One pixel of a given size; copying it moves all its samples at once.
template <unsigned Bajtu> struct Pixel {
    std::uint8_t b[Bajtu];
};

// Calls prace(Pixel<n>{}) for a pixel of `bajtu` bytes.
template <typename Prace> bool PodleBajtu(unsigned bajtu, Prace&& prace)
{
    switch (bajtu) {
    case 1: return prace(Pixel<1>{});
    case 2: return prace(Pixel<2>{});
    case 3: return prace(Pixel<3>{});
    case 4: return prace(Pixel<4>{});
    case 6: return prace(Pixel<6>{});
    case 8: return prace(Pixel<8>{});
    case 10: return prace(Pixel<10>{});
    case 12: return prace(Pixel<12>{});
    default: return false;
    }
}

// Calls prace(Pixel<n>{}) for the pixel size of the image's code.
template <typename Prace> bool PodleVelikostiPixelu(const TStavSnimku& snimek, Prace&& prace)
{
    if (snimek.DruhSouboru == kDruhZadny || snimek.PocetPrvku == 0) return false;
    const unsigned bajtu = BajtuNaPixel(snimek.TypDatSnimku);
    std::uint64_t potreba = 0;
    if (bajtu == 0 || __builtin_mul_overflow(snimek.PocetPixelu(), std::uint64_t(bajtu), &potreba) ||
        snimek.SurovaData.size() < potreba)
        return false;
    return PodleBajtu(bajtu, std::forward<Prace>(prace));
}

// Square tiles keep both the rows read and the rows written in cache.
constexpr std::uint64_t kDlazdice = 32;

} // namespace

bool RotujObraz(TStavSnimku& snimek, int smer, RozdelovacPrace& rozdelovac)
{
    return PodleVelikostiPixelu(snimek, [&]<typename P>(P) {
        const std::uint64_t w = snimek.SirkaSnimku, h = snimek.VyskaSnimku;
        SampleBuffer otoceny;
        if (!otoceny.Reserve(w * h * sizeof(P))) return false;
        const P* zdroj = snimek.SurovaData.as<P>();
        P* cil = otoceny.as<P>();
        // Row r of the result (h pixels wide) is source column w-1-r read
        // top-down (left turn) or source column r read bottom-up (right turn).
        rozdelovac.Proved(w, [&](unsigned, std::uint64_t od, std::uint64_t po) {
            for (std::uint64_t r0 = od; r0 < po; r0 += kDlazdice)
                for (std::uint64_t c0 = 0; c0 < h; c0 += kDlazdice)
                    for (std::uint64_t r = r0; r < std::min(po, r0 + kDlazdice); ++r) {
                        P* radek = cil + r * h;
                        for (std::uint64_t c = c0; c < std::min(h, c0 + kDlazdice); ++c)
                            radek[c] = smer == 0 ? zdroj[c * w + (w - 1 - r)] : zdroj[(h - 1 - c) * w + r];
                    }
        });
        std::swap(snimek.SurovaData, otoceny);
        std::swap(snimek.SirkaSnimku, snimek.VyskaSnimku);
        return true;
    });
}

bool RotujObraz180(TStavSnimku& snimek, RozdelovacPrace& rozdelovac)
{
    return PodleVelikostiPixelu(snimek, [&]<typename P>(P) {
        P* pixely = snimek.SurovaData.as<P>();
        const std::uint64_t n = snimek.PocetPixelu();
        rozdelovac.Proved(n / 2, [&](unsigned, std::uint64_t od, std::uint64_t po) {
            for (std::uint64_t i = od; i < po; ++i) std::swap(pixely[i], pixely[n - 1 - i]);
        });
        return true;
    });
}

bool PrevratHorizontalne(TStavSnimku& snimek, RozdelovacPrace& rozdelovac)
{
    return PodleVelikostiPixelu(snimek, [&]<typename P>(P) {
        P* pixely = snimek.SurovaData.as<P>();
        const std::uint64_t w = snimek.SirkaSnimku;
        rozdelovac.Proved(snimek.VyskaSnimku, [&](unsigned, std::uint64_t od, std::uint64_t po) {
            for (std::uint64_t y = od; y < po; ++y) std::reverse(pixely + y * w, pixely + (y + 1) * w);
        });
        return true;
    });
}

bool PrevratVertikalne(TStavSnimku& snimek, RozdelovacPrace& rozdelovac)
{
    return PodleVelikostiPixelu(snimek, [&]<typename P>(P) {
        P* pixely = snimek.SurovaData.as<P>();
        const std::uint64_t w = snimek.SirkaSnimku, h = snimek.VyskaSnimku;
        rozdelovac.Proved(h / 2, [&](unsigned, std::uint64_t od, std::uint64_t po) {
            for (std::uint64_t e = od; e < po; ++e)
                std::swap_ranges(pixely + e * w, pixely + (e + 1) * w, pixely + (h - 1 - e) * w);
        });
        return true;
    });
}


void PridejKrok(TTransformace& transformace, std::int16_t uhel, std::uint8_t zrcadleni)
{
    // With R a clockwise quarter turn and H the left-right mirror, the
    // recorded R^r H^m followed by H is R^-r H^(m+1) (H R H = R^-1), and a
    // top-bottom mirror is R^2 H.
    int r = transformace.CtvrtOtacek;
    if (zrcadleni == kZrcadleniHorizontalni) {
        r = -r;
        transformace.Zrcadleno = !transformace.Zrcadleno;
    } else if (zrcadleni == kZrcadleniVertikalni) {
        r = 2 - r;
        transformace.Zrcadleno = !transformace.Zrcadleno;
    }
    r += uhel / 90;
    transformace.CtvrtOtacek = static_cast<std::uint8_t>(((r % 4) + 4) % 4);
}

bool Transformuj(const std::uint8_t* zdroj, std::uint32_t w, std::uint32_t h, std::uint32_t kod,
                 const TTransformace& t, std::uint8_t* cil, RozdelovacPrace& rozdelovac)
{
    const bool otoceny = t.CtvrtOtacek % 2 == 1;
    const std::int64_t sirka = otoceny ? h : w, vyska = otoceny ? w : h;
    // The source pixel of target pixel (x, y), undoing the turns one by one
    // and then the mirror. The map is affine, so three points give it.
    const auto zdrojovy = [&](std::int64_t x, std::int64_t y) {
        std::int64_t s = sirka, v = vyska;
        for (unsigned i = 0; i < t.CtvrtOtacek; ++i) {
            const std::int64_t puvodniX = y;
            y = s - 1 - x;
            x = puvodniX;
            std::swap(s, v);
        }
        if (t.Zrcadleno) x = s - 1 - x;
        return y * s + x;
    };
    const std::int64_t s0 = zdrojovy(0, 0), krokX = zdrojovy(1, 0) - s0, krokY = zdrojovy(0, 1) - s0;
    return PodleBajtu(BajtuNaPixel(kod), [&]<typename P>(P) {
        const P* z = reinterpret_cast<const P*>(zdroj);
        P* c = reinterpret_cast<P*>(cil);
        rozdelovac.Proved(std::uint64_t(vyska), [&](unsigned, std::uint64_t od, std::uint64_t po) {
            for (std::uint64_t y0 = od; y0 < po; y0 += kDlazdice)
                for (std::int64_t x0 = 0; x0 < sirka; x0 += kDlazdice)
                    for (std::uint64_t y = y0; y < std::min(po, y0 + kDlazdice); ++y) {
                        P* radek = c + std::int64_t(y) * sirka;
                        const std::int64_t zacatek = s0 + std::int64_t(y) * krokY;
                        for (std::int64_t x = x0; x < std::min<std::int64_t>(sirka, x0 + kDlazdice); ++x)
                            radek[x] = z[zacatek + x * krokX];
                    }
        });
        return true;
    });
}

} // namespace kveldor
