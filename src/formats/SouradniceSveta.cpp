/*
 * Builds a wcslib world-coordinate transform from a FITS header table. The cards of the image's
 * own HDU are rebuilt as text, then parsed by wcspih, corrected by wcsfix and prepared by wcsset.
 * Every wcslib call, including each pixel-to-sky conversion, runs under one process-wide mutex.
 * NaNebe maps 0-based pixels to RA and Dec, and Geometrie derives scale, field size and north
 * angle from one-pixel steps at the image centre. The text functions format these values with
 * integers or std::to_chars.
 */
#include "SouradniceSveta.h"

#include "FitsRozsireni.h"
#include "KartyFits.h"

#include <wcslib/wcs.h>
#include <wcslib/wcsfix.h>
#include <wcslib/wcshdr.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>
#include <vector>

namespace kveldor {

namespace {

// wcspih's parser and wcsp2s's distortion scratch space are not safe to
// share between threads.
std::mutex& ZamekWcslib()
{
    // A function-local static is constructed once, safely, even on first use from several threads.
    static std::mutex zamek;
    return zamek;
}

// The 80-column cards of the image's own HDU, as wcspih reads them.
std::string KartyObrazu(const TabulkaHlavicky& tabulka)
{
    // Cards start after the last HDU separator row; a table without one is used whole.
    std::size_t od = 0;
    for (std::size_t i = 0; i < tabulka.size(); ++i)
        if (tabulka[i].Klic.starts_with(kOddelovacHdu)) od = i + 1;
    std::string karty;
    for (std::size_t i = od; i < tabulka.size(); ++i) {
        const RadekTabulky& radek = tabulka[i];
        // FITS keywords are at most 8 characters; empty and commentary keywords carry no value for
        // wcspih.
        if (radek.Klic.empty() || radek.Klic.size() > 8 || JeKomentarovyKlic(radek.Klic)) continue;
        std::string karta = radek.Klic;
        // The keyword is padded to 8 columns, followed by "= " and the value, then padded or cut
        // to one card.
        karta.resize(8, ' ');
        karta += "= " + radek.Hodnota;
        karta.resize(kDelkaKarty, ' ');
        // Where char is signed, bytes from 0x80 up are negative and caught by the first test.
        for (char& z : karta)
            if (z < 0x20 || z > 0x7E) z = ' ';
        karty += karta;
    }
    return karty;
}

constexpr double kStupen = std::numbers::pi / 180;

} // namespace

std::unique_ptr<TSouradniceSveta> TSouradniceSveta::ZHlavicky(const TabulkaHlavicky& tabulka, std::uint32_t sirka,
                                                              std::uint32_t vyska)
{
    std::string karty = KartyObrazu(tabulka);
    // A header with no CTYPE has no celestial axes to describe, so wcslib is not called.
    if (karty.find("CTYPE") == std::string::npos) return nullptr;
    std::unique_ptr<TSouradniceSveta> wcs(new TSouradniceSveta);
    wcs->sirka_ = sirka;
    wcs->vyska_ = vyska;
    const std::lock_guard zamek(ZamekWcslib());
    int odmitnuto = 0;
    // The card count is the text length over the card length; only the first of the `pocet_`
    // parsed descriptions is used below.
    if (wcspih(karty.data(), int(karty.size() / kDelkaKarty), WCSHDR_all, 0, &odmitnuto, &wcs->pocet_, &wcs->wcs_) !=
            0 ||
        wcs->pocet_ < 1)
        return nullptr;
    wcsprm* w = wcs->wcs_;
    // At least two axes, the extra ones given length 1; image sizes are capped at 2^30 to fit an
    // int.
    std::vector<int> osy(std::size_t(std::max(w->naxis, 2)), 1);
    osy[0] = int(std::min<std::uint32_t>(sirka, 1u << 30));
    osy[1] = int(std::min<std::uint32_t>(vyska, 1u << 30));
    std::array<int, NWCSFIX> stavy{};
    wcsfix(7, osy.data(), w, stavy.data()); // 7: unit translation left as it is
    // Both a longitude and a latitude axis are required, since NaNebe and Geometrie index them.
    if (wcsset(w) != 0 || w->lng < 0 || w->lat < 0) return nullptr;
    const std::string typ = w->ctype[w->lng];
    // The projection code follows the run of dashes in the longitude CTYPE, so "RA---TAN" gives
    // "TAN"; with no dash, find returns npos and the code comes from wcslib's projection instead.
    const std::size_t pomlcky = typ.find('-');
    std::size_t zacatek = pomlcky;
    while (zacatek < typ.size() && typ[zacatek] == '-') ++zacatek;
    wcs->projekce_ = zacatek < typ.size() ? typ.substr(zacatek) : std::string(w->cel.prj.code);
    while (!wcs->projekce_.empty() && wcs->projekce_.back() == ' ') wcs->projekce_.pop_back();
    return wcs;
}

TSouradniceSveta::~TSouradniceSveta()
{
    // Frees all `pocet_` descriptions that wcspih allocated.
    if (wcs_) wcsvfree(&pocet_, &wcs_);
}

std::optional<SouradniceNebe> TSouradniceSveta::NaNebe(double x, double y) const
{
    // Pixel coordinates on axes beyond the second stay at 1.
    const int n = wcs_->naxis;
    const auto osy = static_cast<std::size_t>(n);
    std::vector<double> pixel(osy, 1.0), obraz(osy), svet(osy);
    // The header counts pixels from 1, the program from 0.
    pixel[0] = x + 1;
    pixel[1] = y + 1;
    double phi = 0, theta = 0;
    int stav = 0;
    {
        const std::lock_guard zamek(ZamekWcslib());
        // Converts one coordinate of `n` values.
        if (wcsp2s(wcs_, 1, n, pixel.data(), obraz.data(), &phi, &theta, svet.data(), &stav) != 0) return std::nullopt;
    }
    SouradniceNebe s{svet[std::size_t(wcs_->lng)], svet[std::size_t(wcs_->lat)]};
    if (!std::isfinite(s.ra) || !std::isfinite(s.dec)) return std::nullopt;
    // fmod keeps the sign, so an RA of -10 becomes 350 after the correction below.
    s.ra = std::fmod(s.ra, 360.0);
    if (s.ra < 0) s.ra += 360;
    return s;
}

std::optional<GeometrieNebe> TSouradniceSveta::Geometrie() const
{
    // The centre in 0-based pixels: a width of 100 gives 49.5.
    const double cx = (double(sirka_) - 1) / 2, cy = (double(vyska_) - 1) / 2;
    const auto stred = NaNebe(cx, cy), vx = NaNebe(cx + 1, cy), vy = NaNebe(cx, cy + 1);
    if (!stred || !vx || !vy) return std::nullopt;
    // Offsets east and north of the centre, in degrees, of one pixel along x and y.
    auto posun = [&](const SouradniceNebe& s) {
        // Wraps the RA difference across 0°: a centre at 359.99 and a step to 0.01 give -359.98,
        // corrected to +0.02.
        double dra = s.ra - stred->ra;
        if (dra > 180) dra -= 360;
        if (dra < -180) dra += 360;
        // Scaling by cos(Dec) turns the RA difference into an angle on the sky.
        return std::array<double, 2>{dra * std::cos(stred->dec * kStupen), s.dec - stred->dec};
    };
    const auto jx = posun(*vx), jy = posun(*vy);
    // The cross product gives the sky area of one pixel in square degrees; 1e-8 gives a side of
    // 1e-4°, or 0.36″ per pixel.
    const double plocha = std::abs(jx[0] * jy[1] - jx[1] * jy[0]);
    // Written as a negation so that NaN is refused along with zero.
    if (!(plocha > 0)) return std::nullopt;
    GeometrieNebe g;
    g.meritko = std::sqrt(plocha) * 3600;
    // Field size in arcminutes is the length of one pixel step times the pixel count.
    g.poleSirka = std::hypot(jx[0], jx[1]) * 60 * sirka_;
    g.poleVyska = std::hypot(jy[0], jy[1]) * 60 * vyska_;
    // atan2(east, north) of the +y step gives its angle from north through east.
    g.uhelSeveru = std::atan2(jy[0], jy[1]) / kStupen;
    if (g.uhelSeveru < 0) g.uhelSeveru += 360;
    return g;
}

std::string RektascenzeText(double ra)
{
    constexpr long long kSetinDne = 24LL * 360000;
    // RA over 15 gives hours, and 360000 hundredths of a second make an hour; RA 180 gives "12h
    // 00m 00.00s", and the modulo turns a value rounding to 24h into 0h.
    long long setiny = std::llround(ra / 15 * 360000) % kSetinDne; // hundredths of a second of time
    // llround of a negative RA leaves a negative remainder, so a day is added.
    if (setiny < 0) setiny += kSetinDne;
    char text[32];
    std::snprintf(text, sizeof text, "%02lldh %02lldm %02lld.%02llds", setiny / 360000, setiny / 6000 % 60,
                  setiny / 100 % 60, setiny % 100); // integers only: no locale in the text
    return text;
}

std::string DeklinaceText(double dec)
{
    // The sign is chosen from the rounded value, so -0.00001° prints as "+00° 00′ 00.0″".
    const long long desetiny = std::llround(std::abs(dec) * 36000); // tenths of an arcsecond
    char text[48];
    std::snprintf(text, sizeof text, "%s%02lld\u00b0 %02lld\u2032 %02lld.%lld\u2033", dec < 0 && desetiny != 0 ? "\u2212" : "+",
                  desetiny / 36000, desetiny / 600 % 60, desetiny / 10 % 60, desetiny % 10);
    return text;
}

std::string SouradniceText(const SouradniceNebe& s) { return RektascenzeText(s.ra) + "  " + DeklinaceText(s.dec); }

std::string PevneDesetinne(double hodnota, int desetin)
{
    char text[64];
    // std::to_chars in fixed format ignores the locale, so the decimal point is always a dot.
    const auto konec = std::to_chars(text, text + sizeof text, hodnota, std::chars_format::fixed, desetin).ptr;
    return std::string(text, konec);
}

std::string GeometrieText(const GeometrieNebe& g)
{
    const double uhel = std::round(g.uhelSeveru * 10) / 10; // 359.97 is "0.0", not "360.0"
    return PevneDesetinne(g.meritko, 3) + "\u2033/pixel, " + PevneDesetinne(g.poleSirka, 1) + "\u2032 \u00d7 " +
           PevneDesetinne(g.poleVyska, 1) + "\u2032, PA " + PevneDesetinne(uhel >= 360 ? uhel - 360 : uhel, 1) + "\u00b0";
}

} // namespace kveldor
