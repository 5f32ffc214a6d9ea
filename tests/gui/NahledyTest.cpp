// Thumbnail mode in the real window: the grid's layout, scrolling and cell
// size, clicks kept in step with the list, the Up and Down keys, and runs
// that meet a reload, a deletion, a sort, a level change or the close; a
// rewritten file's thumbnail dropped.
#include "PanelNahledu.h"
#include "RizeniNahledu.h"
#include "hlavni.h"

#include "engine/Vlakna.h"
#include "support/Sipka.h"

#include "ObrazkyProOkno.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;
using test::ZapisFits;

class Nahledy : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri(QSize(1600, 800));
    }
    void TearDown() override { okno_.Zavri(); }

    // Files "f00.fit" .. with widths 20 + i, so that each picture tells its file.
    void Slozka(int pocet, const std::string& vybrany = "f00.fit")
    {
        for (int i = 0; i < pocet; ++i) ZapisFits(slozka_ / Jmeno(i), 20 + i, 16);
        okno_->NactiAdresar(slozka_.cesta().string(), vybrany);
    }
    static std::string Jmeno(int i) { return "f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".fit"; }

    TPanelNahledu* Panel() const { return okno_->PanelNahledu(); }
    QPushButton* Tlacitko() const { return okno_->findChild<QPushButton*>(QStringLiteral("tl_Nahledy")); }

    void Prepni()
    {
        Tlacitko()->click();
        QApplication::processEvents();
    }

    // Lets the queued results in until the run has ended and every cell
    // shows a picture; the generous limit only guards against a hang.
    bool PockejNaNahledy()
    {
        const auto konec = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < konec) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!okno_->RizeniNahledu().GenerujiNahledy() && VseMaObrazek()) {
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    bool VseMaObrazek() const
    {
        for (const TSoubor& s : okno_->Soubory())
            if (!okno_->RizeniNahledu().Obrazek(std::int32_t(s.IndexStruktury))) return false;
        return true;
    }
    // Every cell shows the picture of its own file (width 20 + its number).
    void KazdaBunkaSvuj() const
    {
        for (const TSoubor& s : okno_->Soubory()) {
            const QImage* obrazek = okno_->RizeniNahledu().Obrazek(std::int32_t(s.IndexStruktury));
            ASSERT_TRUE(obrazek) << s.Nazev;
            EXPECT_EQ(obrazek->width(), 20 + std::stoi(s.Nazev.substr(1, 2))) << s.Nazev;
        }
    }

    void Sipka(const char* jmeno) const
    {
        QTest::mouseClick(okno_->findChild<ui::TSipka*>(QLatin1String(jmeno)), Qt::LeftButton);
    }
    void Klik(int pozice, Qt::KeyboardModifiers modifikatory = Qt::NoModifier)
    {
        QTest::mouseClick(Panel(), Qt::LeftButton, modifikatory, Panel()->ObdelnikBunky(pozice).center());
    }
    void Kolecko(int krok, Qt::KeyboardModifiers modifikatory)
    {
        const QPointF bod(20, 20);
        QWheelEvent udalost(bod, Panel()->mapToGlobal(bod), QPoint(), QPoint(0, krok), Qt::NoButton, modifikatory,
                            Qt::NoScrollPhase, false);
        QApplication::sendEvent(Panel(), &udalost);
    }
    void Klavesa(Qt::Key klavesa)
    {
        Panel()->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : okno_.get(), klavesa);
    }
    // A panel width of `sloupcu` cells at the smallest size.
    void SirkaNaSloupce(int sloupcu)
    {
        Panel()->setFixedWidth(sloupcu * 170 + Panel()->ScrollBar1()->sizeHint().width() + 5);
        QApplication::processEvents();
    }

    DocasnaSlozka konfigurace_;
    DocasnaSlozka slozka_;
    test::SpusteneOkno okno_;
};

TEST_F(Nahledy, ModeSwitchesPanelsAndCaptionsAndFillsEveryCell)
{
    Slozka(6);
    Prepni();
    EXPECT_TRUE(okno_->RezimNahledu());
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Tlacitko()->text(), QStringLiteral("Single frame"));
    ASSERT_TRUE(PockejNaNahledy());
    KazdaBunkaSvuj();
    // Each cell writes its file's name under the picture: white on a cell's
    // dark grey, black on the chosen cell's yellow.
    const QImage obraz = Panel()->grab().toImage();
    const int radek = Panel()->fontMetrics().height();
    const auto pixelyNazvu = [&](int pozice, auto jePismo) {
        const QRect bunka = Panel()->ObdelnikBunky(pozice);
        int pocet = 0;
        for (int y = bunka.bottom() - radek; y < bunka.bottom(); ++y)
            for (int x = bunka.left(); x <= bunka.right(); ++x) pocet += jePismo(qGray(obraz.pixel(x, y)));
        return pocet;
    };
    ASSERT_EQ(okno_->SeznamSouboru()->currentRow(), 0);
    EXPECT_GT(pixelyNazvu(1, [](int seda) { return seda > 200; }), 10) << "white on grey";
    EXPECT_GT(pixelyNazvu(0, [](int seda) { return seda < 60; }), 10) << "black on the chosen cell";
    Prepni();
    EXPECT_FALSE(okno_->RezimNahledu());
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(Tlacitko()->text(), QStringLiteral("Thumbnails"));
}

TEST_F(Nahledy, EmptyListOnlySwitchesThePanels)
{
    okno_->NactiAdresar(slozka_.cesta().string(), "");
    Prepni();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_FALSE(okno_->RizeniNahledu().GenerujiNahledy());
}

TEST_F(Nahledy, UpAndDownMoveByOneRow)
{
    Slozka(12, "f02.fit");
    Prepni();
    SirkaNaSloupce(5);
    ASSERT_EQ(Panel()->PocetSloupcu(), 5);
    Klavesa(Qt::Key_Down);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 7);
    Klavesa(Qt::Key_Down);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 11);
    Klavesa(Qt::Key_Up);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 6);

    // A panel narrower than one cell still has one column.
    Panel()->setFixedWidth(60);
    QApplication::processEvents();
    EXPECT_EQ(Panel()->PocetSloupcu(), 1);
    Klavesa(Qt::Key_Up);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 5);
    Klavesa(Qt::Key_Down);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 6);
}

TEST_F(Nahledy, CtrlWheelSizesAndTheScrollBar)
{
    Slozka(4);
    Prepni();
    SirkaNaSloupce(4);
    Panel()->setFixedHeight(300);
    QApplication::processEvents();
    EXPECT_FALSE(Panel()->ScrollBar1()->isVisible()) << "one row fits";

    Kolecko(-120, Qt::ControlModifier);
    EXPECT_EQ(Panel()->VelikostNahledu(), 150);
    for (int i = 0; i < 12; ++i) Kolecko(120, Qt::ControlModifier);
    EXPECT_EQ(Panel()->VelikostNahledu(), 400);
    // Now the rows no longer fit: the bar spans the total height.
    QScrollBar* bar = Panel()->ScrollBar1();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(Panel()->PocetSloupcu(), 1);
    EXPECT_EQ(Panel()->CelkovaVyska(), 4 * 420);
    EXPECT_EQ(bar->maximum() + bar->pageStep(), Panel()->CelkovaVyska());
    Kolecko(-120, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 120);
    EXPECT_EQ(Panel()->ObdelnikBunky(0).top(), 10 - 120);
}

TEST_F(Nahledy, ClicksFollowTheListSelection)
{
    Slozka(8, "f01.fit");
    Prepni();
    QListWidget* seznam = okno_->SeznamSouboru();

    // Shift with no current item selects from the first position.
    {
        const QSignalBlocker blokace(seznam);
        seznam->setCurrentRow(-1);
        seznam->clearSelection();
    }
    Klik(3, Qt::ShiftModifier);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(seznam->item(i)->isSelected(), i <= 3) << i;
    EXPECT_EQ(seznam->currentRow(), 3) << "the current item is the file loaded";
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 23 × 16 (0.0 Mpix)"));
    // The anchor stays where the range began.
    Klik(5, Qt::ShiftModifier);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(seznam->item(i)->isSelected(), i <= 5) << i;

    // Ctrl-click unselects; the list still loads on its own clicks.
    Klik(2, Qt::ControlModifier);
    EXPECT_FALSE(seznam->item(2)->isSelected());
    seznam->setCurrentRow(6, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 26 × 16 (0.0 Mpix)"));

    // Clicking the file shown does not load it again: its new content stays unseen.
    ZapisFits(slozka_ / Jmeno(6), 50, 50);
    Klik(6);
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 26 × 16 (0.0 Mpix)"));

    // A double click opens its file in the single view.
    QTest::mouseDClick(Panel(), Qt::LeftButton, Qt::NoModifier, Panel()->ObdelnikBunky(4).center());
    EXPECT_FALSE(okno_->RezimNahledu());
    EXPECT_EQ(seznam->currentRow(), 4);
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 24 × 16 (0.0 Mpix)"));
}

// Whatever happens during a run, each cell ends with its own file's picture.
TEST_F(Nahledy, ReloadDeleteAndSortDuringARun)
{
    Slozka(10);
    Prepni();
    // Sort descending while the first run is under way.
    okno_->findChild<QToolButton*>(QStringLiteral("tl_Razeni"))->click();
    EXPECT_EQ(okno_->SeznamSouboru()->item(0)->text(), QStringLiteral("f09.fit"));
    ASSERT_TRUE(PockejNaNahledy());
    KazdaBunkaSvuj();

    // Delete the current file during a run: the run starts again for the rest.
    Sipka("Arrow1");
    okno_->PresunDoSmazanych();
    ASSERT_TRUE(PockejNaNahledy());
    EXPECT_EQ(okno_->Soubory().size(), 9u);
    KazdaBunkaSvuj();

    // F5 during a run: a new folder, the single view, no stale picture.
    Prepni();
    Prepni();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : okno_.get(), Qt::Key_F5);
    EXPECT_FALSE(okno_->RezimNahledu());
    Prepni();
    ASSERT_TRUE(PockejNaNahledy());
    KazdaBunkaSvuj();
}

TEST_F(Nahledy, LevelChangeDuringTheFirstRunLeavesNoHourglass)
{
    Slozka(12);
    Prepni();
    Sipka("Arrow1");
    Sipka("Arrow4");
    ASSERT_TRUE(PockejNaNahledy());
    KazdaBunkaSvuj();
}

// With "Don't remember" a load resets the levels, so the grid is made again;
// with "Remember" a load leaves it alone.
TEST_F(Nahledy, LoadInDontRememberModeRenewsTheGrid)
{
    Slozka(6);
    okno_->findChild<QRadioButton*>(QStringLiteral("rbPamatovat"))->setChecked(true);
    Prepni();
    ASSERT_TRUE(PockejNaNahledy());
    QSignalSpy konce(&okno_->RizeniNahledu(), &TRizeniNahledu::Konec);
    Klik(3);
    ASSERT_TRUE(PockejNaNahledy());
    EXPECT_EQ(konce.count(), 0);
    okno_->findChild<QRadioButton*>(QStringLiteral("rbNepamatovat"))->setChecked(true);
    Klik(4);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 4);
    ASSERT_TRUE(PockejNaNahledy());
    EXPECT_EQ(konce.count(), 1);
    KazdaBunkaSvuj();
}

// The image redraw method decides how the grid reduces a picture larger than
// its cell: skipping pixels keeps 1-pixel stripes black and white, averaging
// gives greys between them.
TEST_F(Nahledy, RedrawMethodRepaintsTheGrid)
{
    const int w = 400, h = 300;
    std::vector<std::int16_t> pruhy(std::size_t(w) * h);
    for (std::size_t i = 0; i < pruhy.size(); ++i) pruhy[i] = i % 2 ? 30000 : 0;
    test::FitsFixture::Obraz(16, w, h).Data(test::BigEndian(pruhy)).Zapis(slozka_ / "pruhy.fit");
    okno_->NactiAdresar(slozka_.cesta().string(), "pruhy.fit");
    Prepni();
    ASSERT_TRUE(PockejNaNahledy());
    const auto odstiny = [&] {
        const QImage snimek = Panel()->grab().toImage();
        const QRect stred(Panel()->ObdelnikBunky(0).center() - QPoint(30, 20), QSize(60, 40));
        std::set<QRgb> barvy;
        for (int y = stred.top(); y <= stred.bottom(); ++y)
            for (int x = stred.left(); x <= stred.right(); ++x) barvy.insert(snimek.pixel(x, y));
        return barvy.size();
    };
    EXPECT_GT(odstiny(), 2u);
    okno_->findChild<QAction*>(QStringLiteral("MenuItem14"))->trigger();
    EXPECT_EQ(odstiny(), 2u);
    okno_->findChild<QAction*>(QStringLiteral("MenuItem15"))->trigger();
    EXPECT_GT(odstiny(), 2u);
}

TEST_F(Nahledy, CloseDuringARun)
{
    Slozka(12);
    Prepni();
    okno_->close();
    EXPECT_FALSE(okno_->RizeniNahledu().GenerujiNahledy());
    okno_.Zavri();
}

} // namespace
} // namespace kveldor

namespace kveldor {
namespace {

// A file rewritten (by the header editor) loses its thumbnail, and a run
// started before that cannot bring the old one back: its results for the
// record are refused even though they reach the GUI thread after it.
TEST(RizeniNahleduZapomen, AnOlderRunGivesTheForgottenRecordNothing)
{
    DocasnaSlozka slozka;
    ZapisFits(slozka / "a.fit", 20, 16);
    ZapisFits(slozka / "b.fit", 21, 16);
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(2);
    TRizeniNahledu rizeni(vlakna.PredavaniNahledu);
    rizeni.NovaSlozka(2);
    const std::vector<TRizeniNahledu::TSoubor> soubory{{0, (slozka / "a.fit").string()},
                                                        {1, (slozka / "b.fit").string()}};
    QSignalSpy konce(&rizeni, &TRizeniNahledu::Konec);
    const auto beh = [&] {
        rizeni.ObnovNahledy(soubory, -1, TNastaveniNahledu{});
        ASSERT_TRUE(konce.wait(120000));
    };
    beh();
    ASSERT_TRUE(rizeni.Obrazek(0) && rizeni.Obrazek(1));

    rizeni.Zapomen(0);
    EXPECT_EQ(rizeni.Obrazek(0), nullptr);
    // Results are handed over on this thread: none of this run's is in yet.
    rizeni.ObnovNahledy(soubory, -1, TNastaveniNahledu{});
    rizeni.Zapomen(0);
    ASSERT_TRUE(konce.wait(120000));
    EXPECT_EQ(rizeni.Obrazek(0), nullptr);
    EXPECT_NE(rizeni.Obrazek(1), nullptr);

    beh();
    ASSERT_NE(rizeni.Obrazek(0), nullptr);
    EXPECT_EQ(rizeni.Obrazek(0)->width(), 20);
}

} // namespace
} // namespace kveldor
