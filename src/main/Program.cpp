#include "Program.h"

#include "hlavni.h"

#include "engine/Vlakna.h"
#include "formats/runlog.h"

#include <QApplication>
#include <QTimer>

namespace kveldor {

int SpustProgram(const QStringList& argumenty)
{
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna();

    ZapisDoLogu("Vytváření formulářů");
    Tfrm_hlavni hlavni(vlakna);

    ZapisDoLogu("Inicializace proměnných");
    hlavni.PrvotniSpusteni();

    ZapisDoLogu("Spuštění hlavního formuláře");
    hlavni.show();
    const std::string parametr = argumenty.size() > 1 ? argumenty.at(1).toStdString() : std::string();
    QTimer::singleShot(0, &hlavni, [&hlavni, parametr] { hlavni.OtevriPrvniAdresar(parametr); });
    const int kod = QApplication::exec();
    ZapisDoLogu("Konec aplikace");
    return kod;
}

} // namespace kveldor
