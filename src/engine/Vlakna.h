// The engine's worker pools, created once before any window and stopped
// once when the main window closes. The owner (the main window, the
// command-line tool, a test) holds one TPracovniVlakna.
#pragma once

#include "VlaknaNahledu.h"
#include "VlaknaPrepoctu.h"

#include <memory>
#include <vector>

namespace kveldor {

class TPracovniVlakna {
public:
    TPracovniVlakna();
    ~TPracovniVlakna();
    TPracovniVlakna(const TPracovniVlakna&) = delete;
    TPracovniVlakna& operator=(const TPracovniVlakna&) = delete;

    // Creates N workers in each pool, N thumbnail workers and the controller,
    // N being `pocet`, or the logical processor count when it is 0.
    void VytvorVlakna(unsigned pocet = 0);
    // Stops and frees every thread (at most 1000 ms of waiting per thread),
    // writing the run-log lines of each step. Safe to call twice.
    void ZastavAUvolniVlakna();

    unsigned PocetVlaken = 0;
    unsigned PocetVlakenNahledu = 0;
    TVlaknaPrepoctu VlaknaPrepoctu{"spust"};
    TVlaknaPrumerovani VlaknaPrumerovani{"prumeruj"};
    TVlaknaPreskakovani VlaknaPreskakovani{"preskakuj"};
    TPredavaniNahledu PredavaniNahledu; // runs of the thumbnail workers
    std::vector<std::unique_ptr<TVlaknoNahledu>> VlaknaNahledu;
    std::unique_ptr<TOvladaciVlaknoNahledu> OvladaciVlaknoNahledu;
};

// The logical processor count the platform reports, at least 1.
unsigned PocetLogickychProcesoru();

} // namespace kveldor
