/*
 * Builds the per-file record from a measurement, and reads a file's identity key from its size and
 * modification time.
 */
#include "ZaznamMetrik.h"

#include <sys/stat.h>

namespace kveldor {

static_assert(sizeof(TZaznamMetrik) <= 64, "the record is kept for every file of a folder");

std::optional<TKlicSouboru> KlicSouboru(const std::string& cesta)
{
    struct stat s {};
    if (::stat(cesta.c_str(), &s) != 0) return std::nullopt;
    // The seconds and nanoseconds of st_mtim are joined into one count of nanoseconds.
    return TKlicSouboru{static_cast<std::uint64_t>(s.st_size),
                        std::int64_t(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec};
}

TZaznamMetrik ZaznamMetrik(const TMetrikySouboru& mereni, const TKlicSouboru& klic)
{
    TZaznamMetrik z;
    z.klic = klic;
    // A SER video or a failed load keeps the defaults: state Nenacteno, NaN figures and zero
    // stars.
    if (mereni.soubor.duvod == TDuvod::Ser || mereni.soubor.duvod == TDuvod::Nenacteno) return z;
    const TMetrikySnimku& m = mereni.metriky;
    z.stav = m.Zmereno() ? TStavZaznamu::Zmereno : TStavZaznamu::Nezmereno;
    z.duvod = m.Duvod;
    z.obraz = m.Obraz;
    z.hvezd = m.Hvezd;
    z.hvezdTvaru = m.HvezdTvaru;
    z.fwhm = static_cast<float>(m.Fwhm);
    z.hfr = static_cast<float>(m.Hfr);
    z.excentricita = static_cast<float>(m.Excentricita);
    z.pozadi = m.Pozadi;
    z.sum = m.Sum;
    return z;
}

} // namespace kveldor
