#include "DatumPozorovani.h"

#include "FitsReader.h"
#include "KartyFits.h"
#include "ZdrojFits.h"
#include "pripony.h"

#include <exception>

namespace kveldor {

std::string DatumPozorovani(const std::string& cesta)
{
    if (!JeFits(cesta)) return {};
    try {
        const ZdrojFits zdroj(cesta);
        const auto ctecka = zdroj.Ctecka();
        ctecka->CtiHlavicku(); // the cards are there also when the image is not
        for (const RadekTabulky& karta : ctecka->Hlavicka)
            if (karta.Klic == "DATE-OBS") return HodnotaKarty(karta.Hodnota);
    } catch (const std::exception&) {
        // An unreadable file has no date; it is listed last.
    }
    return {};
}

} // namespace kveldor
