/*
 * Starts the program: worker threads, then the main window, its first setup and showing it. The
 * first folder is opened only once the event loop runs. The informational options are answered
 * beforehand by a separate function, without any window.
 */
#include "Program.h"

#include "hlavni.h"

#include "engine/Vlakna.h"
#include "formats/Stranky.h"
#include "formats/runlog.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace kveldor {

int SpustProgram(const QStringList& argumenty)
{
    PonechavejUvolneneBloky();
    // Declared before the window, so the window, which is given the threads, is destroyed first
    // when the function returns.
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();

    ZapisDoLogu("Vytváření formulářů");
    Tfrm_hlavni hlavni(vlakna);

    ZapisDoLogu("Inicializace proměnných");
    hlavni.PrvotniSpusteni();

    ZapisDoLogu("Spuštění hlavního formuláře");
    hlavni.show();
    // Only the first argument after the program name is used, as a file or folder; without one,
    // the string is empty.
    const std::string parametr = argumenty.size() > 1 ? argumenty.at(1).toStdString() : std::string();
    // A zero-delay single shot runs once the event loop has started, so the window is already
    // shown when the folder opens. The window outlives exec(), so capturing it by reference is
    // sound, and the string is held by value.
    QTimer::singleShot(0, &hlavni, [&hlavni, parametr] { hlavni.OtevriPrvniAdresar(parametr); });
    const int kod = QApplication::exec();
    ZapisDoLogu("Konec aplikace");
    return kod;
}

// Scans every argument; the first -v/--version or -h/--help prints to stdout and gives exit code
// 0.
std::optional<int> OdpovezNaInformacniVolbu(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("kveldor %s\n", KVELDOR_VERZE);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Usage: kveldor [FILE|FOLDER]\n"
                "A fast viewer for astronomical and photographic images: FITS frames, SER videos\n"
                "and camera RAW files.\n\n"
                "  FILE       opens the folder of FILE and shows FILE\n"
                "  FOLDER     opens FOLDER on its first file\n"
                "  (none)     opens the folder shown last; without one, the program's own\n"
                "             folder (an installed program: the home folder)\n\n"
                "Options:\n"
                "  -h, --help     print this help and exit\n"
                "  -v, --version  print the version and exit\n"
                "Qt's own options (for example -platform offscreen) are accepted as well.\n\n"
                "Settings are kept in $XDG_CONFIG_HOME/kveldor/nastaveni.ini (by default\n"
                "~/.config/kveldor/). The run log is kveldor.log beside the executable when that\n"
                "folder is writable and the program is not installed, otherwise in\n"
                "$XDG_STATE_HOME/kveldor/ (by default ~/.local/state/kveldor/).\n");
            return 0;
        }
    }
    // No informational option: the program runs normally.
    return std::nullopt;
}

} // namespace kveldor
