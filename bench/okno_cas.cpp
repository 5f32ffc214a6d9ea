// Times the viewer's window on one file: the load through the file list,
// histogram, automatic stretch, mapping, and the first paint of the view
// scaled to the window, under Qt's offscreen platform.
// Usage: okno_cas FILE [RUNS]; prints "window: <min> ms (median <m> ms)" over
// all runs and the same for the runs after the first ("next frames").
#include "hlavni.h"

#include "engine/Vlakna.h"
#include "formats/runlog.h"

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: okno_cas FILE [RUNS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir konfigurace;
    qputenv("XDG_CONFIG_HOME", konfigurace.path().toUtf8());
    std::filesystem::create_directories(konfigurace.path().toStdString() + "/kveldor");
    // The automatic level mode and scale to window, as a user looking at a night's frames has them.
    std::ofstream(konfigurace.path().toStdString() + "/kveldor/nastaveni.ini")
        << "[okno]\nsirka=1000\nvyska=650\n[nastaveni]\npamatovat=3\nskalovat=1\n";

    QApplication aplikace(argc, argv);
    const std::filesystem::path soubor = std::filesystem::absolute(argv[1]);
    const int behu = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    kveldor::TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();
    kveldor::Tfrm_hlavni okno(vlakna);
    okno.PrvotniSpusteni();
    okno.show();
    QApplication::processEvents();
    QWidget* pohled = okno.findChild<QScrollArea*>()->widget();

    std::vector<double> casy;
    for (int i = 0; i < behu; ++i) {
        const kveldor::Stopky stopky;
        okno.NactiAdresar(soubor.parent_path().string(), soubor.filename().string());
        pohled->repaint();
        casy.push_back(stopky.Ms());
    }
    std::printf("%s\n", qUtf8Printable(okno.TextPanelu(5)));
    okno.close();
    // The first load meets fresh buffers; later ones reuse them, as when a
    // user steps through frames of one size.
    const auto vypis = [](const char* co, std::vector<double> hodnoty) {
        std::sort(hodnoty.begin(), hodnoty.end());
        std::printf("%s: %.3f ms (median %.3f ms)\n", co, hodnoty.front(), hodnoty[hodnoty.size() / 2]);
    };
    vypis("window", casy);
    if (casy.size() > 1) vypis("next frames", std::vector<double>(casy.begin() + 1, casy.end()));
    return 0;
}
