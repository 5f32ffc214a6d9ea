/*
 * Starts the worker's pthread with a larger stack, joins it at most once, and runs Execute on the
 * new thread through a static entry that marks the worker finished when Execute returns.
 */
#include "PracovniVlakno.h"

#include <cerrno>
#include <system_error>

namespace kveldor {

PracovniVlakno::~PracovniVlakno() { Pockej(); }

void PracovniVlakno::Spust()
{
    pthread_attr_t atributy;
    pthread_attr_init(&atributy);
    // Where the platform refuses the size, the default stack serves as well:
    // the work itself needs very little.
    pthread_attr_setstacksize(&atributy, kZasobnik);
    // Cleared before the thread exists, so a Skoncilo read right after Spust cannot see the old
    // true while the thread is still starting.
    skoncilo_.store(false, std::memory_order_release);
    int chyba = pthread_create(&vlakno_, &atributy, &Vstup, this);
    if (chyba == EINVAL) chyba = pthread_create(&vlakno_, nullptr, &Vstup, this);
    pthread_attr_destroy(&atributy);
    if (chyba != 0) {
        skoncilo_.store(true, std::memory_order_release);
        throw std::system_error(chyba, std::generic_category(), "pthread_create");
    }
    bezi_ = true;
}

void PracovniVlakno::Pockej()
{
    if (!bezi_) return;
    pthread_join(vlakno_, nullptr);
    bezi_ = false;
}

void* PracovniVlakno::Vstup(void* vlakno)
{
    auto* ja = static_cast<PracovniVlakno*>(vlakno);
    ja->Execute();
    ja->skoncilo_.store(true, std::memory_order_release);
    return nullptr;
}

} // namespace kveldor
