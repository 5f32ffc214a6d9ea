/*
 * Zoom percentages held as int16. Below 100 % the wheel moves by multiples of 5; above it, through
 * a fixed table of steps. Zoom out is refused once the shorter side would be 100 pixels or fewer.
 */
#include "Priblizeni.h"

#include <algorithm>
#include <cmath>

namespace kveldor {

namespace {

// The steps above 100 %.
constexpr std::int16_t kKrokyNad100[] = {125, 150, 200, 300, 400, 600, kNejvetsiPriblizeni};

bool KratsiStranaMala(std::int16_t priblizeni, std::uint32_t mensiStrana)
{
    // Example: at 50 % a shorter side of 150 shows trunc(75) = 75 pixels, which counts as small.
    return std::trunc(priblizeni * 0.01 * mensiStrana) <= 100;
}

} // namespace

std::int16_t PriblizeniProKratsiStranu(std::int16_t priblizeni, std::uint32_t mensiStrana)
{
    // A side of 0 is never more than 100 pixels, so the loop below would not end.
    if (mensiStrana == 0) return priblizeni;
    while (KratsiStranaMala(priblizeni, mensiStrana)) priblizeni = static_cast<std::int16_t>(priblizeni + 5);
    return priblizeni;
}

std::int16_t PriblizeniKolecekDolu(std::int16_t priblizeni, std::uint32_t mensiStrana)
{
    if (priblizeni > 100) {
        std::int16_t nizsi = 100;
        for (std::int16_t krok : kKrokyNad100)
            if (krok < priblizeni) nizsi = krok;
        // Above 100 % the step down is refused when it would leave the shorter side small.
        return KratsiStranaMala(nizsi, mensiStrana) ? priblizeni : nizsi;
    }
    if (priblizeni < 5) return priblizeni;
    // A value off the grid snaps down (37 to 35); one on it drops by 5 (40 to 35). When the result
    // leaves the shorter side small, it is raised again by 5.
    int p = priblizeni % 5 != 0 ? priblizeni / 5 * 5 : priblizeni - 5;
    if (KratsiStranaMala(static_cast<std::int16_t>(p), mensiStrana)) p = p < 5 ? 5 : p + 5;
    return static_cast<std::int16_t>(std::max(p, 1));
}

std::int16_t PriblizeniKolecekNahoru(std::int16_t priblizeni)
{
    // 96 gives 95 + 5 = 100, and 95 gives 100 as well.
    if (priblizeni < 100) return static_cast<std::int16_t>(priblizeni / 5 * 5 + 5);
    for (std::int16_t krok : kKrokyNad100)
        if (krok > priblizeni) return krok;
    return priblizeni;
}

std::int16_t PriblizeniDoOkna(int sirka, int vyska, int klientSirka, int klientVyska)
{
    if (sirka <= 0 || vyska <= 0) return 100;
    const double meritko = std::min(double(klientSirka) / sirka, double(klientVyska) / vyska);
    // Equals the scale times 100, rounded to nearest: a 2000 x 1000 source in an 800 x 600 box
    // gives min(0.4, 0.6) = 40. A box larger than the source gives more than 100.
    return static_cast<std::int16_t>(std::nearbyint(sirka * meritko * 100.0 / sirka));
}

} // namespace kveldor
