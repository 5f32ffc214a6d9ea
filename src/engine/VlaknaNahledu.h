// The frame of the thumbnail workers and their controller. What a worker
// does with its file and how the controller hands files out is supplied by
// the thumbnail subsystem through the two work interfaces.
#pragma once

#include "PracovniVlakno.h"
#include "Udalost.h"

namespace kveldor {

class TVlaknoNahledu;
class TOvladaciVlaknoNahledu;

class PraceNahledu {
public:
    virtual ~PraceNahledu() = default;
    // Makes the thumbnail of the file at vlakno.IndexSouboru.
    virtual void Zpracuj(TVlaknoNahledu& vlakno) = 0;
};

class PraceOvladace {
public:
    virtual ~PraceOvladace() = default;
    // One run: hands the files to free thumbnail workers and waits for them.
    virtual void Rozdel(TOvladaciVlaknoNahledu& ovladac) = 0;
};

class TVlaknoNahledu final : public PracovniVlakno {
public:
    explicit TVlaknoNahledu(std::int32_t cislo);
    ~TVlaknoNahledu() override { Pockej(); }

    std::atomic<bool> Hotovo{false}; // false until the first file is finished
    std::atomic<std::int32_t> IndexSouboru{0};
    std::atomic<bool> Pracuje{false};
    std::int64_t SpolecnaSpodniMez = 0;
    float SpolecneMeritko = 1;
    TUdalost Udalost; // "nahled_" + number, automatic reset
    // Set before a run hands out files; read by the worker after its wake-up.
    std::atomic<PraceNahledu*> Prace{nullptr};

protected:
    void Execute() override;
};

class TOvladaciVlaknoNahledu final : public PracovniVlakno {
public:
    // Starts not idle and not stopped, so that a run requested before the
    // thread first waits is still carried out.
    TOvladaciVlaknoNahledu(TUdalost& spust, TUdalost& dokonceny) : spust_(spust), dokonceny_(dokonceny)
    {
        Necinne.store(false, std::memory_order_release);
    }
    ~TOvladaciVlaknoNahledu() override { Pockej(); }

    std::atomic<bool> Zastavit{false};
    std::atomic<std::int32_t> CilovyIndex{-1};
    std::atomic<bool> GenerujiNahledy{false};
    std::atomic<PraceOvladace*> Prace{nullptr};

protected:
    void Execute() override;

private:
    TUdalost& spust_;
    TUdalost& dokonceny_;
};

} // namespace kveldor
