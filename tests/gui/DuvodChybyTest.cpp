// A failed load says why: the reader's own reason (cfitsio's, LibRaw's, the
// FITS reader's) under the status in the view's tooltip and the status
// bar's, in the run log line of that load and on a broken thumbnail; and
// the window tells of each damaged file what kveldor-cli info tells.
#include "hlavni.h"

#include "PanelNahledu.h"
#include "PanelStavu.h"
#include "RizeniNahledu.h"
#include "formats/NacteniSouboru.h"
#include "formats/runlog.h"

#include "HlaseniDialogu.h"
#include "KomprimovaneFits.h"
#include "PoskozeneFits.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;

// The run log's lines from the last start of a load of `cesta` on.
std::vector<std::string> RadkyNacteni(const fs::path& cesta)
{
    std::ifstream log(CestaLogu());
    std::vector<std::string> radky;
    for (std::string radek; std::getline(log, radek);) {
        if (radek == "Načítám soubor \"" + cesta.string() + "\"") radky.clear();
        radky.push_back(radek);
    }
    return radky;
}

// What kveldor-cli info says of a file: its status and its "error:" line.
std::pair<int, std::string> InfoCli(const fs::path& cesta)
{
    const test::VysledekProcesu info = test::SpustCli({"info", cesta.string()});
    std::istringstream vystup(info.vystup);
    int stav = -1;
    std::string chyba;
    for (std::string radek; std::getline(vystup, radek);) {
        if (radek.rfind("status: ", 0) == 0) stav = std::stoi(radek.substr(8));
        if (radek.rfind("error: ", 0) == 0) chyba = radek.substr(7);
    }
    return {stav, chyba};
}

class DuvodChyby : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri();
    }
    void TearDown() override { okno_.Zavri(); }

    // Loads `jmeno` of the folder; a message box it opens (LibRaw's words)
    // is closed.
    void Nacti(const std::string& jmeno)
    {
        test::HlaseniDialogu([&] { okno_->NactiAdresar(slozka_.cesta().string(), jmeno); });
    }
    QString NapovedaPohledu() const { return okno_->findChild<QScrollArea*>()->widget()->toolTip(); }
    // The reason line of the status panel's tooltip, which also holds the
    // status's text when the panel is too narrow for it.
    QString DuvodVeStavu() const
    {
        const QString posledni = okno_->findChild<TStavovyRadek*>()->Panel(2)->toolTip().split(QLatin1Char('\n')).last();
        return posledni.startsWith(QStringLiteral("Reason: ")) || posledni.startsWith(QStringLiteral("Důvod: "))
                   ? posledni
                   : QString();
    }

    DocasnaSlozka konfigurace_;
    DocasnaSlozka slozka_;
    test::SpusteneOkno okno_;
};

TEST_F(DuvodChyby, PohledStavovyRadekALogRikajiProc)
{
    // A tile-compressed file cut inside its tiles: cfitsio's reason.
    test::FitsFixture::Obraz(16, 200, 150).Data(std::vector<std::uint8_t>(200 * 150 * 2, 7)).Zapis(slozka_ / "plny.fits");
    test::KomprimujDlazdice(slozka_ / "plny.fits", slozka_ / "a_zkraceny.fits.fz", "GZIP_1", {200, 10});
    fs::remove(slozka_ / "plny.fits");
    fs::resize_file(slozka_ / "a_zkraceny.fits.fz", fs::file_size(slozka_ / "a_zkraceny.fits.fz") - 3000);
    fs::copy_file(test::SdilenaData("damaged/gen_heap_garbage_gzip.fits"), slozka_ / "b_poskozeny.fits");
    fs::copy_file(test::SdilenaData("raw/Nikon.nef"), slozka_ / "c_zkraceny.nef");
    std::map<std::string, std::string> duvody;
    for (const char* jmeno : {"a_zkraceny.fits.fz", "b_poskozeny.fits", "c_zkraceny.nef"}) {
        SCOPED_TRACE(jmeno);
        const fs::path cesta = slozka_ / jmeno;
        NactenySoubor jadro;
        NactiSoubor(cesta.string(), VolbyNacteni{}, jadro);
        ASSERT_NE(jadro.obraz.Stav, kNacteno);
        ASSERT_FALSE(jadro.obraz.Chyba.empty());
        const QString duvod = QStringLiteral("Reason: ") + QString::fromStdString(jadro.obraz.Chyba);

        Nacti(jmeno);
        EXPECT_EQ(okno_->Snimek().ChybaSouboru, jadro.obraz.Stav);
        EXPECT_EQ(okno_->TextPanelu(2), TextChyby(jadro.obraz.Stav)) << "the status's text stays generic";
        EXPECT_EQ(NapovedaPohledu(), TextChyby(jadro.obraz.Stav) + QLatin1Char('\n') + duvod);
        EXPECT_EQ(DuvodVeStavu(), duvod);
        const std::vector<std::string> log = RadkyNacteni(cesta);
        const auto nelze = std::find(log.begin(), log.end(), "Surová data nelze načíst");
        ASSERT_NE(nelze, log.end());
        ASSERT_NE(std::next(nelze), log.end());
        EXPECT_EQ(*std::next(nelze), "Důvod: " + jadro.obraz.Chyba);
        duvody[jmeno] = jadro.obraz.Chyba;
    }

    // The broken thumbnails' tooltips: the name, the status, the reason.
    okno_->findChild<QPushButton*>(QStringLiteral("tl_Nahledy"))->click();
    const auto konec = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    auto vseChybne = [&] {
        for (const TSoubor& s : okno_->Soubory())
            if (!okno_->RizeniNahledu().Chybny(s.IndexStruktury)) return false;
        return true;
    };
    while (std::chrono::steady_clock::now() < konec && (okno_->RizeniNahledu().GenerujiNahledy() || !vseChybne()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(vseChybne());
    for (int i = 0; i < int(okno_->Soubory().size()); ++i) {
        const std::string& nazev = okno_->Soubory()[std::size_t(i)].Nazev;
        EXPECT_EQ(okno_->PanelNahledu()->Napoveda(i),
                  QString::fromStdString(nazev) + QLatin1Char('\n') + TextChyby(kPoskozeny) +
                      QStringLiteral("\nReason: ") + QString::fromStdString(duvody[nazev]));
    }
    // Back to the single image: the selected RAW loads again and LibRaw's box opens.
    test::HlaseniDialogu([&] { okno_->findChild<QPushButton*>(QStringLiteral("tl_Nahledy"))->click(); });
    // The frame follows the language, the reason stays as the reader gave it.
    okno_->findChild<QAction*>(QStringLiteral("mi_JazykCesky"))->trigger();
    EXPECT_TRUE(DuvodVeStavu().startsWith(QStringLiteral("Důvod: "))) << DuvodVeStavu().toStdString();

    // A good file takes the reason away.
    test::FitsFixture::Obraz(8, 20, 20).Data(std::vector<std::uint8_t>(400, 9)).Zapis(slozka_ / "d_dobry.fits");
    Nacti("d_dobry.fits");
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
    EXPECT_TRUE(NapovedaPohledu().isEmpty());
    EXPECT_TRUE(DuvodVeStavu().isEmpty());
}

TEST_F(DuvodChyby, OknoACliRikajiOPoskozenychTotez)
{
    for (const test::PripadPoskozeni& p : test::PoskozeneFits()) {
        SCOPED_TRACE(p.popis);
        const fs::path cesta = slozka_ / "poskozeny.fit";
        test::ZapisSoubor(cesta, p.bajty);
        const auto [stav, chyba] = InfoCli(cesta);
        ASSERT_EQ(stav, p.stav);
        Nacti("poskozeny.fit");
        EXPECT_EQ(okno_->Snimek().ChybaSouboru, stav);
        if (stav == kNacteno) continue;
        EXPECT_EQ(okno_->TextPanelu(2).toStdString(), ZpravaStavu(std::uint8_t(stav), Jazyk::Anglictina));
        const QString duvod = chyba.empty() ? QString() : QStringLiteral("Reason: ") + QString::fromStdString(chyba);
        EXPECT_EQ(DuvodVeStavu(), duvod);
    }
}

} // namespace
} // namespace kveldor
