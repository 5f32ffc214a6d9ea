/*
 * Reads the typed culling rules, checks each frame's figures against them and prints rules and
 * verdicts back in the same form. One table in TPravidlo's order gives each rule its names, its
 * sign and whether it takes a per cent, and both parsing and printing go through it. TSberMedianu
 * collects star counts and backgrounds so that the two per-cent rules compare with folder medians
 * taken once every frame is added.
 */
#include "PravidlaVyrazeni.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kveldor {

namespace {

struct TPopisPravidla {
    TPravidlo pravidlo;
    const char* nazev;   // as typed and printed
    const char* nazev2;  // a longer spelling also read, or null
    char znamenko;
    bool procent;        // of the folder's median
};

// Must list the rules in TPravidlo's order, since TextPravidla indexes it by the enum's value.
constexpr TPopisPravidla kPopisy[kPocetPravidel] = {
    {TPravidlo::Fwhm, "fwhm", nullptr, '>', false},
    {TPravidlo::Hfr, "hfr", nullptr, '>', false},
    {TPravidlo::Excentricita, "ecc", "eccentricity", '>', false},
    {TPravidlo::Hvezdy, "stars", nullptr, '<', true},
    {TPravidlo::Pozadi, "background", nullptr, '>', true},
    {TPravidlo::Sum, "noise", nullptr, '>', false},
};

// Takes its argument by value because nth_element reorders it. For an even count the lower middle
// is the largest of the first half after partitioning: for {4, 1, 3, 2}, pul = 2, v[2] becomes 3,
// the first half's maximum is 2, and the median is 2.5.
double Median(std::vector<double> v)
{
    const std::size_t pul = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + pul, v.end());
    if (v.size() % 2) return v[pul];
    const double dolni = *std::max_element(v.begin(), v.begin() + pul);
    return (dolni + v[pul]) / 2;
}

std::string Oriznute(const std::string& s)
{
    const auto zacatek = s.find_first_not_of(" \t");
    if (zacatek == std::string::npos) return {};
    return s.substr(zacatek, s.find_last_not_of(" \t") - zacatek + 1);
}

std::string KratkeCislo(double v)
{
    char text[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // 4.5 prints as 4.5.
    const auto [konec, chyba] = std::to_chars(text, text + sizeof text, v);
    return chyba == std::errc() ? std::string(text, konec) : std::string("?");
}

// One "name<op>number[%]" item into `pravidla`; empty, or why not.
std::string CtiPolozku(const std::string& polozka, TPravidlaVyrazeni& pravidla)
{
    const auto op = polozka.find_first_of("<>");
    if (op == std::string::npos) return "\"" + polozka + "\" is not a rule such as fwhm>4.5";
    const std::string nazev = Oriznute(polozka.substr(0, op));
    const TPopisPravidla* popis = nullptr;
    for (const TPopisPravidla& p : kPopisy)
        if (nazev == p.nazev || (p.nazev2 && nazev == p.nazev2)) popis = &p;
    if (!popis) return "\"" + nazev + "\" is none of fwhm, hfr, ecc, stars, background, noise";
    const std::string priklad = std::string(popis->nazev) + popis->znamenko + (popis->procent ? "60%" : "4.5");
    // The sign must be the rule's own, so stars>60% is refused with a hint rather than read as
    // some other rule.
    if (polozka[op] != popis->znamenko)
        return std::string(popis->nazev) + " takes " + popis->znamenko + " (as " + priklad + ")";
    std::string cislo = Oriznute(polozka.substr(op + 1));
    // A trailing per cent sign is cut off first and must then agree with the rule: stars<60 and
    // fwhm>4.5% are both refused.
    const bool procent = !cislo.empty() && cislo.back() == '%';
    if (procent) cislo.pop_back();
    if (procent != popis->procent)
        return std::string(popis->nazev) + (popis->procent ? " takes a per cent of the folder's median"
                                                           : " takes a number, not a per cent") +
               " (as " + priklad + ")";
    double limit = 0;
    const auto [konec, chyba] = std::from_chars(cislo.data(), cislo.data() + cislo.size(), limit);
    // from_chars must consume the whole text, so 4.5x or "4.5 3" fail, and the limit must be
    // finite and above zero.
    if (cislo.empty() || chyba != std::errc() || konec != cislo.data() + cislo.size() || !std::isfinite(limit) ||
        limit <= 0)
        return "\"" + polozka + "\": the limit must be a number above 0";
    if (popis->pravidlo == TPravidlo::Excentricita && limit >= 1)
        return "\"" + polozka + "\": eccentricity lies below 1";
    // A limit already set through either of the rule's names (ecc and eccentricity) makes the
    // whole list invalid.
    if (pravidla[popis->pravidlo]) return std::string(popis->nazev) + " is given twice";
    pravidla[popis->pravidlo] = limit;
    return {};
}

} // namespace

bool TPravidlaVyrazeni::Prazdna() const
{
    return std::none_of(std::begin(limity), std::end(limity), [](const auto& l) { return l.has_value(); });
}

void TSberMedianu::Pridej(const TMetrikySnimku& m)
{
    // A measured frame always adds its star count but its background only when finite, so the two
    // medians may rest on different counts.
    if (!m.Zmereno()) return;
    hvezd_.push_back(m.Hvezd);
    if (std::isfinite(m.Pozadi)) pozadi_.push_back(m.Pozadi);
}

TMedianySlozky TSberMedianu::Mediany() const
{
    TMedianySlozky v;
    if (!hvezd_.empty()) v.hvezd = Median(hvezd_);
    if (!pozadi_.empty()) v.pozadi = Median(pozadi_);
    return v;
}

std::vector<TPravidlo> PorusenaPravidla(const TMetrikySnimku& m, const TPravidlaVyrazeni& pravidla,
                                        const TMedianySlozky& mediany)
{
    std::vector<TPravidlo> v;
    if (!m.Zmereno()) return v;
    // NaN compares false: a figure the frame lacks breaks nothing.
    const auto nad = [&](TPravidlo p, double hodnota) {
        if (pravidla[p] && hodnota > *pravidla[p]) v.push_back(p);
    };
    nad(TPravidlo::Fwhm, m.Fwhm);
    nad(TPravidlo::Hfr, m.Hfr);
    nad(TPravidlo::Excentricita, m.Excentricita);
    // With stars<60% and a folder median of 200 stars, a frame with fewer than 0.6 × 200 = 120
    // stars breaks the rule; without a median the rule is skipped.
    if (pravidla[TPravidlo::Hvezdy] && mediany.hvezd &&
        m.Hvezd < *pravidla[TPravidlo::Hvezdy] / 100 * *mediany.hvezd)
        v.push_back(TPravidlo::Hvezdy);
    if (pravidla[TPravidlo::Pozadi] && mediany.pozadi &&
        m.Pozadi > *pravidla[TPravidlo::Pozadi] / 100 * *mediany.pozadi)
        v.push_back(TPravidlo::Pozadi);
    nad(TPravidlo::Sum, m.Sum);
    return v;
}

std::optional<TPravidlaVyrazeni> CtiPravidla(const std::string& text, std::string& chyba)
{
    TPravidlaVyrazeni pravidla;
    std::size_t zacatek = 0;
    while (zacatek <= text.size()) {
        // A missing comma counts as the text's end, so the last item is read too; the loop stops
        // once zacatek passes the end, and empty items are skipped.
        const std::size_t carka = std::min(text.find(',', zacatek), text.size());
        const std::string polozka = Oriznute(text.substr(zacatek, carka - zacatek));
        zacatek = carka + 1;
        if (polozka.empty()) continue;
        chyba = CtiPolozku(polozka, pravidla);
        if (!chyba.empty()) return std::nullopt;
    }
    if (pravidla.Prazdna()) {
        chyba = "no rule given (as fwhm>4.5,stars<60%)";
        return std::nullopt;
    }
    chyba.clear();
    return pravidla;
}

std::string TextPravidla(TPravidlo pravidlo, const TPravidlaVyrazeni& pravidla)
{
    const TPopisPravidla& p = kPopisy[static_cast<int>(pravidlo)];
    return std::string(p.nazev) + p.znamenko + KratkeCislo(pravidla[pravidlo].value_or(0)) + (p.procent ? "%" : "");
}

std::string TextVerdiktu(const std::vector<TPravidlo>& porusena, const TPravidlaVyrazeni& pravidla)
{
    if (porusena.empty()) return "keep";
    std::string text;
    for (const TPravidlo p : porusena) {
        // A comma goes before each rule after the first, as in fwhm>4.5,stars<60%.
        if (!text.empty()) text += ',';
        text += TextPravidla(p, pravidla);
    }
    return text;
}

} // namespace kveldor
