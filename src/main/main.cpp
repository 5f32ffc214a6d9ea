// kveldor: the viewer.
#include "Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplikace(argc, argv);
    return kveldor::SpustProgram(QApplication::arguments());
}
