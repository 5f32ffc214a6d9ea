// Synchronisation objects of the worker pools: an event with manual or
// automatic reset, and a count of unfinished workers the driver can wait on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace kveldor {

class TUdalost {
public:
    enum class Reset { Manualni, Automaticky };
    TUdalost(std::string nazev, Reset reset) : nazev_(std::move(nazev)), automaticky_(reset == Reset::Automaticky) {}
    TUdalost(const TUdalost&) = delete;
    TUdalost& operator=(const TUdalost&) = delete;

    void Nastav();
    void Resetuj();
    // Blocks until the event is set; an automatic-reset event is reset by
    // the waiter it releases.
    void Cekej();
    // Blocks until the event is set by a later Nastav than the one the
    // caller last saw. A pool worker that has finished its job while the
    // driver still holds the manual event set therefore sleeps instead of
    // cycling through the wait.
    void CekejNaDalsi(std::uint64_t& videnaGenerace);
    bool Nastavena() const;
    const std::string& Nazev() const { return nazev_; }

private:
    const std::string nazev_;
    const bool automaticky_;
    mutable std::mutex mutex_;
    std::condition_variable zmena_;
    bool nastavena_ = false;
    std::uint64_t generace_ = 0; // counts the transitions to the set state
};

// How many workers of a job have not finished yet.
class TZbyvajiciPrace {
public:
    void Nastav(unsigned pocet);
    void Odecti();
    void Cekej();

private:
    std::mutex mutex_;
    std::condition_variable hotovo_;
    unsigned zbyva_ = 0;
};

} // namespace kveldor
