// Libraries loaded by name while the program runs (dlopen), so that the
// program starts and works without them.
#pragma once

#include <dlfcn.h>

#include <initializer_list>

namespace kveldor {

// The library that the environment variable `promenna` names when it is set,
// else the first of `jmena` that loads; null when none does.
void* OtevriKnihovnu(const char* promenna, std::initializer_list<const char*> jmena);

// Binds `funkce` to the library's symbol `jmeno`; false when it lacks it.
template <typename F> bool Vaz(void* knihovna, const char* jmeno, F& funkce)
{
    funkce = reinterpret_cast<F>(::dlsym(knihovna, jmeno));
    return funkce != nullptr;
}

} // namespace kveldor
