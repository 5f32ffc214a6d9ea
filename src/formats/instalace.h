// Where this program stands: run from its build tree or a copied folder (the
// run log may go beside it), or installed under a prefix (PREFIX/bin beside
// PREFIX/share/doc/kveldor), where nothing is written beside the executable.
#pragma once

#include <filesystem>

namespace kveldor {

// The running executable (empty when /proc/self/exe cannot be read).
std::filesystem::path CestaProgramu();
// Whether the executable runs from an installed layout.
bool BeziZInstalace();

} // namespace kveldor
