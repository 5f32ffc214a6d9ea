// Runs of thumbnail generation and their hand-over between the GUI (or any
// other owner), the controller thread and the thumbnail workers: one state
// under one mutex, so that no request, job or end can be missed.
#pragma once

#include "BitmapaNahledu.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kveldor {

// One file of a run, described by value: a worker never looks at the
// owner's lists, which may change while it works.
struct TUlohaNahledu {
    std::int32_t Zaznam = 0; // the owner's record of the file (not its list position)
    std::string Cesta;
    std::shared_ptr<const TVzorkyNahledu> Vzorky; // samples already built; null: read the file
};

struct TVysledekNahledu {
    std::uint64_t Beh = 0; // the run's number, as Spust returned it
    std::int32_t Zaznam = 0;
    std::shared_ptr<const TVzorkyNahledu> Vzorky; // null: the file gives no thumbnail
    TSelhaniNahledu Selhani;                       // then: why
    TBitmapa Obrazek;                              // empty when Vzorky is null
};

// Takes a run's results (on the worker threads, any order) and its end (on
// the controller thread, after every result of the run).
class PrijemceNahledu {
public:
    virtual ~PrijemceNahledu() = default;
    // A receiver that keeps the picture moves it out; one that only reads it
    // leaves it, and the worker draws its next thumbnail into the same memory.
    virtual void Hotov(TVysledekNahledu& vysledek) = 0;
    // `preruseno`: the run was replaced or stopped before all its jobs were
    // given out.
    virtual void Konec(std::uint64_t beh, bool preruseno) = 0;
};

struct TBehNahledu {
    std::vector<TUlohaNahledu> Ulohy; // in the order they are served
    TNastaveniNahledu Nastaveni;
    std::shared_ptr<PrijemceNahledu> Prijemce;
};

class TPredavaniNahledu {
public:
    // Requests a run and returns its number at once. A run still handing out
    // its jobs stops doing so; a requested run not yet started is replaced.
    std::uint64_t Spust(std::shared_ptr<const TBehNahledu> beh);
    // `ZastavNahledy`: drops a requested run, stops handing out jobs and
    // returns once the jobs given out are done and the end was reported.
    void Zastav();
    // `GenerujiNahledy`: a run is requested or under way.
    bool GenerujiNahledy() const;
    // Wakes every thread for good; the next waits return false.
    void Ukonci();

    // The workers' side: waits for a job of the current run (false: leave).
    struct TPrace {
        std::shared_ptr<const TBehNahledu> Beh;
        std::uint64_t Cislo = 0;
        std::size_t Index = 0;
    };
    bool VezmiPraci(TPrace& prace);
    void OdevzdejPraci();

    // The controller's side: waits for a requested run and makes it current
    // (false: leave), then waits until its jobs are out and done.
    bool ZacniBeh(TPrace& beh);
    bool DokonciBeh(); // true when the run was cut short
    void BehOhlasen();  // the end was reported: the run is over

private:
    mutable std::mutex mutex_;
    std::condition_variable zmena_;
    std::shared_ptr<const TBehNahledu> pozadovany_, bezici_;
    std::uint64_t cisloPozadovaneho_ = 0, cisloBeziciho_ = 0, posledniCislo_ = 0;
    std::size_t dalsi_ = 0;   // next job of the current run
    std::size_t venku_ = 0;   // jobs given out and not yet done
    bool prerusit_ = false;   // the current run gives out no more jobs
    bool ukoncit_ = false;
};

} // namespace kveldor
