/*
 * Creates the engine's worker pools and thumbnail threads, and tears them down in a fixed order,
 * logging each step with its duration. Creation gives the three job pools and the thumbnail
 * workers the same count. It then starts the controller, which shares the hand-over state with the
 * thumbnail workers. Shutdown first asks every thread to stop and wakes those waiting for a job.
 * It then waits on each group in turn with a bounded wait and frees it.
 */
#include "Vlakna.h"

#include "formats/runlog.h"

#include <string>
#include <thread>

namespace kveldor {

namespace {

// The bound in milliseconds passed to every Uvolni and PockejNaKonec call below.
constexpr int kLimitUkonceniMs = 1000;

void ZapisTrvani(const Stopky& stopky) { ZapisDoLoguF("Trvalo to %.3f ms", stopky.Ms()); }

} // namespace

unsigned PocetLogickychProcesoru()
{
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown; 1 keeps every pool non-empty.
    return n == 0 ? 1 : n;
}

// The run log opens first, so that it outlives the pools even when both are
// static: the shutdown writes its lines into it.
TPracovniVlakna::TPracovniVlakna() { OtevriLog(); }

TPracovniVlakna::~TPracovniVlakna() { ZastavAUvolniVlakna(); }

void TPracovniVlakna::VytvorVlakna(unsigned pocet)
{
    // With `pocet` 0 on a machine reporting 8, each of the three pools gets 8 workers, and 8
    // thumbnail workers plus the controller follow.
    PocetVlaken = pocet == 0 ? PocetLogickychProcesoru() : pocet;
    ZapisDoLogu("Počet dostupných vláken: " + std::to_string(PocetVlaken));
    PocetVlakenNahledu = PocetVlaken;
    for (unsigned i = 0; i < PocetVlaken; ++i) {
        VlaknaPrepoctu.PridejNove();
        VlaknaPrumerovani.PridejNove();
        VlaknaPreskakovani.PridejNove();
    }
    for (unsigned j = 0; j < PocetVlakenNahledu; ++j) {
        VlaknaNahledu.push_back(
            std::make_unique<TVlaknoNahledu>(static_cast<std::int32_t>(j + 1), PredavaniNahledu));
        VlaknaNahledu.back()->Spust();
    }
    OvladaciVlaknoNahledu = std::make_unique<TOvladaciVlaknoNahledu>(PredavaniNahledu);
    OvladaciVlaknoNahledu->Spust();
}

void TPracovniVlakna::ZastavAUvolniVlakna()
{
    // The controller exists only between VytvorVlakna and the end of this method, so a repeated
    // call, or one made before creation, returns at once.
    if (!OvladaciVlaknoNahledu) return;
    ZapisDoLogu("Zastavuji vlákna pro přepočet, průměrování a přeskakování");
    VlaknaPrepoctu.PozadujUkonceni();
    VlaknaPrumerovani.PozadujUkonceni();
    VlaknaPreskakovani.PozadujUkonceni();
    for (auto& vlakno : VlaknaNahledu) vlakno->PozadujUkonceni();
    // The pool events are set only after every stop request, so a worker woken from its wait finds
    // the request already there.
    VlaknaPrepoctu.Udalost.Nastav();
    VlaknaPrumerovani.Udalost.Nastav();
    VlaknaPreskakovani.Udalost.Nastav();
    OvladaciVlaknoNahledu->PozadujUkonceni();
    // The thumbnail threads leave their loops only when the hand-over gives no more work, so it is
    // ended before any of them is waited on.
    PredavaniNahledu.Ukonci();

    ZapisDoLogu("Uvolňuji vlákna přepočtu obrazu");
    Stopky stopky;
    VlaknaPrepoctu.Uvolni(kLimitUkonceniMs);
    ZapisTrvani(stopky);

    ZapisDoLogu("Uvolňuji vlákna pro průměrování");
    stopky.Restart();
    VlaknaPrumerovani.Uvolni(kLimitUkonceniMs);
    ZapisTrvani(stopky);

    ZapisDoLogu("Uvolňuji vlákna pro přeskakování");
    stopky.Restart();
    VlaknaPreskakovani.Uvolni(kLimitUkonceniMs);
    ZapisTrvani(stopky);

    ZapisDoLogu("Zastavuji a uvolňuji vlákno ovládání náhledů");
    stopky.Restart();
    // The controller is waited on and freed before the thumbnail workers.
    PockejNaKonec(*OvladaciVlaknoNahledu, kLimitUkonceniMs);
    OvladaciVlaknoNahledu.reset();
    ZapisTrvani(stopky);

    ZapisDoLogu("Uvolňuji vlákna pro vytváření náhledů");
    stopky.Restart();
    for (auto& vlakno : VlaknaNahledu) {
        PockejNaKonec(*vlakno, kLimitUkonceniMs);
        vlakno.reset();
    }
    ZapisTrvani(stopky);

    ZapisDoLogu("Uvolňuji pole s definicemi vláken");
    stopky.Restart();
    VlaknaNahledu.clear();
    ZapisTrvani(stopky);

    ZapisDoLogu("Všechna vlákna jsou zastavena a uvolněna z paměti");
}

} // namespace kveldor
