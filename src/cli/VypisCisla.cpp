/*
 * Formats a double as the shortest decimal text that reads back as the same value.
 */
#include "Prikazy.h"

#include <charconv>

namespace kveldor::cli {

std::string KratkeCislo(double hodnota)
{
    char text[32];
    const auto [konec, chyba] = std::to_chars(text, text + sizeof text, hodnota);
    // "?" is returned when to_chars fails.
    return chyba == std::errc() ? std::string(text, konec) : std::string("?");
}

} // namespace kveldor::cli
