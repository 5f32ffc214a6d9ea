// The status bar: panels sized to their texts, the timings in the remaining
// width, and no text ever cut without an ellipsis and its whole text as a
// tooltip.
#include "PanelStavu.h"
#include "hlavni.h"

#include "ObrazkyProOkno.h"
#include "SpusteneOkno.h"

#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace kveldor {
namespace {

TEST(StavovyRadek, RozdeleniSirek)
{
    // Five panels needing 60, 100, 190, 110, 190 (650), padding 50 each, the
    // timings needing 380 and at least 20.
    const std::vector<int> plne{60, 100, 190, 110, 190, 380};
    const std::vector<int> prida(6, 50);
    struct Pripad {
        int dostupne;
        std::vector<int> sirky;
    } pripady[] = {
        {1400, {110, 150, 240, 160, 240, 500}}, // room for all: padding, the timings the rest
        {1155, {85, 125, 215, 135, 215, 380}},  // the padding shrinks first
        {1030, {60, 100, 190, 110, 190, 380}},  // down to none
        {1005, {60, 100, 190, 110, 190, 355}},  // then the timings are cut short
        {670, {60, 100, 190, 110, 190, 20}},    // down to their least
        {600, {60, 100, 155, 110, 155, 20}},    // then the widest are cut to a common width
        {300, {56, 56, 56, 56, 56, 20}},
        {50, {20, 20, 20, 20, 20, 20}},         // never below the least: the bar's minimum prevents this
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.dostupne);
        EXPECT_EQ(RozdelSirkyPanelu(plne, prida, 20, p.dostupne), p.sirky);
    }
}

class StavovyRadekOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        test::ZapisFits(slozka_ / "m31_luminance_0001.fits", 2000, 1500);
        std::ofstream(slozka_ / "poskozeny.fits") << "not a FITS file";
        okno_.Otevri();
    }
    void TearDown() override { okno_.Zavri(); }

    // Every panel shows its whole text inside the window, or a text ending in
    // an ellipsis with the whole text as its tooltip.
    void OverPanely(int celeAzPo) const
    {
        const auto* radek = okno_->findChild<TStavovyRadek*>();
        ASSERT_NE(radek, nullptr);
        for (int i = 0; i < kPocetPanelu; ++i) {
            SCOPED_TRACE(i);
            const TPanelStavu* panel = radek->Panel(i);
            EXPECT_LE(panel->mapTo(okno_.get(), panel->rect().topRight()).x(), okno_->width());
            if (panel->Zkraceno()) {
                EXPECT_GT(i, celeAzPo) << panel->Text().toStdString();
                EXPECT_TRUE(panel->text().endsWith(QStringLiteral("\u2026"))) << panel->text().toStdString();
                EXPECT_EQ(panel->toolTip(), panel->Text());
                EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
            } else {
                EXPECT_EQ(panel->text(), panel->Text());
                EXPECT_GE(panel->width(), panel->PlnaSirka());
                EXPECT_TRUE(panel->toolTip().isEmpty());
            }
        }
    }

    test::DocasnaSlozka konfigurace_;
    test::DocasnaSlozka slozka_;
    test::SpusteneOkno okno_;
};

TEST_F(StavovyRadekOkna, VychoziVelikostUkazeKazdyPanelCely)
{
    ASSERT_EQ(okno_->width(), 1000);
    for (int jazyk : {1, 0}) {
        okno_->NastavJazyk(jazyk);
        for (const char* soubor : {"m31_luminance_0001.fits", "poskozeny.fits"}) {
            SCOPED_TRACE(std::to_string(jazyk) + " " + soubor);
            okno_->NactiAdresar(slozka_.cesta().string(), soubor);
            QCoreApplication::processEvents();
            ASSERT_FALSE(okno_->TextPanelu(kPanelSouboru).isEmpty());
            // Panels 0..4 whole; the timings as far as the rest goes, at
            // least the load time whole.
            OverPanely(4);
            const TPanelStavu* casy = okno_->findChild<TStavovyRadek*>()->Panel(kPanelCasu);
            EXPECT_TRUE(casy->text().startsWith(casy->Text().section(QStringLiteral("  "), 0, 0)))
                << casy->text().toStdString();
        }
    }
    // A narrower window cuts short, but never without the ellipsis.
    for (int sirka : {760, 400}) {
        SCOPED_TRACE(sirka);
        okno_->resize(sirka, okno_->height());
        QCoreApplication::processEvents();
        OverPanely(-1);
    }
}

} // namespace
} // namespace kveldor
