/*
 * Keeps the current language: Sloty copies the entries that kPolozkySlotu names from one column
 * into QStrings. PrepniJazyk stores the index, refills Texty with those copies and only then emits
 * zmenen() on the one shared notifier, so a receiver already reads the new slots. Text does not
 * use the slots; it reads the column again through PolozkaTabulky on each call. Every helper here
 * treats any index other than kCestina as English.
 */
#include "jazyk.h"

namespace kveldor::ui {

extern const std::array<const char*, kPocetPolozek> kTabulkaCesky;
extern const std::array<const char*, kPocetPolozek> kTabulkaAnglicky;

namespace {

// The position in this list is the slot index, so Texty[i] holds the table row kPolozkySlotu[i];
// reordering it moves texts between slots for every reader of Texty.
constexpr std::array<TPolozkaTextu, kPocetSlotu> kPolozkySlotu = {
    kTextNazevProgramu,
    kTextHladkaInterpolaceNazev,
    kTextSouborJePoskozeny,
    kTextDatumSestaveni,
    kTextAutor,
    kTextNenalezenaKnihovnaLibraw,
    kTextSouborNelzeNacist,
    kTextSouborObsahujeRozsirenaData,
    kTextDesetinny,
    kTextCelociselny,
    kTextAutomaticky,
    kTextNaKliknuti,
    kTextVypnuto,
    kTextNeniOtevrenSoubor,
    kTextChybaSouboru,
    kTextRozliseni,
    kTextSouborSeNepodariloPresunout,
    kTextVarovani,
    kTextPrepocetDat,
    kTextNacteniDat,
    kTextHodnota,
    kTextPrekresleni,
    kTextChyba,
    kTextNelzeVytvoritSoubor,
    kTextNelzeOtevritStavajiciSoubor,
    kTextNelzeZapsatDoSouboru,
    kTextPocetSouboru,
    kTextUlozitZmenyOtazka,
    kTextUlozitHlavicku,
    kTextPridat,
    kTextUpravit,
    kTextNeniVybranoViceSouboru,
    kTextPuvodni,
    kTextUpraveny,
    kTextHodnotaMedianu,
    kTextPresunuto,
};

const std::array<const char*, kPocetPolozek>& Sloupec(unsigned jazyk)
{
    // Only 0 selects the Czech array; every other value falls through to English.
    return jazyk == kCestina ? kTabulkaCesky : kTabulkaAnglicky;
}

std::array<QString, kPocetSlotu> Sloty(unsigned jazyk)
{
    std::array<QString, kPocetSlotu> sloty;
    for (std::size_t slot = 0; slot < kPocetSlotu; ++slot) sloty[slot] = QString::fromUtf8(Sloupec(jazyk)[kPolozkySlotu[slot]]);
    return sloty;
}

} // namespace

// Czech until the settings choose, so the slots are never empty.
unsigned IndexJazyka = kCestina;
std::array<QString, kPocetSlotu> Texty = Sloty(kCestina);

const char* PolozkaTabulky(unsigned jazyk, std::size_t polozka)
{
    // An index above 1 or a row past 154 gives nullptr, which Text turns into an empty QString
    // rather than reading outside the arrays.
    if (jazyk > kAnglictina || polozka >= kPocetPolozek) return nullptr;
    return Sloupec(jazyk)[polozka];
}

QString Text(std::size_t polozka)
{
    const char* text = PolozkaTabulky(IndexJazyka, polozka);
    return text ? QString::fromUtf8(text) : QString();
}

unsigned JazykZKodu(std::string_view kod) { return kod == "CZE" ? kCestina : kAnglictina; }

const char* KodJazyka(unsigned index) { return index == kCestina ? "CZE" : "ENG"; }

kveldor::Jazyk JazykJadra(unsigned index)
{
    return index == kCestina ? kveldor::Jazyk::Cestina : kveldor::Jazyk::Anglictina;
}

void PrepniJazyk(unsigned index)
{
    // Any index but 0 is stored as 1, so IndexJazyka always stays a value that PolozkaTabulky
    // accepts.
    IndexJazyka = index == kCestina ? kCestina : kAnglictina;
    Texty = Sloty(IndexJazyka);
    emit OznameniJazyka().zmenen();
}

TOznameniJazyka& OznameniJazyka()
{
    // A function-local static gives exactly one notifier, created on first use, for both emitters
    // and receivers.
    static TOznameniJazyka oznameni;
    return oznameni;
}

} // namespace kveldor::ui
