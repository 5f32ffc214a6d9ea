// The median panel of the shown file and the bulk move by median tolerance,
// driven through the real window, its menu item and the bulk-move dialog.
#include "OknoHromadneMazani.h"
#include "SpusteneOkno.h"

#include "TestSupport.h"
#include "UpravaVEditoru.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::BigEndian;
using test::FitsFixture;

// A 16-bit grey image whose samples are `vzorky`, as many as its width.
void ZapisRadek(const fs::path& cesta, const std::vector<std::int16_t>& vzorky)
{
    // The width is the number of samples and the height is 1. The samples are written big-endian,
    // as FITS stores them.
    FitsFixture::Obraz(16, vzorky.size(), 1).Data(BigEndian(vzorky)).Zapis(cesta);
}

// A grey image of 4 x 4 samples all near `median`.
void ZapisSnimek(const fs::path& cesta, std::int16_t median)
{
    // All 16 samples are equal, so the minimum, maximum and median all come out as `median`.
    ZapisRadek(cesta, std::vector<std::int16_t>(16, median));
}

class MedianyAHromadneMazani : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are pointed at an empty temporary folder so the user's saved configuration
        // neither shapes nor receives what the tests do. This has to happen before Otevri, which
        // builds the window that reads them.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri();
    }
    void TearDown() override { okno_.Zavri(); }
    // An empty name reads the folder without choosing a file to show.
    void Otevri(const std::string& jmeno) { okno_->NactiAdresar(slozka_.cesta().string(), jmeno); }
    // Shows another file of the folder read, as a click on its line does.
    void Vyber(const char* jmeno)
    {
        // The name must match exactly one line; otherwise the following steps would act on the
        // wrong file.
        const auto radky = okno_->SeznamSouboru()->findItems(QString::fromLatin1(jmeno), Qt::MatchExactly);
        ASSERT_EQ(radky.size(), 1) << jmeno;
        okno_->SeznamSouboru()->setCurrentItem(radky.front());
        // The current row alone is not relied on: the click handler is called explicitly, the same
        // path a mouse click takes.
        okno_->SeznamSouboruClick();
    }
    // The control is found by its objectName; the result is null if no such child exists.
    template <typename T> T* Prvek(const char* jmeno) const { return okno_->findChild<T*>(QString::fromLatin1(jmeno)); }
    QString Text(const char* jmeno) const { return Prvek<QLabel>(jmeno)->text(); }
    // Shown within the median panel (the information column may be folded away).
    bool Videt(const char* jmeno) const { return Prvek<QWidget>(jmeno)->isVisibleTo(Prvek<QWidget>("pnl_median")); }

    // Opens the bulk move on the shown file, sets the tolerance and runs
    // `behem` with the dialog once it is up; the dialog is closed after.
    void HromadneMazani(int procenta, const std::function<void(Tfrm_HromadneMazani&)>& behem)
    {
        // The callback is queued before the menu item fires. It runs only once the event loop
        // turns again, by which time the dialog has been created and shown.
        QTimer::singleShot(0, [this, procenta, behem] {
            auto* dialog = okno_->findChild<Tfrm_HromadneMazani*>();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QSpinBox*>(QStringLiteral("SpinEditEx1"))->setValue(procenta);
            behem(*dialog);
            // BitBtn2 is pressed only if the dialog is still up, since `behem` may already have
            // closed it, as the cancel test does.
            if (dialog->isVisible()) dialog->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        });
        Prvek<QAction>("mi_HromadneMazani")->trigger();
    }
    static void Spust(Tfrm_HromadneMazani& dialog)
    {
        dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        // The run goes on after the click. Reading the result or the list before Bezi turns false
        // would catch it partway; 60 s only bounds a hang.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Bezi(); }, 60000));
    }
    static QStringList Radky(Tfrm_HromadneMazani& dialog)
    {
        QStringList radky;
        const auto* seznam = dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        for (int i = 0; i < seznam->count(); ++i) radky << seznam->item(i)->text();
        return radky;
    }
    bool Presunut(const std::string& jmeno) const
    {
        // A file counts as moved only if it sits in _smazano_ and is gone from the folder, so a
        // copy left behind fails the check.
        return fs::exists(slozka_ / ("_smazano_/" + jmeno)) && !fs::exists(slozka_ / jmeno);
    }

    test::DocasnaSlozka konfigurace_, slozka_;
    test::SpusteneOkno okno_;
};

TEST_F(MedianyAHromadneMazani, PanelShowsTheFilesOwnValues)
{
    fs::copy_file(test::SdilenaData("fits/checksum.fits"), slozka_ / "checksum.fits");
    ZapisRadek(slozka_ / "ctyri.fits", {7, 1, 5, 3});
    ZapisRadek(slozka_ / "pet.fits", {1, 2, 3, 4, 5});
    // Three planes of two samples each: R {1, 2}, G {30, 40}, B {500, 600}.
    FitsFixture::Obraz(16, 2, 1, 3).Data(BigEndian<std::int16_t>({1, 2, 30, 40, 500, 600})).Zapis(slozka_ / "rgb.fits");
    struct Pripad {
        const char* soubor;
        QStringList r;
        bool barevny;
    } pripady[] = {
        {"ctyri.fits", {"1", "7", "4"}, false},
        {"pet.fits", {"1", "5", "3"}, false}, // the middle sample, not a mean
        {"checksum.fits", {"4", "342", "227"}, false},
        {"rgb.fits", {"1", "2", "1.5"}, true},
    };
    Otevri("");
    for (const Pripad& p : pripady) {
        Vyber(p.soubor);
        // The button shows until the values are computed; clicking it fills the labels and hides
        // it.
        ASSERT_TRUE(Videt("tl_median")) << p.soubor;
        Prvek<QPushButton>("tl_median")->click();
        EXPECT_FALSE(Videt("tl_median")) << p.soubor;
        EXPECT_EQ(QStringList({Text("lbl_miR"), Text("lbl_maR"), Text("lbl_meR")}), p.r) << p.soubor;
        // The G and B rows show only for a colour image.
        EXPECT_EQ(Videt("lbl_meG"), p.barevny) << p.soubor;
        EXPECT_EQ(Videt("lbl_B"), p.barevny) << p.soubor;
        if (p.barevny) EXPECT_EQ(QStringList({Text("lbl_miB"), Text("lbl_maB"), Text("lbl_meB")}),
                                 QStringList({"500", "600", "550"}));
    }
    // The statistics stay with their file: back on it, the values show again.
    Vyber("ctyri.fits");
    // This confirms ctyri.fits was loaded again before its kept values are read.
    ASSERT_EQ(okno_->Snimek().SirkaSnimku, 4u);
    EXPECT_FALSE(Videt("tl_median"));
    EXPECT_EQ(Text("lbl_meR"), "4");
}

TEST_F(MedianyAHromadneMazani, AHeaderSaveDropsValuesOfTheOldHeader)
{
    // With BZERO 0 the stored samples are the values, so the median is 4.
    FitsFixture::Obraz(16, 4, 1).Karta("BZERO", "0").Data(BigEndian<std::int16_t>({7, 1, 5, 3})).Zapis(slozka_ / "z.fits");
    Otevri("z.fits");
    Prvek<QPushButton>("tl_median")->click();
    ASSERT_EQ(Text("lbl_meR"), "4");
    test::UlozVEditoru(*okno_, "BZERO", "1000");
    // Saving the header must drop the old values, so the button reappears. Recomputing with BZERO
    // 1000 then shifts each value by 1000: 1001, 1007, 1004.
    ASSERT_TRUE(Videt("tl_median")) << "the values of the old header still show";
    Prvek<QPushButton>("tl_median")->click();
    EXPECT_EQ(QStringList({Text("lbl_miR"), Text("lbl_maR"), Text("lbl_meR")}), QStringList({"1001", "1007", "1004"}));
}

TEST_F(MedianyAHromadneMazani, BulkMoveMovesOnlyWhatLiesOutsideAndSaysWhy)
{
    // The reference median is 1000 and the tolerance below is 5 %, so 1040 stays while 2000 and
    // 3000 lie outside.
    ZapisSnimek(slozka_ / "ref.fit", 1000);
    ZapisSnimek(slozka_ / "a.fit", 1040);  // inside 5 %
    ZapisSnimek(slozka_ / "b.fit", 2000);  // outside: moves with b.xml
    test::ZapisSoubor(slozka_ / "b.xml", {'x'});
    // The shared "b" prefix must not make b2.fit travel with b.fit; only b.xml does.
    ZapisSnimek(slozka_ / "b2.fit", 1000); // not a companion of b.fit
    ZapisSnimek(slozka_ / "c.fit", 3000);  // outside, but its name is taken in _smazano_
    fs::create_directory(slozka_ / "_smazano_");
    test::ZapisSoubor(slozka_ / "_smazano_/c.fit", {'y'});
    // A corrupt file, a SER video, a colour image and a copied raw file cannot be measured against
    // this grey reference, so they all stay where they are.
    test::ZapisSoubor(slozka_ / "poskozeny.fits", std::vector<std::uint8_t>(100, 'z'));
    test::ZapisSoubor(slozka_ / "video.ser", std::vector<std::uint8_t>(178, 0));
    FitsFixture::Obraz(16, 1, 1, 3).Data(BigEndian<std::int16_t>({1, 2, 3})).Zapis(slozka_ / "rgb.fits");
    fs::copy_file(test::SdilenaData("raw/Nikon.nef"), slozka_ / "useknuty.nef");
    Otevri("ref.fit");
    // A loaded measurable file gives the bulk move its reference, so the item is enabled.
    ASSERT_TRUE(Prvek<QAction>("mi_HromadneMazani")->isEnabled());

    QString vysledek;
    QStringList radky;
    HromadneMazani(5, [&](Tfrm_HromadneMazani& dialog) {
        Spust(dialog);
        vysledek = dialog.findChild<QLabel*>(QStringLiteral("lbl_vysledek"))->text();
        radky = Radky(dialog);
    });
    // Only b.fit is counted as moved (its companion is not), and only c.fit as not moved, because
    // of the name clash.
    EXPECT_EQ(vysledek, "Moved: 1, not moved: 1");
    EXPECT_TRUE(Presunut("b.fit"));
    EXPECT_TRUE(Presunut("b.xml"));
    for (const char* zustava : {"ref.fit", "a.fit", "b2.fit", "c.fit", "poskozeny.fits", "video.ser", "rgb.fits",
                                "useknuty.nef"})
        EXPECT_TRUE(fs::exists(slozka_ / zustava)) << zustava;
    // The file already in _smazano_ keeps its bytes; c.fit did not overwrite it.
    EXPECT_EQ(test::CtiSoubor(slozka_ / "_smazano_/c.fit"), std::vector<std::uint8_t>({'y'}));
    const QString vse = radky.join('\n');
    EXPECT_TRUE(vse.contains("Median value for  R: 1000")) << vse.toStdString();
    EXPECT_TRUE(vse.contains("c.fit: a file of that name is already in _smazano_")) << vse.toStdString();
    EXPECT_TRUE(vse.contains("video.ser: — SER videos are not measured")) << vse.toStdString();
    EXPECT_TRUE(vse.contains("rgb.fits: R = 1, G = 2, B = 3 — colour image against a grey reference"))
        << vse.toStdString();
    EXPECT_TRUE(vse.contains("poskozeny.fits: — ")) << vse.toStdString();
    EXPECT_TRUE(vse.contains("useknuty.nef: — ")) << vse.toStdString();
    // The folder was read again and the reference is still the file shown.
    ASSERT_GE(okno_->SeznamSouboru()->currentRow(), 0);
    EXPECT_EQ(okno_->SeznamSouboru()->currentItem()->text(), "ref.fit");
    // After the move eight listed files remain; b.xml is not counted among them.
    EXPECT_EQ(okno_->Soubory().size(), 8u);
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru),
              "Number of files: 8  Moved to _smazano_: 1 file — Ctrl+Z to undo; not moved: 1 file");

    // Ctrl+Z takes the move back, companion included, byte for byte, and
    // selects what came back.
    const auto b = test::CtiSoubor(slozka_ / "_smazano_/b.fit");
    // The shortcut reaches the window only once it is active and a child has focus; if no widget
    // holds focus, the key goes to the window itself.
    okno_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno_.get()));
    okno_->findChild<QScrollArea*>()->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : okno_.get(), Qt::Key_Z,
                    Qt::ControlModifier);
    EXPECT_EQ(test::CtiSoubor(slozka_ / "b.fit"), b);
    EXPECT_EQ(test::CtiSoubor(slozka_ / "b.xml"), std::vector<std::uint8_t>({'x'}));
    EXPECT_FALSE(fs::exists(slozka_ / "_smazano_/b.fit"));
    // The undo re-reads the folder, so the list is back to nine, with b.fit chosen.
    EXPECT_EQ(okno_->Soubory().size(), 9u);
    ASSERT_NE(okno_->SeznamSouboru()->currentItem(), nullptr);
    EXPECT_EQ(okno_->SeznamSouboru()->currentItem()->text(), "b.fit");
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), "Number of files: 9  Back from _smazano_: 1 file");
}

TEST_F(MedianyAHromadneMazani, NegativeReferenceKeepsItsEqualsAndCancelMovesNothing)
{
    // The reference is negative; b.fit has the same median and must stay, while c.fit at -100 lies
    // outside.
    ZapisSnimek(slozka_ / "a.fit", -500);
    ZapisSnimek(slozka_ / "b.fit", -500);
    ZapisSnimek(slozka_ / "c.fit", -100);
    Otevri("a.fit");
    HromadneMazani(5, [&](Tfrm_HromadneMazani& dialog) {
        // Enter starts the run; a second Enter during it does nothing.
        QTest::keyClick(&dialog, Qt::Key_Return);
        // The second Enter arrives while the run is under way and must not start another run.
        QTest::keyClick(&dialog, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Bezi(); }, 60000));
    });
    EXPECT_TRUE(fs::exists(slozka_ / "b.fit"));
    EXPECT_TRUE(Presunut("c.fit"));

    ZapisSnimek(slozka_ / "d.fit", 5000);
    // d.fit is written after the first run, so the folder is read again to list it before the next
    // one.
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    HromadneMazani(5, [&](Tfrm_HromadneMazani& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); // cancel at once
        // The wait is for the dialog to hide after the cancel. d.fit far outside the tolerance
        // still exists, so the cancel moved nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000));
    });
    EXPECT_TRUE(fs::exists(slozka_ / "d.fit"));
}

TEST_F(MedianyAHromadneMazani, AFailedLoadLeavesNothingToMeasureAgainst)
{
    ZapisSnimek(slozka_ / "a.fit", 100);
    // Ten bytes cannot load, so showing b.fit leaves no reference median, and the item is
    // disabled.
    test::ZapisSoubor(slozka_ / "b.fit", std::vector<std::uint8_t>(10, 'z'));
    Otevri("a.fit");
    EXPECT_TRUE(Prvek<QAction>("mi_HromadneMazani")->isEnabled());
    Otevri("b.fit");
    EXPECT_FALSE(Prvek<QAction>("mi_HromadneMazani")->isEnabled());
}

} // namespace
} // namespace kveldor
