/*
 * Turns one file's measurement into the compact result the table keeps, and formats that result as
 * the text fields `metrics` prints or a CSV line holds. Numbers go through std::to_chars, so the
 * text does not depend on the locale.
 */
#include "VysledekMetrik.h"

#include "StatistikySouboru.h"

#include <charconv>
#include <cmath>

namespace kveldor {

TVysledekMetrik VysledekMetrik(const TMetrikySouboru& mereni, const TKlicSouboru& klic)
{
    TVysledekMetrik v;
    v.klic = klic;
    v.metriky = mereni.metriky;
    v.zmereno = mereni.Zmereno();
    v.meritko = mereni.meritko;
    // The reason text is filled only for a file without figures.
    if (!v.zmereno) v.duvod = TextDuvoduSouboru(mereni);
    const TStatistikySouboru& s = mereni.soubor.statistiky;
    v.kanalu = static_cast<std::uint8_t>(s.Kanalu());
    v.celaCisla = s.CelaCisla;
    v.median = {s.Hodnoty.MedianR, s.Hodnoty.MedianG, s.Hodnoty.MedianB};
    return v;
}

std::string Desetinne(double v, int desetin)
{
    if (!std::isfinite(v)) return {};
    char text[64];
    // Fixed notation, e.g. 2.5 with 3 decimals gives "2.500"; a result that does not fit the 64
    // bytes yields an empty string.
    const auto [konec, chyba] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, desetin);
    return chyba == std::errc() ? std::string(text, konec) : std::string();
}

std::string Platne(double v)
{
    if (!std::isfinite(v)) return {};
    char text[64];
    // General notation to 6 significant digits: 1234567 gives "1.23457e+06", 0.5 gives "0.5".
    const auto [konec, chyba] = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
    return chyba == std::errc() ? std::string(text, konec) : std::string();
}

std::vector<std::string> PoleMetrik(const TVysledekMetrik& v)
{
    if (!v.zmereno) return {"not measured: " + v.duvod};
    const TMetrikySnimku& k = v.metriky;
    const auto cislo = [](std::string s) { return s.empty() ? std::string("-") : s; };
    std::string median = FormatujHodnotu(v.median[0], v.celaCisla);
    // Channels after the first are appended with "/", so a grey file prints a single median.
    for (unsigned i = 1; i < v.kanalu; ++i) {
        median += '/';
        median += FormatujHodnotu(v.median[i], v.celaCisla);
    }
    return {std::to_string(k.Hvezd),
            cislo(Desetinne(k.Fwhm, 3)),
            cislo(Desetinne(k.Hfr, 3)),
            cislo(Desetinne(k.Excentricita, 3)),
            cislo(Platne(k.Pozadi)),
            cislo(Platne(k.Sum)),
            median,
            TextObrazu(k.Obraz)};
}

std::string CsvPole(const std::string& s)
{
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string v = "\"";
    // Each quote is doubled inside the surrounding quotes: a"b becomes "a""b".
    for (const char c : s) v += c == '"' ? std::string("\"\"") : std::string(1, c);
    return v + "\"";
}

} // namespace kveldor
