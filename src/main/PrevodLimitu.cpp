/*
 * Converts level positions and maxima between data classes by a fixed factor, or resets them to
 * the new class's full range. It also carries remembered levels between two images of one class
 * through the files' own values.
 */
#include "PrevodLimitu.h"

#include "engine/AutomatickeRoztazeni.h"
#include "engine/UrovneSouboru.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

// Factor between two scales, as the levels were meant to be carried: 0 -> 2
// multiplies by 16777215 (not 255 * 65535), and back again.
double Koeficient(std::int32_t z, std::int32_t na)
{
    if (z == 0 && na == 1) return 255.0;
    if (z == 0 && na == 2) return 16777215.0;
    if (z == 1 && na == 2) return 65535.0;
    if (z == 1 && na == 0) return 1.0 / 255.0;
    if (z == 2 && na == 0) return 1.0 / 16777215.0;
    if (z == 2 && na == 1) return 1.0 / 65535.0;
    return 1.0;
}

// Downward factors truncate: a position of 1000 in class 1 becomes trunc(1000 / 255) = 3 in class
// 0.
double Prepocti(double hodnota, double k) { return k < 1 ? std::trunc(hodnota * k) : hodnota * k; }

} // namespace

void PrevedLimity(TLimity& limity, std::int32_t predchoziTrida, std::int32_t novaTrida, bool nepamatovat,
                  bool uzivatelskyLimit)
{
    const double plny = PlnyRozsahTridy(novaTrida);
    if (nepamatovat) {
        // Fields in declared order: the lower position 0, the upper at the full range, the lower
        // maximum one below it.
        limity = {0, plny, plny - 1, plny};
        return;
    }
    // The same class keeps every value, the user's maximum included.
    if (predchoziTrida == novaTrida) return;
    const double k = Koeficient(predchoziTrida, novaTrida);
    limity.SpodniPozice = Prepocti(limity.SpodniPozice, k);
    limity.HorniPozice = Prepocti(limity.HorniPozice, k);
    // The user's maximum is scaled and capped at the new full range; otherwise the maximum is the
    // full range.
    limity.HorniMaximum = uzivatelskyLimit ? std::min(Prepocti(limity.HorniMaximum, k), plny) : plny;
    // The lower maximum stays one below the upper one, and both positions are pulled within their
    // maxima.
    limity.SpodniMaximum = limity.HorniMaximum - 1;
    limity.SpodniPozice = std::min(limity.SpodniPozice, limity.SpodniMaximum);
    limity.HorniPozice = std::min(limity.HorniPozice, limity.HorniMaximum);
}

void PrenesHodnotyLimitu(TLimity& limity, const HodnotySouboru& puvodni, const HodnotySouboru& nove,
                         std::int32_t trida)
{
    const auto prenes = [&](double pozice) { return UrovenZHodnoty(nove, trida, HodnotaSouboru(puvodni, pozice)); };
    // The upper level stays at least 1, and the lower at least 1 below it, so the two never meet.
    limity.HorniPozice = std::clamp(prenes(limity.HorniPozice), 1.0, limity.HorniMaximum);
    limity.SpodniPozice = std::min({prenes(limity.SpodniPozice), limity.SpodniMaximum, limity.HorniPozice - 1});
}

} // namespace kveldor
