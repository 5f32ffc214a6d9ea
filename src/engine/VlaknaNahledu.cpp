/*
 * Runs thumbnail jobs. Each worker takes one job at a time from the hand-over, builds its picture
 * and passes the result to the run's receiver. The controller takes each run, waits for it to
 * finish and reports its end to the same receiver. Both mark themselves busy only while they
 * handle work.
 */
#include "VlaknaNahledu.h"

namespace kveldor {

TVysledekNahledu ZpracujUlohuNahledu(const TUlohaNahledu& uloha, const TNastaveniNahledu& nastaveni,
                                     TPametNahledu& pamet)
{
    TVysledekNahledu vysledek;
    vysledek.Zaznam = uloha.Zaznam;
    // Samples the job brings are used as they are; otherwise they are read from the path, and a
    // failed read records its reason in Selhani and leaves no picture.
    vysledek.Vzorky = uloha.Vzorky ? uloha.Vzorky : NactiDataNahledu(uloha.Cesta, &vysledek.Selhani);
    if (vysledek.Vzorky) {
        // The buffer kept from this worker's previous job moves into the result, so the new
        // picture is prepared in that storage.
        vysledek.Obrazek = std::move(pamet.Obrazek);
        PripravBitmapuNahledu(*vysledek.Vzorky, nastaveni, pamet, vysledek.Obrazek);
    }
    return vysledek;
}

TVlaknoNahledu::TVlaknoNahledu(std::int32_t cislo, TPredavaniNahledu& predavani) : predavani_(predavani)
{
    CisloVlakna = cislo;
}

void TVlaknoNahledu::Execute()
{
    TPredavaniNahledu::TPrace prace;
    while (predavani_.VezmiPraci(prace)) {
        Necinne.store(false, std::memory_order_release);
        const TBehNahledu& beh = *prace.Beh;
        TVysledekNahledu vysledek = ZpracujUlohuNahledu(beh.Ulohy[prace.Index], beh.Nastaveni, pamet_);
        vysledek.Beh = prace.Cislo;
        beh.Prijemce->Hotov(vysledek);
        // If the receiver left the pixels in the result, they return to the worker for the next
        // job.
        if (vysledek.Obrazek.Pixely.data()) pamet_.Obrazek = std::move(vysledek.Obrazek);
        // The run is released before OdevzdejPraci, so the worker holds no reference to it between
        // jobs.
        prace.Beh.reset();
        Necinne.store(true, std::memory_order_release);
        predavani_.OdevzdejPraci();
    }
}

void TOvladaciVlaknoNahledu::Execute()
{
    TPredavaniNahledu::TPrace beh;
    while (predavani_.ZacniBeh(beh)) {
        Necinne.store(false, std::memory_order_release);
        const bool preruseno = predavani_.DokonciBeh();
        // Konec gets the run number and whether DokonciBeh reported the run as interrupted.
        beh.Beh->Prijemce->Konec(beh.Cislo, preruseno);
        beh.Beh.reset();
        Necinne.store(true, std::memory_order_release);
        predavani_.BehOhlasen();
    }
}

} // namespace kveldor
