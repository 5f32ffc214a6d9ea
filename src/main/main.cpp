// kveldor: the viewer.
#include "Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const auto kod = kveldor::OdpovezNaInformacniVolbu(argc, argv)) return *kod;
    QApplication aplikace(argc, argv);
    return kveldor::SpustProgram(QApplication::arguments());
}
