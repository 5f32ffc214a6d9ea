// The frame every worker thread shares: a long-lived thread with a 4 MiB
// stack, a terminate request, a finished state and the idle flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

namespace kveldor {

class PracovniVlakno {
public:
    static constexpr std::size_t kZasobnik = 4u << 20;

    PracovniVlakno() = default;
    PracovniVlakno(const PracovniVlakno&) = delete;
    PracovniVlakno& operator=(const PracovniVlakno&) = delete;
    virtual ~PracovniVlakno();

    // Starts the thread; it enters Execute at once. Throws std::system_error
    // when the platform refuses a thread.
    void Spust();
    void PozadujUkonceni() { ukoncit_.store(true, std::memory_order_release); }
    // The thread has left Execute (or never ran).
    bool Skoncilo() const { return skoncilo_.load(std::memory_order_acquire); }
    // Waits until the thread has left Execute. Every derived class calls it
    // in its destructor, before its own members go away.
    void Pockej();

    std::int32_t CisloVlakna = 0; // 1-based
    // True when there is nothing to do for this wake-up. Written by one side,
    // read by the other: release on the store, acquire on the load.
    std::atomic<bool> Necinne{true};

protected:
    virtual void Execute() = 0;
    bool UkonceniPozadovano() const { return ukoncit_.load(std::memory_order_acquire); }

private:
    static void* Vstup(void* vlakno);

    pthread_t vlakno_{};
    bool bezi_ = false;
    std::atomic<bool> ukoncit_{false};
    std::atomic<bool> skoncilo_{true};
};

} // namespace kveldor
