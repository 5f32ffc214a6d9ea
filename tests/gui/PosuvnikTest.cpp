// The level slider and the arrow button driven as a user drives them.
#include "Posuvnik.h"
#include "Sipka.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kveldor::ui {
namespace {

TEST(Posuvnik, PositionsStayWithinTheRangeUpToTheLargestLevel)
{
    TPosuvnik posuvnik;
    QSignalSpy zmeny(&posuvnik, &TPosuvnik::zmena);
    // Position and range are doubles, so 4294967294 is held exactly. Setting 5e12 clamps to the
    // maximum, and -3 clamps to the default minimum of 0.
    posuvnik.NastavMaximum(4294967295.0);
    posuvnik.NastavPozici(4294967294.0);
    EXPECT_EQ(posuvnik.Pozice(), 4294967294.0);
    posuvnik.NastavPozici(5e12);
    EXPECT_EQ(posuvnik.Pozice(), 4294967295.0);
    posuvnik.NastavPozici(-3);
    EXPECT_EQ(posuvnik.Pozice(), 0.0);
    // There are three changes: 4294967294, then the clamp to 4294967295, then the clamp to 0.
    EXPECT_EQ(zmeny.count(), 3);

    // The same value again, or no value at all, is no change.
    posuvnik.NastavPozici(0);
    posuvnik.NastavPozici(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(zmeny.count(), 3);
    // A NaN request is dropped rather than stored, so the position keeps its last valid value.
    EXPECT_EQ(posuvnik.Pozice(), 0.0);
}

TEST(Posuvnik, NarrowerRangeMovesThePositionAndReportsIt)
{
    TPosuvnik posuvnik;
    posuvnik.NastavMaximum(65535);
    posuvnik.NastavPozici(65535);
    // The spy is attached only after setup, so it counts just what the narrowing causes.
    QSignalSpy zmeny(&posuvnik, &TPosuvnik::zmena);
    posuvnik.NastavMaximum(254);
    EXPECT_EQ(posuvnik.Pozice(), 254.0);
    // Lowering the maximum below the position drags the position down to 254 and reports that as
    // exactly one change.
    EXPECT_EQ(zmeny.count(), 1);
    posuvnik.NastavMinimum(1);
    posuvnik.NastavMaximum(-5); // never below the minimum
    EXPECT_EQ(posuvnik.Maximum(), 1.0);
    // The position follows the maximum down to the minimum of 1.
    EXPECT_EQ(posuvnik.Pozice(), 1.0);
    posuvnik.NastavMinimum(10); // the maximum follows
    EXPECT_EQ(posuvnik.Maximum(), 10.0);
    // Raising the minimum above the maximum of 1 lifts both the maximum and the position to 10.
    EXPECT_EQ(posuvnik.Pozice(), 10.0);
}

TEST(Posuvnik, OwnKeysRunOnlyWhenTheReceiverLeavesThemAlone)
{
    TPosuvnik posuvnik;
    posuvnik.NastavMaximum(1000);
    posuvnik.NastavVelikostStranky(50);
    posuvnik.NastavPozici(500);
    // PageUp adds one page: 500 + 50 = 550.
    QTest::keyClick(&posuvnik, Qt::Key_PageUp);
    EXPECT_EQ(posuvnik.Pozice(), 550.0);
    // Left steps down by one: 550 − 1 = 549.
    QTest::keyClick(&posuvnik, Qt::Key_Left);
    EXPECT_EQ(posuvnik.Pozice(), 549.0);
    QTest::keyClick(&posuvnik, Qt::Key_End);
    EXPECT_EQ(posuvnik.Pozice(), 1000.0);

    // The level sliders handle their keys themselves and swallow every key.
    int videno = 0;
    // Accepting the event inside the stiskKlavesy handler stops the slider from applying its own
    // key handling.
    QObject::connect(&posuvnik, &TPosuvnik::stiskKlavesy, [&](QKeyEvent* udalost) {
        ++videno;
        udalost->accept();
    });
    QTest::keyClick(&posuvnik, Qt::Key_Home);
    QTest::keyClick(&posuvnik, Qt::Key_PageDown);
    EXPECT_EQ(videno, 2);
    // Without the handler, Home would go to 0 and PageDown would drop to 950. The position stays
    // at 1000 because both keys were swallowed.
    EXPECT_EQ(posuvnik.Pozice(), 1000.0);
}

TEST(Posuvnik, PointerSetsWholePositionsAndReportsPressAndRelease)
{
    TPosuvnik posuvnik;
    // At a width of 300, x = 299 is the last pixel, which maps to the maximum.
    posuvnik.resize(300, posuvnik.sizeHint().height());
    posuvnik.NastavMaximum(65535);
    posuvnik.show();
    QSignalSpy stisky(&posuvnik, &TPosuvnik::stiskMysi);
    QSignalSpy uvolneni(&posuvnik, &TPosuvnik::uvolneniMysi);
    QSignalSpy zmeny(&posuvnik, &TPosuvnik::zmena);

    QTest::mouseClick(&posuvnik, Qt::LeftButton, {}, QPoint(299, 8));
    EXPECT_EQ(posuvnik.Pozice(), 65535.0);
    // This is the second press, so stiskMysi has now been counted twice.
    QTest::mousePress(&posuvnik, Qt::LeftButton, {}, QPoint(150, 8));
    // The press is reported before the position moves, so a handler can tell
    // a drag from a change made by the program.
    ASSERT_EQ(stisky.count(), 2);
    const double uprostred = posuvnik.Pozice();
    // The tolerance of 65535/250, about 262 levels, allows for the pixel-to-level mapping near the
    // track's middle.
    EXPECT_NEAR(uprostred, 65535 / 2.0, 65535 / 250.0);
    EXPECT_EQ(uprostred, std::floor(uprostred));
    QTest::mouseMove(&posuvnik, QPoint(0, 8));
    EXPECT_EQ(posuvnik.Pozice(), 0.0);
    QTest::mouseRelease(&posuvnik, Qt::LeftButton, {}, QPoint(0, 8));
    EXPECT_EQ(uvolneni.count(), 2);
    // There are three changes: 65535 from the click, the middle from the press, and 0 from the
    // drag. The release itself adds none.
    EXPECT_EQ(zmeny.count(), 3);
}

TEST(Posuvnik, PaintsItsScaleForAnyRange)
{
    TPosuvnik posuvnik;
    posuvnik.resize(250, posuvnik.sizeHint().height());
    // A maximum of 0 gives an empty range. The largest value tests the scale at the 32-bit limit.
    for (double maximum : {0.0, 1.0, 255.0, 65535.0, 4294967295.0}) {
        posuvnik.NastavMaximum(maximum);
        posuvnik.NastavPozici(maximum / 3);
        EXPECT_FALSE(posuvnik.grab().isNull()) << maximum;
    }
}

TEST(Sipka, ClickEnterLeaveAndItsColour)
{
    TSipka sipka(TSipka::Smer::Vlevo);
    sipka.resize(sipka.sizeHint());
    sipka.NastavBarvuSipky(QColor(255, 0, 0));
    sipka.show();
    QSignalSpy kliky(&sipka, &TSipka::klik);
    QSignalSpy vstupy(&sipka, &TSipka::vstup);
    QSignalSpy odchody(&sipka, &TSipka::odchod);

    QTest::mouseClick(&sipka, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(kliky.count(), 1);
    // Released outside the arrow: no click.
    QTest::mousePress(&sipka, Qt::LeftButton, {}, QPoint(10, 10));
    // The press alone counts as no click; the click happens only if the release stays over the
    // arrow.
    QTest::mouseRelease(&sipka, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(kliky.count(), 1);

    // The local, window and screen positions are all the same point inside the arrow.
    QEnterEvent vstup(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&sipka, &vstup);
    QEvent odchod(QEvent::Leave);
    QCoreApplication::sendEvent(&sipka, &odchod);
    EXPECT_EQ(vstupy.count(), 1);
    EXPECT_EQ(odchody.count(), 1);

    // The triangle's body is drawn in the arrow colour; the corner it points
    // away from stays empty.
    QImage obraz = sipka.grab().toImage();
    EXPECT_EQ(obraz.pixelColor(12, 10), QColor(255, 0, 0));
    sipka.NastavBarvuSipky(QColor(0, 0, 255));
    obraz = sipka.grab().toImage();
    EXPECT_EQ(obraz.pixelColor(12, 10), QColor(0, 0, 255));
    // The pixel at (4, 1) must not take the new arrow colour.
    EXPECT_NE(obraz.pixelColor(4, 1), QColor(0, 0, 255));
}

} // namespace
} // namespace kveldor::ui
