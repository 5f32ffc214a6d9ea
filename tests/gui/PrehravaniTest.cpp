// Playback in the real window: the slide show through a folder of FITS
// files with a SER video among them, SER playback with a fake clock, the
// three meanings of Space, and the SER bar after failed loads.
#include "hlavni.h"

#include "OknoHromadneMazani.h"
#include "PanelPrehravani.h"
#include "PanelSer.h"
#include "editor/okno_editor.h"

#include "../formats/SerFixture.h"
#include "ObrazkyProOkno.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"
#include "support/Posuvnik.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;

constexpr int kSnimku = 30;

// Frame k (from 0) holds k in every sample.
void ZapisVideo(const fs::path& cesta)
{
    test::SerFixture f;
    f.sirka = 16;
    f.vyska = 12;
    f.snimku = kSnimku;
    for (int k = 0; k < kSnimku; ++k) f.data.insert(f.data.end(), 16 * 12, std::uint8_t(k));
    test::ZapisSoubor(cesta, f.Bajty());
}

class Prehravani : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri();
        sekvence_ = okno_->findChild<TPanelPrehravani*>();
        ser_ = okno_->findChild<TPanelSer*>();
        ASSERT_TRUE(sekvence_ && ser_);
    }

    void TearDown() override { okno_.Zavri(); }

    void Otevri(const std::string& jmeno) { okno_->NactiAdresar(slozka_.cesta().string(), jmeno); }

    template <typename T> T* Prvek(const char* jmeno) const { return okno_->findChild<T*>(QLatin1String(jmeno)); }

    void Klik(const char* tlacitko) { Prvek<QAbstractButton>(tlacitko)->click(); }

    void Klavesa(Qt::Key klavesa, Qt::KeyboardModifiers modifikatory = Qt::NoModifier)
    {
        QWidget* cil = QApplication::focusWidget() ? QApplication::focusWidget() : okno_.get();
        QTest::keyClick(cil, klavesa, modifikatory);
    }

    void RezimPrehravani()
    {
        okno_->findChild<QAction*>(QStringLiteral("mi_RezimPrehravani"))->trigger();
        ASSERT_TRUE(sekvence_->isVisible());
    }

    std::int64_t Snimek() const { return okno_->Snimek().AktualniSnimek; }

    DocasnaSlozka konfigurace_;
    DocasnaSlozka slozka_;
    test::SpusteneOkno okno_;
    TPanelPrehravani* sekvence_ = nullptr;
    TPanelSer* ser_ = nullptr;
};

TEST_F(Prehravani, SlideShowSkipsTheSerAndEndsOrWraps)
{
    for (const char* jmeno : {"a.fit", "c.fit", "d.fit"}) test::ZapisFits(slozka_ / jmeno, 40, 30);
    ZapisVideo(slozka_ / "b.ser");
    Otevri("a.fit");
    RezimPrehravani();
    Prvek<QSpinBox>("seProdlevaPrehravani")->setValue(0);
    std::vector<int> radky;
    QObject::connect(okno_->SeznamSouboru(), &QListWidget::currentRowChanged, [&](int r) { radky.push_back(r); });

    // Repeat off: a, c, d, then stopped with the controls free again.
    sekvence_->tl_pre_spust_zastavClick();
    EXPECT_EQ(sekvence_->CasovacPrehravani->interval(), 100); // a delay of 0 runs on 100 ms
    EXPECT_FALSE(okno_->SeznamSouboru()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sekvence_->PrehravaniBezi(); }, 20000));
    EXPECT_EQ(radky, (std::vector<int>{2, 3}));
    EXPECT_EQ(okno_->Snimek().DruhSouboru, kDruhFits);
    EXPECT_TRUE(okno_->SeznamSouboru()->isEnabled());
    EXPECT_TRUE(Prvek<QWidget>("tl_Otevri")->isEnabled());
    EXPECT_EQ(okno_->SeznamSouboru()->selectedItems().size(), 1); // only the shown line stays selected

    // Repeat on, started on the last line: from line 0 round again.
    radky.clear();
    Klik("tl_pre_opakuj");
    sekvence_->tl_pre_spust_zastavClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return radky.size() >= 4; }, 20000));
    Klavesa(Qt::Key_Space); // with the bar up, Space stops the slide show
    EXPECT_FALSE(sekvence_->PrehravaniBezi());
    EXPECT_EQ(std::vector<int>(radky.begin(), radky.begin() + 4), (std::vector<int>{0, 2, 3, 0}));
}

TEST_F(Prehravani, SlideShowOverNothingLoadableEndsStopped)
{
    // An empty folder: start does nothing.
    Otevri("");
    RezimPrehravani();
    sekvence_->tl_pre_spust_zastavClick();
    EXPECT_FALSE(sekvence_->PrehravaniBezi());
    sekvence_->tl_pre_zpetClick();

    // Only files that cannot be shown, with repeat on: one round, then stopped.
    for (const char* jmeno : {"table.fits", "group.fits", "random_groups.fits"})
        fs::copy_file(test::SdilenaData(std::string("fits/") + jmeno), slozka_ / jmeno);
    Otevri("group.fits");
    ASSERT_NE(okno_->Snimek().ChybaSouboru, 0);
    Prvek<QSpinBox>("seProdlevaPrehravani")->setValue(0);
    Klik("tl_pre_opakuj");
    sekvence_->tl_pre_spust_zastavClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sekvence_->PrehravaniBezi(); }, 20000));
    EXPECT_TRUE(okno_->SeznamSouboru()->isEnabled());
}

TEST_F(Prehravani, SerPlaybackRestartsAtTheEndsAndStops)
{
    ZapisVideo(slozka_ / "v.ser");
    Otevri("v.ser");
    ASSERT_TRUE(ser_->ListaViditelna());
    auto* ukazatel = Prvek<ui::TPosuvnik>("tb_ser_ukazatel");
    auto* fps = Prvek<ui::TPosuvnik>("tb_ser_fps");
    fps->NastavPozici(100);
    Klik("tl_fps_ok");

    // Forward from the last frame starts at 1 and runs to the last.
    Klik("tl_ser_dopredu");
    EXPECT_EQ(Snimek(), kSnimku);
    EXPECT_EQ(okno_->Snimek().SurovaData.data()[0], kSnimku - 1); // the frame's own samples
    Klik("tl_ser_prehravani");
    EXPECT_EQ(Snimek(), 1);
    EXPECT_FALSE(okno_->SeznamSouboru()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ser_->PrehravaniSerBezi(); }, 20000));
    EXPECT_EQ(Snimek(), kSnimku);
    EXPECT_TRUE(okno_->SeznamSouboru()->isEnabled());

    // Backward from frame 1 starts at the last.
    Klik("tl_ser_smer");
    Klik("tl_ser_zacatek");
    Klik("tl_ser_prehravani");
    EXPECT_EQ(Snimek(), kSnimku);
    EXPECT_EQ(okno_->Snimek().SurovaData.data()[0], kSnimku - 1);

    // Each of these stops a running playback.
    const std::vector<std::pair<const char*, std::function<void()>>> zastaveni{
        {"a step button", [&] { Klik("tl_ser_zpet"); }},
        {"a grab of the slider", [&] { QTest::mousePress(ukazatel, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"Space", [&] { Klavesa(Qt::Key_Space); }},
        {"a click on the image without movement",
         [&] {
             QWidget* obraz = okno_->findChild<QScrollArea*>()->widget();
             QTest::mouseClick(obraz, Qt::LeftButton, {}, QPoint(3, 3));
         }},
    };
    for (const auto& [popis, akce] : zastaveni) {
        if (!ser_->PrehravaniSerBezi()) Klik("tl_ser_prehravani");
        ASSERT_TRUE(ser_->PrehravaniSerBezi()) << popis;
        akce();
        QTest::mouseRelease(ukazatel, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(ser_->PrehravaniSerBezi()) << popis;
    }
}

TEST_F(Prehravani, SerFramesNeverCloserThanTheInterval)
{
    ZapisVideo(slozka_ / "v.ser");
    Otevri("v.ser");
    std::int64_t ted = 0;
    ser_->NastavHodiny([&] { return ted += 3; }); // a clock that moves 3 ms at every look
    std::vector<std::int64_t> casy;
    QObject::connect(ser_, &TPanelSer::snimekPrehran, [&](qint64) { casy.push_back(ted); });
    for (int fps : {25, 100}) {
        Prvek<ui::TPosuvnik>("tb_ser_fps")->NastavPozici(fps);
        Klik("tl_fps_ok");
        EXPECT_EQ(ser_->IntervalSnimkuSer(), 1000 / fps);
        casy.clear();
        Klik("tl_ser_zacatek");
        Klik("tl_ser_prehravani");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ser_->PrehravaniSerBezi(); }, 30000));
        ASSERT_EQ(casy.size(), std::size_t(kSnimku - 1));
        for (std::size_t i = 1; i < casy.size(); ++i) EXPECT_GE(casy[i] - casy[i - 1], 1000 / fps) << fps << " " << i;
    }
}

TEST_F(Prehravani, SpaceInItsThreeMeanings)
{
    test::ZapisFits(slozka_ / "a.fit", 40, 30);
    test::ZapisFits(slozka_ / "b.fit", 40, 30);
    ZapisVideo(slozka_ / "c.ser");
    Otevri("a.fit");
    Klavesa(Qt::Key_Space); // no bar: the next file
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 1);

    RezimPrehravani();
    Klavesa(Qt::Key_Space);
    EXPECT_TRUE(sekvence_->PrehravaniBezi());
    Klavesa(Qt::Key_Space);
    EXPECT_FALSE(sekvence_->PrehravaniBezi());

    // A SER switches the mode off and brings its own bar.
    okno_->SeznamSouboru()->setCurrentRow(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okno_->Snimek().DruhSouboru == kDruhSer; }, 5000));
    EXPECT_FALSE(sekvence_->isVisible());
    ASSERT_TRUE(ser_->ListaViditelna());
    Klavesa(Qt::Key_Space);
    EXPECT_TRUE(ser_->PrehravaniSerBezi());
    // While it plays, arrows, Delete and F5 do nothing.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Delete, Qt::Key_F5}) Klavesa(k);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 2);
    EXPECT_EQ(okno_->SeznamSouboru()->count(), 3);
    Klavesa(Qt::Key_Space);
    EXPECT_FALSE(ser_->PrehravaniSerBezi());
}

TEST_F(Prehravani, AFailedLoadAfterASerHidesTheBarAndReadsNoFrame)
{
    ZapisVideo(slozka_ / "a.ser");
    test::ZapisSoubor(slozka_ / "c.ser", test::Rada(178));
    for (int radek : {1, 2}) {
        test::ZapisFits(slozka_ / "b.fit", 40, 30);
        Otevri("a.ser");
        fs::remove(slozka_ / "b.fit"); // listed, but gone
        ASSERT_TRUE(ser_->ListaViditelna());
        Klik("tl_ser_vpred");
        ASSERT_EQ(Snimek(), 2);
        Klik("tl_ser_prehravani");
        okno_->SeznamSouboru()->setEnabled(true);
        okno_->SeznamSouboru()->setCurrentRow(radek); // a missing file, then a 178-byte SER
        ASSERT_TRUE(QTest::qWaitFor([&] { return okno_->Snimek().ChybaSouboru != 0; }, 5000)) << radek;
        EXPECT_FALSE(ser_->ListaViditelna()) << radek;
        EXPECT_FALSE(ser_->PrehravaniSerBezi()) << radek;
        EXPECT_TRUE(okno_->findChild<QAction*>(QStringLiteral("mi_RezimPrehravani"))->isEnabled());
        // Nothing that would read a frame does so now.
        Klik("tl_ser_vpred");
        Klik("tl_ser_prehravani");
        QTest::mouseClick(okno_->findChild<QScrollArea*>()->widget(), Qt::LeftButton, {}, QPoint(0, 0));
        EXPECT_EQ(okno_->Snimek().PocetPrvku, 0u) << radek;
        EXPECT_FALSE(ser_->PrehravaniSerBezi()) << radek;
    }
}

// The thumbnail grid, the bulk move and the header editor each stop a
// running playback before they come up: the file under them stays put.
TEST_F(Prehravani, NothingComesUpOverRunningPlayback)
{
    for (const char* jmeno : {"a.fit", "b.fit", "c.fit"}) test::ZapisFits(slozka_ / jmeno, 40, 30);
    ZapisVideo(slozka_ / "v.ser");
    Otevri("a.fit");
    RezimPrehravani();
    Prvek<QSpinBox>("seProdlevaPrehravani")->setValue(10);

    // Runs `akce` on the next modal window of type T, then closes it.
    const auto poOtevreni = [](auto* typ, std::function<void()> akce) {
        using T = std::remove_pointer_t<decltype(typ)>;
        QTimer::singleShot(0, [akce = std::move(akce)] {
            QTRY_VERIFY(qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr);
            akce();
            QApplication::activeModalWidget()->close();
        });
    };
    bool beziPodOknem = true;
    const std::vector<std::pair<const char*, std::function<void()>>> okna{
        {"the bulk move",
         [&] {
             poOtevreni(static_cast<Tfrm_HromadneMazani*>(nullptr), [&] { beziPodOknem = sekvence_->PrehravaniBezi(); });
             Prvek<QAction>("mi_HromadneMazani")->trigger();
         }},
        {"the header editor",
         [&] {
             poOtevreni(static_cast<ui::Tfrm_editor*>(nullptr), [&] { beziPodOknem = sekvence_->PrehravaniBezi(); });
             emit okno_->findChild<QTableWidget*>()->cellDoubleClicked(0, 0);
         }},
        {"the thumbnail grid",
         [&] {
             Klik("tl_Nahledy");
             beziPodOknem = sekvence_->PrehravaniBezi();
             Klik("tl_Nahledy");
         }},
    };
    for (const auto& [popis, otevri] : okna) {
        sekvence_->tl_pre_spust_zastavClick();
        ASSERT_TRUE(sekvence_->PrehravaniBezi()) << popis;
        beziPodOknem = true;
        otevri();
        EXPECT_FALSE(beziPodOknem) << popis;
        EXPECT_FALSE(sekvence_->PrehravaniBezi()) << popis;
        EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 0) << popis;
        EXPECT_TRUE(okno_->SeznamSouboru()->isEnabled()) << popis;
    }

    // SER playback locks what would leave the video or open a dialog over
    // it; the grid, if it came up all the same, stops it and hides its bar.
    okno_->SeznamSouboru()->setCurrentRow(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okno_->Snimek().DruhSouboru == kDruhSer; }, 5000));
    const char* zamcene[] = {"tl_median", "tl_Otevri", "tl_Nahledy", "tl_znovu_nacti", "tl_VlastniRazeni"};
    Klik("tl_ser_prehravani");
    ASSERT_TRUE(ser_->PrehravaniSerBezi());
    for (const char* jmeno : zamcene) EXPECT_FALSE(Prvek<QWidget>(jmeno)->isEnabled()) << jmeno;
    Prvek<QWidget>("tl_Nahledy")->setEnabled(true);
    Klik("tl_Nahledy");
    EXPECT_FALSE(ser_->PrehravaniSerBezi());
    EXPECT_FALSE(ser_->ListaViditelna());
    for (const char* jmeno : zamcene) EXPECT_TRUE(Prvek<QWidget>(jmeno)->isEnabled()) << jmeno;
    const std::int64_t snimek = Snimek();
    QTest::qWait(100);
    EXPECT_EQ(Snimek(), snimek); // no frame is read under the grid
}

// The median panel belongs to the frame shown: values measured on one frame
// are not shown on another, and they come back on their own frame.
TEST_F(Prehravani, MedianPanelFollowsTheSerFrame)
{
    ZapisVideo(slozka_ / "v.ser");
    Otevri("v.ser");
    auto* median = Prvek<QPushButton>("tl_median");
    const auto hodnoty = [&] {
        return median->isVisibleTo(Prvek<QWidget>("pnl_median")) ? QString() : Prvek<QLabel>("lbl_meR")->text();
    };
    median->click();
    EXPECT_EQ(hodnoty(), "0");
    Klik("tl_ser_vpred");
    EXPECT_EQ(hodnoty(), QString()) << "frame 1's values on frame 2";
    median->click();
    EXPECT_EQ(hodnoty(), "1");

    // Played through to the last frame: the panel asks again, then shows it.
    Prvek<ui::TPosuvnik>("tb_ser_fps")->NastavPozici(100);
    Klik("tl_fps_ok");
    Klik("tl_ser_prehravani");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ser_->PrehravaniSerBezi(); }, 20000));
    EXPECT_EQ(hodnoty(), QString());
    median->click();
    EXPECT_EQ(hodnoty(), QString::number(kSnimku - 1));
}

TEST_F(Prehravani, CtrlQDuringSerPlaybackClosesCleanly)
{
    ZapisVideo(slozka_ / "v.ser");
    Otevri("v.ser");
    Prvek<ui::TPosuvnik>("tb_ser_fps")->NastavPozici(5);
    Klik("tl_fps_ok");
    Klik("tl_ser_prehravani");
    ASSERT_TRUE(ser_->PrehravaniSerBezi());
    Klavesa(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(okno_->isVisible());
    EXPECT_FALSE(ser_->PrehravaniSerBezi());
    QTest::qWait(300); // a tick queued before the close does nothing
    okno_.Zavri();
}

} // namespace
} // namespace kveldor
