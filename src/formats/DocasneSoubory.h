// The safe writer's temporary files: their names, their removal when the
// process is interrupted (SIGINT, SIGTERM, SIGHUP), and the removal of those
// a process killed outright (or cut off by a power failure) left behind.
#pragma once

#include <string>

namespace kveldor {

// Every temporary file starts so: hidden, with no extension the viewer lists.
inline constexpr const char* kPredponaDocasneho = ".kveldor-zapis-";

// The mkostemp template of a temporary file in `slozka`: the prefix, this
// process's id, then six random characters (".kveldor-zapis-1234-XXXXXX").
std::string VzorDocasneho(const std::string& slozka);

// Creates the temporary file from the template (filled in place), holds an
// exclusive flock on it while it is open, and puts it on the list removed
// when the process is interrupted. -1 and errno on failure.
int VytvorDocasny(std::string& vzor);
// The file was renamed or removed: off the list.
void OdeberDocasny(const std::string& cesta);

// Removes the temporary files in `slozka` whose writer is gone: nobody holds
// their lock and the process named in them no longer runs. A file with no
// process in its name (written by an earlier version, which held no lock)
// goes when it has not changed for an hour. Files still being written are
// never touched.
void UklidOpusteneDocasne(const std::string& slozka);

} // namespace kveldor
