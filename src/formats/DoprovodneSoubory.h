// Companions of a listed image: the side files that travel with it when it
// is moved out of the folder (its XML sidecar, a backup of its header, a
// JPEG export), told apart from other images that merely share its base name.
#pragma once

#include <string_view>

namespace kveldor {

// True when `jmeno` is a companion of the listed file `soubor`: it begins
// with `soubor` without its last extension, followed by a full stop, and is
// not itself a file of the list's kinds. For x.fit: x.xml, x.fit.bak and
// x.jpg are companions; x.fits, x.cr2, x.ser, x2.fit and x.fit itself are not.
bool JeDoprovodny(std::string_view jmeno, std::string_view soubor);

} // namespace kveldor
