/*
 * Opens a shared library from an override path or from a list of candidate names.
 */
#include "dynamicka_knihovna.h"

#include <cstdlib>

namespace kveldor {

void* OtevriKnihovnu(const char* promenna, std::initializer_list<const char*> jmena)
{
    // When the override is set, it is the only path tried.
    if (const char* jina = std::getenv(promenna); jina && *jina) return ::dlopen(jina, RTLD_NOW | RTLD_LOCAL);
    for (const char* jmeno : jmena)
        if (void* knihovna = ::dlopen(jmeno, RTLD_NOW | RTLD_LOCAL)) return knihovna;
    return nullptr;
}

} // namespace kveldor
