// kveldor: the viewer. Pools before windows, the windows, the settings,
// then the message loop; the first folder opens once the loop runs.
#include "hlavni.h"

#include "engine/Vlakna.h"
#include "formats/runlog.h"
#include "support/Dialog.h"
#include "support/OknoLimit.h"
#include "support/OknoOProgramu.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

static void NactiZdroje() { Q_INIT_RESOURCE(ikony); }

int main(int argc, char** argv)
{
    QApplication aplikace(argc, argv);
    NactiZdroje();

    kveldor::TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();

    kveldor::ZapisDoLogu("Vytváření formulářů");
    kveldor::Tfrm_hlavni hlavni(vlakna);

    kveldor::ZapisDoLogu("Inicializace proměnných");
    hlavni.PrvotniSpusteni();

    kveldor::ZapisDoLogu("Spuštění hlavního formuláře");
    hlavni.show();
    const QStringList argumenty = QApplication::arguments();
    const std::string parametr = argumenty.size() > 1 ? argumenty.at(1).toStdString() : std::string();
    QTimer::singleShot(0, &hlavni, [&hlavni, parametr] { hlavni.OtevriPrvniAdresar(parametr); });
    const int kod = QApplication::exec();
    kveldor::ZapisDoLogu("Konec aplikace");
    return kod;
}
