// The culling table at the scale of a long night, in the real window under
// Qt's offscreen platform: the whole folder measured in the background, each
// column sorted, the memory the table and its cache add per file, and the
// second opening of the folder, whose table comes full from the cache.
// Usage: tabulka_metrik FOLDER
#include "ModelMetrik.h"
#include "PanelMetrik.h"
#include "hlavni.h"

#include "engine/Vlakna.h"
#include "formats/runlog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Reads the second field of /proc/self/statm, the resident pages, and multiplies it by the page
// size. For example, 25600 pages of 4096 bytes is 100 MiB. If the file can't be read, both fields
// stay 0 and the result is 0.
double RezidentniMiB()
{
    long stran = 0, rezidentni = 0;
    std::ifstream("/proc/self/statm") >> stran >> rezidentni;
    return double(rezidentni) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Checks `hotovo` before each round, so a finished condition returns true at once. Between checks
// it delivers queued events for up to 20 ms, letting background results reach the window. It
// returns false once `limitMs` has passed.
template <typename F> bool Pockej(F hotovo, double limitMs)
{
    const kveldor::Stopky stopky;
    while (!hotovo()) {
        if (stopky.Ms() > limitMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tabulka_metrik FOLDER\n");
        return 2;
    }
    // Must be set before the QApplication is constructed, where the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fresh configuration and cache folders, so the first opening starts with no cached table. The
    // cache files listed at the end are then only this run's.
    QTemporaryDir konfigurace, cache;
    qputenv("XDG_CONFIG_HOME", konfigurace.path().toUtf8());
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QApplication aplikace(argc, argv);
    const std::string slozka = std::filesystem::absolute(argv[1]).string() + "/";

    kveldor::TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();
    auto okno = std::make_unique<kveldor::Tfrm_hlavni>(vlakna);
    okno->PrvotniSpusteni();
    okno->show();
    QApplication::processEvents();
    okno->NactiAdresar(slozka, "");
    const std::size_t souboru = okno->Soubory().size();
    std::printf("files: %zu\n", souboru);

    kveldor::TRizeniMetrik& metriky = okno->Metriky();
    const kveldor::Stopky mereni;
    okno->findChild<QAction*>(QStringLiteral("mi_TabulkaMetrik"))->trigger();
    // Both conditions are needed: the run has stopped and there is one result per file. The limit
    // of 3600e3 ms is one hour.
    if (!Pockej([&] { return !metriky.MereniBezi() && metriky.PocetVysledku() == souboru; }, 3600e3)) {
        std::fprintf(stderr, "the run did not end within an hour\n");
        return 1;
    }
    // Per-file time is total ms over files. For example, 120000 ms for 1000 files prints 120.0 s
    // and 120.0 ms per file.
    std::printf("measured: %zu files in %.1f s (%.1f ms per file)\n", souboru, mereni.Ms() / 1000,
                mereni.Ms() / double(souboru));

    QHeaderView* hlavicka = metriky.Panel()->Tabulka()->horizontalHeader();
    // Each column is clicked twice; the second click on the same section is labelled as the
    // reversed order. `smer` only chooses the label. The signal is emitted directly on the GUI
    // thread, so the stopwatch spans the slots it runs.
    for (int sloupec = 0; sloupec < kveldor::TModelMetrik::kSloupcu; ++sloupec)
        for (int smer = 0; smer < 2; ++smer) {
            const kveldor::Stopky razeni;
            emit hlavicka->sectionClicked(sloupec);
            std::printf("sort by %s%s: %.2f ms\n",
                        qUtf8Printable(metriky.Model().headerData(sloupec, Qt::Horizontal, Qt::DisplayRole).toString()),
                        smer ? " (reversed)" : "", razeni.Ms());
        }
    okno->close();
    // The first window is destroyed before the second is made, so the second opening starts from
    // its own fresh state and the cache.
    okno.reset();

    // The second opening: the table hidden first, so that what showing it
    // adds is the table and the cache alone.
    okno = std::make_unique<kveldor::Tfrm_hlavni>(vlakna);
    okno->PrvotniSpusteni();
    okno->show();
    okno->NactiAdresar(slozka, "");
    QApplication::processEvents();
    // Taken after the folder has loaded and events have run, so the difference measures only what
    // showing the table adds.
    const double predTim = RezidentniMiB();
    kveldor::TRizeniMetrik& znovu = okno->Metriky();
    const kveldor::Stopky otevreni;
    okno->findChild<QAction*>(QStringLiteral("mi_TabulkaMetrik"))->trigger();
    // The result is ignored. After 60 s the run reports whatever it has.
    Pockej([&] { return znovu.PocetVysledku() == souboru; }, 60e3);
    const double plna = otevreni.Ms();
    QApplication::processEvents();
    const double poTom = RezidentniMiB();
    std::printf("reopened from the cache: table full in %.1f ms, %llu files measured again\n", plna,
                static_cast<unsigned long long>(znovu.PocetMereni()));
    // The resident growth is converted to bytes and divided by the file count. For example, 2.0
    // MiB over 1000 files is about 2097 bytes per file.
    std::printf("memory of the table and its cache: %.0f bytes per file (resident %.1f -> %.1f MiB)\n",
                (poTom - predTim) * 1024 * 1024 / double(souboru), predTim, poTom);
    std::error_code e;
    // With the error_code overload, a missing cache folder lists nothing instead of throwing.
    for (const auto& s : std::filesystem::directory_iterator(cache.path().toStdString() + "/kveldor", e))
        std::printf("cache file: %llu bytes, %.0f per file\n",
                    static_cast<unsigned long long>(std::filesystem::file_size(s.path())),
                    double(std::filesystem::file_size(s.path())) / double(souboru));
    okno->close();
    okno.reset();
    // Stopped only after the last window is gone, since each window was built on this pool.
    vlakna.ZastavAUvolniVlakna();
    return 0;
}
