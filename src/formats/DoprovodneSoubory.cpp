/*
 * Decides whether a file name is a side file of a listed image.
 */
#include "DoprovodneSoubory.h"

#include "pripony.h"

namespace kveldor {

bool JeDoprovodny(std::string_view jmeno, std::string_view soubor)
{
    const std::size_t tecka = soubor.rfind('.');
    // A name without a full stop is its own base.
    const std::string_view zaklad = tecka == std::string_view::npos ? soubor : soubor.substr(0, tecka);
    if (jmeno.size() <= zaklad.size() || jmeno.substr(0, zaklad.size()) != zaklad || jmeno[zaklad.size()] != '.')
        return false;
    return !JePodporovany(jmeno);
}

} // namespace kveldor
