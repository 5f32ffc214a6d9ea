#include "VlaknaNahledu.h"

#include <string>

namespace kveldor {

TVlaknoNahledu::TVlaknoNahledu(std::int32_t cislo)
    : Udalost("nahled_" + std::to_string(cislo), TUdalost::Reset::Automaticky)
{
    CisloVlakna = cislo;
    Necinne.store(true, std::memory_order_release);
}

void TVlaknoNahledu::Execute()
{
    for (;;) {
        Pracuje.store(false, std::memory_order_release);
        Udalost.Cekej();
        Pracuje.store(true, std::memory_order_release);
        if (!Hotovo.load(std::memory_order_acquire)) {
            if (Necinne.load(std::memory_order_acquire)) break;
            if (PraceNahledu* prace = Prace.load(std::memory_order_acquire)) prace->Zpracuj(*this);
            Hotovo.store(true, std::memory_order_release);
            Udalost.Resetuj();
        }
        if (UkonceniPozadovano()) break;
    }
    Pracuje.store(false, std::memory_order_release);
}

void TOvladaciVlaknoNahledu::Execute()
{
    for (;;) {
        spust_.Cekej();
        if (!Necinne.load(std::memory_order_acquire) && !Zastavit.load(std::memory_order_acquire)) {
            GenerujiNahledy.store(true, std::memory_order_release);
            if (PraceOvladace* prace = Prace.load(std::memory_order_acquire)) prace->Rozdel(*this);
        }
        Necinne.store(true, std::memory_order_release);
        GenerujiNahledy.store(false, std::memory_order_release);
        // Reset before reporting the end, so that a run requested at once
        // after the report is not swallowed.
        spust_.Resetuj();
        dokonceny_.Nastav();
        if (UkonceniPozadovano()) break;
    }
}

} // namespace kveldor
