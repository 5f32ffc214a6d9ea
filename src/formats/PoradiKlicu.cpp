/*
 * Parses and writes the stored keyword order and applies it to a header table; the table given
 * stays untouched and a new one is built at each call.
 */
#include "PoradiKlicu.h"

namespace kveldor {

std::vector<std::string> NactiPoradiKlicu(std::string_view ulozeny)
{
    std::vector<std::string> poradi;
    while (!ulozeny.empty()) {
        // A missing ";" gives npos, so substr takes the rest and the loop ends after it; "a;;b;"
        // gives a and b.
        const std::size_t strednik = ulozeny.find(';');
        const std::string_view polozka = ulozeny.substr(0, strednik);
        if (!polozka.empty()) poradi.push_back(OrizniNa255(polozka));
        if (strednik == std::string_view::npos) break;
        ulozeny.remove_prefix(strednik + 1);
    }
    return poradi;
}

std::string UlozenyTextPoradi(const std::vector<std::string>& poradi)
{
    std::string text;
    for (std::size_t i = 0; i < poradi.size(); ++i) {
        if (i > 0) text += ';';
        text += poradi[i];
    }
    return text;
}

TabulkaHlavicky SeradPodlePoradiKlicu(const TabulkaHlavicky& vPoradiSouboru, const std::vector<std::string>& poradi)
{
    std::vector<Tpar> pary;
    pary.reserve(vPoradiSouboru.size());
    // Each card carries a used flag, so a listed keyword moves one card and the cards left over
    // can follow in file order.
    for (const RadekTabulky& radek : vPoradiSouboru) pary.push_back({radek.Klic, radek.Hodnota, false});
    TabulkaHlavicky zobrazene;
    zobrazene.reserve(pary.size());
    for (const std::string& klic : poradi) {
        // A keyword listed twice moves its first card once, never a card twice.
        for (Tpar& par : pary) {
            if (par.Klic != klic) continue;
            if (!par.Pouzito) zobrazene.push_back({par.Klic, par.Hodnota});
            par.Pouzito = true;
            break;
        }
    }
    for (const Tpar& par : pary)
        if (!par.Pouzito) zobrazene.push_back({par.Klic, par.Hodnota});
    return zobrazene;
}

} // namespace kveldor
