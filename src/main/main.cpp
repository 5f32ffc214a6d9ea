// kveldor: the viewer.
#include "Program.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv)
{
    if (const auto kod = kveldor::OdpovezNaInformacniVolbu(argc, argv)) return *kod;
    // A write past the file-size limit fails with an error the exports
    // report, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication aplikace(argc, argv);
    return kveldor::SpustProgram(QApplication::arguments());
}
