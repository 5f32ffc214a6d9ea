// The program's start and end around the message loop, apart from main() so
// that the tests can run it whole.
#pragma once

#include <QStringList>

#include <optional>

namespace kveldor {

// Creates the pools, the windows and the settings, opens the folder of the
// first argument (after the program name) once the loop runs, runs the loop
// and returns its exit code. Needs a QApplication.
int SpustProgram(const QStringList& argumenty);

// --help and --version, answered before any window or display is needed:
// the exit code when one of them was given.
std::optional<int> OdpovezNaInformacniVolbu(int argc, char** argv);

} // namespace kveldor
