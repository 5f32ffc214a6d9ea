// The limit dialog, the message box, the About window and the progress strip.
#include "Dialog.h"
#include "OknoLimit.h"
#include "OknoOProgramu.h"
#include "UkazatelPrubehu.h"
#include "formats/knihovna_raw.h"
#include "jazyk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kveldor::ui {
namespace {

// Runs the action once the next modal window is up.
void PoOtevreni(std::function<void()> akce)
{
    // A zero-delay timer fires only once an event loop runs, here the modal loop that the caller
    // starts right after. QTRY_VERIFY waits until the window is actually modal, and a failure
    // returns from the lambda. The call must come before the blocking call it serves.
    QTimer::singleShot(0, [akce = std::move(akce)] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        akce();
    });
}

class OknaPodpory : public ::testing::Test {
protected:
    // The checks compare English texts. TearDown switches back to Czech so the next test starts
    // the same way.
    void SetUp() override { PrepniJazyk(kAnglictina); }
    void TearDown() override { PrepniJazyk(kCestina); }
};

TEST_F(OknaPodpory, LimitIsCheckedAgainstTheDataClass)
{
    struct Pripad {
        std::int32_t trida;
        const char* text;
        bool platny;
    };
    // Ranges per data class: 1..255, 1..65535 and 1..4294967295. Zero and a number too large for
    // 64 bits are rejected, and surrounding spaces are accepted.
    const Pripad pripady[] = {
        {0, "0", false}, {0, "1", true}, {0, "255", true}, {0, "256", false},
        {1, "255", true}, {1, "65535", true}, {1, "65536", false},
        {2, "65536", true}, {2, "4294967295", true}, {2, "4294967296", false},
        {2, "99999999999999999999", false}, {1, " 12 ", true},
    };
    Tfrm_limit limit;
    for (const Pripad& p : pripady) {
        limit.Priprav(p.trida);
        limit.ZadanyLimit->setText(QString::fromLatin1(p.text));
        EXPECT_EQ(limit.ZkontrolujLimit(), p.platny) << p.trida << " '" << p.text << "'";
        if (p.platny) {
            // A valid entry is stored in Limit as the trimmed number.
            EXPECT_EQ(limit.Limit, QString::fromLatin1(p.text).trimmed().toLongLong());
        }
    }
}

TEST_F(OknaPodpory, LimitFieldTakesDigitsOnlyAndShowsTheRange)
{
    Tfrm_limit limit;
    limit.Priprav(0);
    EXPECT_EQ(limit.Label2->text(), "(1..255)");
    limit.Priprav(1);
    EXPECT_EQ(limit.Label2->text(), "(1..65535)");
    limit.Priprav(2);
    EXPECT_EQ(limit.Label2->text(), "(1..4294967295)");
    // The field drops letters, minus signs and dots, so only 1, 2 and 5 remain.
    QTest::keyClicks(limit.ZadanyLimit, "1a-2.5");
    EXPECT_EQ(limit.ZadanyLimit->text(), "125");
}

TEST_F(OknaPodpory, OkKeepsAnInvalidLimitOpenAndCancelsAnEmptyField)
{
    Tfrm_limit limit;
    std::vector<QString> stavy;
    // Return with 256 (above 255 for class 0) must leave the dialog open. Return with 200 then
    // closes it, and Zeptej returns that value.
    PoOtevreni([&] {
        limit.ZadanyLimit->setText("256");
        QTest::keyClick(limit.ZadanyLimit, Qt::Key_Return);
        stavy.push_back(limit.isVisible() ? "otevreno" : "zavreno");
        limit.ZadanyLimit->setText("200");
        QTest::keyClick(limit.ZadanyLimit, Qt::Key_Return);
    });
    EXPECT_EQ(limit.Zeptej(0, QPoint(40, 40)), 200);
    EXPECT_EQ(stavy, std::vector<QString>{"otevreno"});

    // OK is clicked without typing, so the expected 0 relies on Zeptej opening with an empty
    // field.
    PoOtevreni([&] { limit.tl_OK->click(); });
    EXPECT_EQ(limit.Zeptej(0, QPoint(40, 40)), 0);

    PoOtevreni([&] {
        limit.ZadanyLimit->setText("100");
        // Escape cancels even though 100 is valid for class 1.
        QTest::keyClick(&limit, Qt::Key_Escape);
    });
    EXPECT_EQ(limit.Zeptej(1, QPoint(40, 40)), 0);
}

TEST_F(OknaPodpory, LimitDialogStaysInTheNormalState)
{
    Tfrm_limit limit;
    limit.show();
    // A minimize request is refused, and the window stays in the normal state.
    limit.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(limit.windowState(), Qt::WindowNoState);
}

TEST_F(OknaPodpory, MessageBoxShowsOneOrThreeButtons)
{
    Tfrm_dialog dialog;
    dialog.Priprav("Failed to move file!", Texty[17], TypDialogu::Varovani);
    EXPECT_EQ(dialog.windowTitle(), "Caution");
    EXPECT_EQ(dialog.Label1->text(), "Failed to move file!");
    EXPECT_TRUE(dialog.tl_OK->isVisibleTo(&dialog));
    // The single OK button has a fixed place for a short message.
    EXPECT_EQ(dialog.tl_OK->geometry(), QRect(100, 80, 84, 34));
    for (QPushButton* t : {dialog.tl_ANO, dialog.tl_NE, dialog.tl_ZRUSIT}) EXPECT_FALSE(t->isVisibleTo(&dialog));

    dialog.Priprav("Save changes?", Text(94), TypDialogu::Otazka);
    EXPECT_FALSE(dialog.tl_OK->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.tl_ANO->text(), "Yes");
    EXPECT_EQ(dialog.tl_NE->text(), "No");
    EXPECT_EQ(dialog.tl_ZRUSIT->text(), "Cancel");
    // With three buttons, a short message keeps the fixed size of 284 by 124.
    EXPECT_EQ(dialog.size(), QSize(284, 124));
    PrepniJazyk(kCestina);
    // Switching the language relabels buttons that already exist, without another Priprav.
    EXPECT_EQ(dialog.tl_ANO->text(), "Ano");

    // A long message makes the window taller rather than being cut off.
    dialog.Priprav(QString("Cannot create destination folder:\n\"%1\"").arg(QString("night session ").repeated(12)),
                   Text(76), TypDialogu::Varovani);
    // A long text grows the window past 124, gives the label at least the height its wrapped text
    // needs, and moves OK below it.
    EXPECT_GT(dialog.height(), 124);
    EXPECT_GE(dialog.Label1->height(), dialog.Label1->heightForWidth(dialog.Label1->width()));
    EXPECT_GT(dialog.tl_OK->y(), dialog.Label1->geometry().bottom());
}

TEST_F(OknaPodpory, MessageBoxReturnsTheButtonOrCancelWhenClosed)
{
    // A pointer to a member chooses which button of the next message box gets clicked.
    auto klikni = [](QPushButton* Tfrm_dialog::*tlacitko) {
        PoOtevreni([tlacitko] { (static_cast<Tfrm_dialog*>(QApplication::activeModalWidget())->*tlacitko)->click(); });
    };
    klikni(&Tfrm_dialog::tl_ANO);
    EXPECT_EQ(ZobrazDialog("?", "Save", TypDialogu::Otazka), VysledekDialogu::Ano);
    klikni(&Tfrm_dialog::tl_NE);
    EXPECT_EQ(ZobrazDialog("?", "Save", TypDialogu::Otazka), VysledekDialogu::Ne);
    klikni(&Tfrm_dialog::tl_ZRUSIT);
    EXPECT_EQ(ZobrazDialog("?", "Save", TypDialogu::Otazka), VysledekDialogu::Zrusit);
    klikni(&Tfrm_dialog::tl_OK);
    EXPECT_EQ(ZobrazDialog("!", "Error", TypDialogu::Varovani), VysledekDialogu::OK);

    // The close box and Escape both give Zrusit, even for a warning that shows only OK.
    PoOtevreni([] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(ZobrazDialog("?", "Save", TypDialogu::Otazka), VysledekDialogu::Zrusit);
    PoOtevreni([] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(ZobrazDialog("!", "Error", TypDialogu::Varovani), VysledekDialogu::Zrusit);
}

TEST_F(OknaPodpory, AboutTextNamesTheLibRawOrSaysItIsMissing)
{
    const QStringList bez = TextOProgramu({}).split('\n');
    ASSERT_EQ(bez.size(), 11);
    EXPECT_EQ(bez[0], QStringLiteral("Kveldor " KVELDOR_VERZE));
    EXPECT_EQ(bez[1], "GPL-3.0-or-later");
    EXPECT_TRUE(bez[2].startsWith("Author: "));
    EXPECT_EQ(bez[3], " ");
    EXPECT_TRUE(QRegularExpression("^Date of build: \\d{1,2}\\. \\d{1,2}\\. \\d{4}$").match(bez[4]).hasMatch()) << bez[4].toStdString();
    EXPECT_TRUE(bez[6].startsWith("Qt 6."));
    EXPECT_FALSE(bez[7].isEmpty());
    // This line holds exactly one space.
    EXPECT_EQ(bez[8].count(' '), 1);
    EXPECT_EQ(bez[10], "LibRAW: Library LibRAW not found");

    // Found, version text and version number are combined into "version (ver. number)".
    const QStringList s = TextOProgramu({true, "0.20.2-Release", 5122}).split('\n');
    EXPECT_EQ(s[10], "LibRAW: 0.20.2-Release (ver. 5122)");
    PrepniJazyk(kCestina);
    EXPECT_EQ(TextOProgramu({}).split('\n')[10], "LibRAW: Nenalezena knihovna LibRAW");
}

TEST_F(OknaPodpory, AboutWindowClosesOnItsKeys)
{
    Tfrm_oprogramu okno;
    for (Qt::Key klavesa : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F1}) {
        okno.show();
        // The last line of Label5 carries a version number exactly when KnihovnaRaw reports the
        // library as present.
        EXPECT_EQ(okno.Label5->text().split('\n').last().contains("(ver. "), KnihovnaRaw());
        QTest::keyClick(&okno, klavesa);
        EXPECT_FALSE(okno.isVisible()) << klavesa;
    }
    okno.show();
    // Any other key leaves the window open.
    QTest::keyClick(&okno, Qt::Key_A);
    EXPECT_TRUE(okno.isVisible());
}

TEST_F(OknaPodpory, ProgressFillFollowsThePositionWithinTheRange)
{
    TUkazatelPrubehu ukazatel;
    ukazatel.resize(200, 5);
    ukazatel.Minimum = 0;
    ukazatel.Maximum = 100;
    struct Pripad {
        int pozice;
        int ulozena;
        int sirka;
    };
    // At a width of 200 and a range of 0..100: 50 fills 100 px, 150 is stored as 100 and fills 200
    // px, -5 is stored as 0, and 33 fills 200*33/100 = 66 px.
    for (const Pripad& p : {Pripad{50, 50, 100}, Pripad{150, 100, 200}, Pripad{-5, 0, 0}, Pripad{33, 33, 66}}) {
        ukazatel.NastavPozici(p.pozice);
        EXPECT_EQ(ukazatel.Pozice(), p.ulozena) << p.pozice;
        EXPECT_EQ(ukazatel.SirkaVyplne(), p.sirka) << p.pozice;
    }
    // A strip whose maximum was never set does not divide by it.
    TUkazatelPrubehu novy;
    novy.resize(200, 5);
    novy.NastavPozici(10);
    EXPECT_EQ(novy.SirkaVyplne(), 0);
}

class PocitadloKresleni : public QObject {
public:
    int pocet = 0;
    bool eventFilter(QObject*, QEvent* udalost) override
    {
        if (udalost->type() == QEvent::Paint) ++pocet;
        // The event is passed on, so the strip still paints and is only counted.
        return false;
    }
};

TEST_F(OknaPodpory, ProgressRepaintsOnlyWhenTheFillChanges)
{
    TUkazatelPrubehu ukazatel;
    ukazatel.resize(50, 5);
    ukazatel.Maximum = 1000;
    ukazatel.show();
    // The first paint after show happens before the filter is installed, so it is not counted.
    QCoreApplication::processEvents();
    PocitadloKresleni pocitadlo;
    ukazatel.installEventFilter(&pocitadlo);
    // At a width of 50 and a maximum of 1000, 500 fills 25 px, which is one repaint.
    ukazatel.NastavPozici(500);
    QCoreApplication::processEvents();
    EXPECT_EQ(pocitadlo.pocet, 1);
    ukazatel.NastavPozici(500);
    // 505 fills 50*505/1000 = 25.25 px, still 25 whole pixels, so no repaint is expected.
    ukazatel.NastavPozici(505); // less than a pixel more
    QCoreApplication::processEvents();
    EXPECT_EQ(pocitadlo.pocet, 1);
}

TEST_F(OknaPodpory, ProgressPaintsAmberAndItsOutline)
{
    TUkazatelPrubehu ukazatel;
    ukazatel.resize(100, 8);
    ukazatel.Maximum = 100;
    ukazatel.NastavPozici(50);
    QImage obraz = ukazatel.grab().toImage();
    // At 50 of 100 the fill covers x 0..49: pixel 10 is amber and pixel 80 is not.
    EXPECT_EQ(obraz.pixelColor(10, 4), QColor(230, 180, 0));
    EXPECT_NE(obraz.pixelColor(80, 4), QColor(230, 180, 0));

    ukazatel.Ramecek = true;
    ukazatel.NastavPozici(0);
    obraz = ukazatel.grab().toImage();
    // With Ramecek set, the opposite corners are black even at position 0, which has no fill.
    EXPECT_EQ(obraz.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(obraz.pixelColor(99, 7), QColor(Qt::black));
    EXPECT_NE(obraz.pixelColor(10, 4), QColor(230, 180, 0));
}

} // namespace
} // namespace kveldor::ui
