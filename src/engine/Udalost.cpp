/*
 * Implements the event and the countdown with one mutex and one condition variable each. State
 * changes under the lock, notifications follow after it, and every wait rechecks its predicate so
 * spurious wakeups pass harmlessly.
 */
#include "Udalost.h"

namespace kveldor {

void TUdalost::Nastav()
{
    {
        const std::lock_guard zamek(mutex_);
        // The generation rises only when the event goes from unset to set, so calling Nastav on an
        // already set event releases no CekejNaDalsi waiter a second time.
        if (!nastavena_) ++generace_;
        nastavena_ = true;
    }
    // An automatic event wakes one waiter, since the first to pass resets it; a manual one wakes
    // every waiter.
    if (automaticky_)
        zmena_.notify_one();
    else
        zmena_.notify_all();
}

void TUdalost::Resetuj()
{
    const std::lock_guard zamek(mutex_);
    nastavena_ = false;
}

void TUdalost::Cekej()
{
    std::unique_lock zamek(mutex_);
    zmena_.wait(zamek, [this] { return nastavena_; });
    if (automaticky_) nastavena_ = false;
}

void TUdalost::CekejNaDalsi(std::uint64_t& videnaGenerace)
{
    std::unique_lock zamek(mutex_);
    zmena_.wait(zamek, [&] { return nastavena_ && generace_ != videnaGenerace; });
    videnaGenerace = generace_;
    if (automaticky_) nastavena_ = false;
}

bool TUdalost::Nastavena() const
{
    const std::lock_guard zamek(mutex_);
    return nastavena_;
}

void TZbyvajiciPrace::Nastav(unsigned pocet)
{
    const std::lock_guard zamek(mutex_);
    zbyva_ = pocet;
}

void TZbyvajiciPrace::Odecti()
{
    bool posledni;
    {
        const std::lock_guard zamek(mutex_);
        // Only the call that brings the count to zero notifies the waiters.
        posledni = --zbyva_ == 0;
    }
    if (posledni) hotovo_.notify_all();
}

void TZbyvajiciPrace::Cekej()
{
    std::unique_lock zamek(mutex_);
    hotovo_.wait(zamek, [this] { return zbyva_ == 0; });
}

} // namespace kveldor
