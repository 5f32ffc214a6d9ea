// The culling table's measuring in the background: one thread that drives a
// pool of its own, file after file in the order given, with every result and
// the run's end handed to the GUI thread. It waits between files while the
// window's work (a load, a stretch) runs, measures a file again when it
// changed while being measured, and at the end measures once more whatever
// changed since.
#pragma once

#include "engine/VysledekMetrik.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kveldor {

class TMereniNaPozadi : public QObject {
public:
    struct TUloha {
        std::int32_t zaznam = 0;
        std::string cesta;
    };
    // Called on the GUI thread with the run that produced them.
    std::function<void(std::uint64_t beh, std::int32_t zaznam, const TVysledekMetrik& v)> PriVysledku;
    std::function<void(std::uint64_t beh)> PriKonci;

    TMereniNaPozadi(unsigned vlaken, QObject* rodic = nullptr);
    ~TMereniNaPozadi() override;

    // Stops a run under way, then starts one over `ulohy`; its number.
    std::uint64_t Spust(std::vector<TUloha> ulohy, bool nahledRaw);
    // Returns when the thread has ended; what it still posted is dropped by
    // the run number.
    void Zastav();
    bool Bezi() const { return bezi_; }
    std::uint64_t Beh() const { return beh_; }

    // Nested: while any pause holds, no new file is started.
    void Pozastav(bool pozastavit);

private:
    void Mer(std::uint64_t beh, std::vector<TUloha> ulohy, bool nahledRaw);
    bool Pokracovat(); // waits out a pause; false when asked to stop

    unsigned vlaken_;
    std::thread vlakno_;
    std::uint64_t beh_ = 0;
    bool bezi_ = false;
    std::mutex zamek_;
    std::condition_variable podminka_;
    int pauzy_ = 0;
    bool zastavit_ = false;
};

} // namespace kveldor
