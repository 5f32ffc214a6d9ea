// Input that arrives while the window works: a close, navigation and Delete
// made in the middle of a load or a stretch wait for its end and are then
// carried out in their order, keys where the focus is then; the list's
// selection always names the file shown.
#include "hlavni.h"


#include "ObrazkyProOkno.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kveldor {
namespace {

namespace fs = std::filesystem;

class PraceAUdalosti : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri();
    }
    void TearDown() override { okno_.Zavri(); }

    // Files f0.fit .. f{n-1}.fit, told apart by their widths 40 + i.
    void OtevriSoubory(int n)
    {
        for (int i = 0; i < n; ++i) test::ZapisFits(slozka_ / ("f" + std::to_string(i) + ".fit"), 40 + i, 30);
        okno_->NactiAdresar(slozka_.cesta().string(), "");
        okno_->findChild<QScrollArea*>()->setFocus();
    }
    static void Klavesa(Qt::Key klavesa, Qt::KeyboardModifiers modifikatory = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), klavesa, modifikatory);
    }
    void Automaticky() const { okno_->findChild<QRadioButton*>(QStringLiteral("rbAutomaticky"))->click(); }
    void OtacejVse() const
    {
        okno_->findChild<QAction*>(QStringLiteral("mi_aplikuj_na_vsechny"))->trigger();
        okno_->findChild<QAction*>(QStringLiteral("mi_doprava"))->trigger();
    }
    // Runs `behem` from the event loop the next time work lets events run.
    void BehemPrace(std::function<void()> behem)
    {
        QTimer::singleShot(0, okno_.get(), [this, behem = std::move(behem)] {
            bezelaPrace_ = okno_->StrazPrace().Bezi();
            behem();
        });
    }
    // Lets the event loop run until `podminka` holds (false after a generous wait).
    static bool Dockej(const std::function<bool()>& podminka) { return QTest::qWaitFor(podminka, 30000); }
    // The row selected and the only one.
    int JedinyVyber() const
    {
        const QList<QListWidgetItem*> vybrane = okno_->SeznamSouboru()->selectedItems();
        return vybrane.size() == 1 ? okno_->SeznamSouboru()->row(vybrane.front()) : -1;
    }

    test::DocasnaSlozka konfigurace_, slozka_;
    test::SpusteneOkno okno_;
    bool bezelaPrace_ = false;
};

TEST_F(PraceAUdalosti, ZavreniBehemOtaceniNactenehoSnimkuPockaNaKonecNacteni)
{
    OtevriSoubory(2);
    OtacejVse();
    bool zavrenoBehemPrace = true;
    BehemPrace([&] {
        okno_->close();
        zavrenoBehemPrace = !okno_->isVisible();
    });
    Klavesa(Qt::Key_Right); // f1 is loaded and turned by 90 degrees

    EXPECT_TRUE(bezelaPrace_);
    EXPECT_FALSE(zavrenoBehemPrace);
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 30u);
    EXPECT_EQ(okno_->Snimek().VyskaSnimku, 41u);
    EXPECT_EQ(okno_->VystupniBitmapa().Sirka, 30u);
    EXPECT_TRUE(Dockej([&] { return !okno_->isVisible(); }));
}

TEST_F(PraceAUdalosti, PetKlavesVpravoBehemRoztazeniSkonciNaPatemDalsimSouboru)
{
    OtevriSoubory(8);
    Automaticky();
    int vyberBehemPrace = -1;
    BehemPrace([&] {
        for (int i = 0; i < 5; ++i) Klavesa(Qt::Key_Right);
        vyberBehemPrace = JedinyVyber();
    });
    Klavesa(Qt::Key_Right); // f1, stretched automatically

    EXPECT_TRUE(bezelaPrace_);
    EXPECT_EQ(vyberBehemPrace, 1);
    EXPECT_TRUE(Dockej([&] { return okno_->SeznamSouboru()->currentRow() == 6 && !okno_->StrazPrace().Bezi(); }));
    QTest::qWait(50); // nothing further is waiting
    EXPECT_EQ(JedinyVyber(), 6);
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 46u);
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
}

TEST_F(PraceAUdalosti, DeleteBehemNacteniPresuneSouborAzPoNacteni)
{
    OtevriSoubory(3);
    Automaticky();
    bool existovalBehemPrace = false;
    BehemPrace([&] {
        Klavesa(Qt::Key_Delete);
        existovalBehemPrace = fs::exists(slozka_ / "f1.fit");
    });
    Klavesa(Qt::Key_Right);

    EXPECT_TRUE(bezelaPrace_);
    EXPECT_TRUE(existovalBehemPrace);
    EXPECT_TRUE(Dockej([&] { return okno_->SeznamSouboru()->count() == 2 && !okno_->StrazPrace().Bezi(); }));
    EXPECT_TRUE(fs::exists(slozka_ / "_smazano_" / "f1.fit"));
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 42u);
    EXPECT_EQ(okno_->SeznamSouboru()->currentItem()->text(), QStringLiteral("f2.fit"));
    EXPECT_EQ(JedinyVyber(), 1);
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
}

// A key held back goes where the focus is when it is carried out: the work
// (as opening a folder does) may have moved the focus from its first target.
TEST_F(PraceAUdalosti, KlavesaBehemPraceJdeTamKdeJeFokusPoNi)
{
    OtevriSoubory(3);
    Automaticky();
    BehemPrace([&] {
        QWidget* tlacitko = okno_->findChild<QWidget*>(QStringLiteral("tl_Otevri"));
        tlacitko->setFocus();
        QTest::keyClick(tlacitko, Qt::Key_Right);
        okno_->findChild<QScrollArea*>()->setFocus();
    });
    Klavesa(Qt::Key_Right); // f1, stretched automatically

    EXPECT_TRUE(bezelaPrace_);
    EXPECT_TRUE(Dockej([&] { return okno_->SeznamSouboru()->currentRow() == 2 && !okno_->StrazPrace().Bezi(); }));
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 42u);
}

TEST_F(PraceAUdalosti, VyberZKoduBehemPraceNechaVybranyZobrazenySoubor)
{
    OtevriSoubory(4);
    Automaticky();
    int vyberBehemPrace = -1;
    BehemPrace([&] {
        okno_->SeznamSouboru()->setCurrentRow(3);
        okno_->SeznamSouboru()->setCurrentRow(2);
        vyberBehemPrace = JedinyVyber();
    });
    Klavesa(Qt::Key_Right);

    EXPECT_TRUE(bezelaPrace_);
    EXPECT_EQ(vyberBehemPrace, 1);
    EXPECT_TRUE(Dockej([&] { return okno_->Snimek().SirkaSnimku == 42u; })); // the last request wins
    EXPECT_EQ(JedinyVyber(), 2);
}

} // namespace
} // namespace kveldor
