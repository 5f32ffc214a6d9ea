// A pool of long-lived workers driven by the job protocol: the driver writes
// every worker's job descriptor, clears its idle flag, sets the pool's
// manual-reset event, waits until every worker has reported completion and
// resets the event. Nothing is allocated and no thread is created per job.
#pragma once

#include "PracovniVlakno.h"
#include "Udalost.h"

#include "formats/RozdelovacPrace.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kveldor {

class TPoolUloh;

// A pool without workers (never filled, or already shut down) refuses every
// job: a caller must not go on as if an unread buffer had been filled.
struct TBezPracovniku : std::runtime_error {
    TBezPracovniku() : std::runtime_error("the worker pool has no threads") {}
};

// What a job runs on each worker: the argument is the worker's 0-based
// index, through which the job reads that worker's descriptor.
using PraceVlakna = FunctionRef<void(unsigned index)>;

// A worker of a job pool with the descriptor fields every job uses.
class TVlaknoUlohy : public PracovniVlakno {
public:
    explicit TVlaknoUlohy(TPoolUloh& pool) : pool_(pool) {}
    ~TVlaknoUlohy() override { Pockej(); }

    std::int64_t Od = 0; // first element of this worker's slice
    std::int64_t Do = 0; // one past the last element
    float DobaBehu = 0;  // milliseconds of the last job
    // Set by the worker when its job is done, cleared by the driver.
    std::atomic<bool> Dokonceno{false};

protected:
    void Execute() override;

private:
    TPoolUloh& pool_;
};

class TPoolUloh : public RozdelovacPrace {
public:
    explicit TPoolUloh(std::string nazevUdalosti) : Udalost(std::move(nazevUdalosti), TUdalost::Reset::Manualni) {}
    ~TPoolUloh() override;

    // Takes a worker, numbers it and starts it.
    void Pridej(std::unique_ptr<TVlaknoUlohy> vlakno);
    unsigned PocetVlaken() const { return static_cast<unsigned>(vlakna_.size()); }
    // Throws TBezPracovniku when there is nobody to run a job.
    void OverPracovniky() const
    {
        if (vlakna_.empty()) throw TBezPracovniku();
    }
    TVlaknoUlohy& Vlakno(unsigned index) { return *vlakna_[index]; }

    // Runs `prace` once on every worker and returns when all have finished.
    // The caller has written each worker's descriptor. Only one thread may
    // drive a pool, and never from inside one of its jobs. Throws
    // TBezPracovniku when the pool has no workers.
    void SpustAPockej(PraceVlakna prace);

    // Slices [0, pocet) as the drivers do: worker i takes i × c .. (i + 1) × c
    // with c = pocet / N, the last one also the remainder.
    unsigned PocetUseku() const override { return PocetVlaken(); }
    void Proved(std::uint64_t pocet, PraceUseku prace) override;

    // Shutdown, step by step: idle and terminate request for every worker;
    // then the owner sets the event; then Uvolni waits (at most `limitMs`
    // per thread, polling every 5 ms) and frees the workers.
    void PozadujUkonceni();
    void Uvolni(int limitMs);

    TUdalost Udalost;

private:
    friend class TVlaknoUlohy;
    std::vector<std::unique_ptr<TVlaknoUlohy>> vlakna_;
    const PraceVlakna* prace_ = nullptr;
    TZbyvajiciPrace zbyva_;
};

// Typed access to the workers of one pool class.
template <typename TVlakno> class TPool final : public TPoolUloh {
public:
    using TPoolUloh::TPoolUloh;
    TVlakno& operator[](unsigned index) { return static_cast<TVlakno&>(Vlakno(index)); }
    void PridejNove() { Pridej(std::make_unique<TVlakno>(*this)); }
};

// Waits until the thread has left its loop, at most `limitMs` (polling every
// 5 ms, re-sending the terminate request); the caller frees it afterwards,
// which waits for the thread in any case.
void PockejNaKonec(PracovniVlakno& vlakno, int limitMs);

} // namespace kveldor
