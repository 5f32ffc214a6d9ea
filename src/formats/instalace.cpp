/*
 * Finds the running executable and tells an installed layout apart from a build tree.
 */
#include "instalace.h"

#include <system_error>

namespace kveldor {

namespace fs = std::filesystem;

fs::path CestaProgramu()
{
    std::error_code chyba;
    fs::path program = fs::read_symlink("/proc/self/exe", chyba);
    return chyba ? fs::path{} : program;
}

bool BeziZInstalace()
{
    const fs::path program = CestaProgramu();
    if (program.empty()) return false;
    std::error_code chyba;
    // For /usr/bin/kveldor this checks /usr/share/doc/kveldor; any error gives false.
    return fs::is_directory(program.parent_path().parent_path() / "share" / "doc" / "kveldor", chyba);
}

} // namespace kveldor
