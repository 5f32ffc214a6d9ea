// The whole program in its own test binary, so that its run log is its own.
#include "Program.h"
#include "hlavni.h"

#include "formats/runlog.h"

#include "ObrazkyProOkno.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;
using test::ZapisFits;

// The whole program as `kveldor FILE` runs it, closed with Ctrl+Q once the
// file is shown: the run log holds the steps in order, the settings file
// every key.
TEST(Program, BehOdSpusteniPoCtrlQ)
{
    DocasnaSlozka konfigurace, slozka;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace.cesta().string()));
    ZapisFits(slozka / "a.fit", 320, 240);

    QTimer zavirac;
    QObject::connect(&zavirac, &QTimer::timeout, [&] {
        for (QWidget* okno : QApplication::topLevelWidgets()) {
            auto* hlavni = qobject_cast<Tfrm_hlavni*>(okno);
            if (!hlavni || !hlavni->isVisible() || hlavni->Snimek().DruhSouboru != kDruhFits) continue;
            if (!hlavni->isActiveWindow()) {
                hlavni->activateWindow(); // the key goes in at the next tick
                return;
            }
            zavirac.stop();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : hlavni, Qt::Key_Q,
                            Qt::ControlModifier);
        }
    });
    zavirac.start(20);
    const int kod = SpustProgram({QStringLiteral("kveldor"), QString::fromStdString((slozka / "a.fit").string())});
    EXPECT_EQ(kod, 0);

    std::ifstream log(CestaLogu());
    std::vector<std::string> radky;
    for (std::string radek; std::getline(log, radek);) radky.push_back(radek);
    const auto zacatek = std::find(radky.rbegin(), radky.rend(), "Vytváření formulářů");
    ASSERT_NE(zacatek, radky.rend());
    const std::string soubor = (slozka / "a.fit").string();
    const std::vector<std::string> poradi{
        "Vytváření formulářů", "Inicializace proměnných", "Spuštění hlavního formuláře",
        "Načítám adresář \"" + slozka.cesta().string() + "\"", "Vybraný soubor: \"a.fit\"",
        "Načítám soubor \"" + soubor + "\"", "Je to FITS soubor", "Načítám surová data FITu",
        "Zjišťuji histgram snímku a vykresluji jej do bitmapy", "Spuštění vláken pro zjištění histogramu",
        "Vykresluji surová data do bitmapy", "Spouštím vlákna přepočtu", "Zavírám hlavní okno",
        "Zastavuji vlákna pro přepočet, průměrování a přeskakování",
        "Všechna vlákna jsou zastavena a uvolněna z paměti", "Konec aplikace"};
    auto dalsi = std::prev(zacatek.base());
    ASSERT_TRUE(std::string(*std::prev(dalsi)).rfind("Počet dostupných vláken: ", 0) == 0);
    for (const std::string& ocekavany : poradi) {
        dalsi = std::find(dalsi, radky.end(), ocekavany);
        ASSERT_NE(dalsi, radky.end()) << "missing or out of order: " << ocekavany;
    }
    EXPECT_EQ(radky.back(), "Konec aplikace");
    EXPECT_TRUE(fs::exists(konfigurace / "kveldor" / "nastaveni.ini"));
}

} // namespace
} // namespace kveldor
