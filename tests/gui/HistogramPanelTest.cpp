// The level controls of the real main window: sliders that keep apart,
// arrows, keys and step sizes, the limit dialog, levels carried between data
// classes, the histogram panel's two bitmaps, turning and mirroring, the
// colour-filter pattern on a mirrored image and the language switch.
#include "Program.h"
#include "hlavni.h"

#include "support/OknoLimit.h"
#include "support/Posuvnik.h"
#include "support/Sipka.h"

#include "SpusteneOkno.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>

namespace kveldor {
namespace {

namespace fs = std::filesystem;

// A grey FITS image (BITPIX 8 or 16) whose samples come from `vzorek(x, y)`.
void ZapisObraz(const fs::path& cesta, int bitpix, int sirka, int vyska, const std::function<int(int, int)>& vzorek)
{
    // Both buffers are filled for every sample, and only the one that matches `bitpix` is written.
    // The casts keep the low bits, so the callers keep their values within the chosen type.
    std::vector<std::int16_t> sestnact;
    std::vector<std::uint8_t> osm;
    for (int y = 0; y < vyska; ++y)
        for (int x = 0; x < sirka; ++x) {
            sestnact.push_back(std::int16_t(vzorek(x, y)));
            osm.push_back(std::uint8_t(vzorek(x, y)));
        }
    // FITS stores 16-bit samples big-endian, so those are converted. 8-bit bytes go out as they
    // are.
    test::FitsFixture::Obraz(bitpix, std::uint64_t(sirka), std::uint64_t(vyska))
        .Data(bitpix == 8 ? osm : test::BigEndian(sestnact))
        .Zapis(cesta);
}

// Scatters values over 0..250 by two large multipliers taken modulo 251, so the result always fits
// in 8 bits. At x = 1, y = 0 it gives 7919 % 251 = 138.
int Sum(int x, int y) { return (x * 7919 + y * 104729) % 251; }

// One sky of values 2989 .. 20136 three ways: a signed 16-bit plate scan
// (a_s16.fit), an unsigned frame with BZERO (b_u16.fit), and an eighth of it
// as floats (c_f32.fit).
void ZapisJednoNebe(const fs::path& slozka)
{
    // `i * 7919 % 17148` groups left to right, giving 0..17147, so `cela` spans 2989..20136. The
    // BZERO copy stores each value minus 32768, which reads back as the same value. The float copy
    // holds each value divided by 8.
    std::vector<std::int16_t> cela, posunute;
    std::vector<float> plovouci;
    for (int i = 0; i < 64 * 48; ++i) {
        cela.push_back(std::int16_t(2989 + i * 7919 % 17148));
        posunute.push_back(std::int16_t(cela.back() - 32768));
        plovouci.push_back(float(cela.back()) / 8);
    }
    test::FitsFixture::Obraz(16, 64, 48).Data(test::BigEndian(cela)).Zapis(slozka / "a_s16.fit");
    test::FitsFixture::Obraz(16, 64, 48).Karta("BZERO", "32768").Data(test::BigEndian(posunute)).Zapis(slozka / "b_u16.fit");
    test::FitsFixture::Obraz(-32, 64, 48).Data(test::BigEndian(plovouci)).Zapis(slozka / "c_f32.fit");
}
// A ramp that reaches 63·400 + 47 = 25247 on a 64×48 frame.
int Rampa(int x, int y) { return x * 400 + y; }

// Each test points XDG_CONFIG_HOME at an empty temporary folder before opening the window. The
// window therefore starts without a settings file, which CerstvaInstalaceZacinaAutomaticky depends
// on.
class PanelUrovni : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri();
    }
    void TearDown() override { okno_.Zavri(); }

    // Writes the files and shows the first one.
    void Otevri(const std::vector<std::string>& jmena)
    {
        // Only the first name is passed, and it is the one shown. Every other file in the folder
        // is listed too, and Vyber picks them by their list row.
        okno_->NactiAdresar(slozka_.cesta().string(), jmena.front());
        ASSERT_EQ(okno_->Snimek().ChybaSouboru, 0);
    }
    void Vyber(int radek) { okno_->SeznamSouboru()->setCurrentRow(radek); }

    template <typename T> T* Prvek(const char* jmeno) const
    {
        // A missing name is reported with the name itself; nullptr is then returned to the caller.
        T* prvek = okno_->findChild<T*>(QLatin1String(jmeno));
        EXPECT_NE(prvek, nullptr) << jmeno;
        return prvek;
    }
    ui::TPosuvnik* Horni() const { return Prvek<ui::TPosuvnik>("HorniHranice"); }
    ui::TPosuvnik* Spodni() const { return Prvek<ui::TPosuvnik>("SpodniHranice"); }
    void Spust(const char* akce) const { Prvek<QAction>(akce)->trigger(); }
    void Klikni(const char* sipka) const { QTest::mouseClick(Prvek<ui::TSipka>(sipka), Qt::LeftButton); }

    // A copy of the current image's raw sample bytes, for comparing before and after turning it.
    std::vector<std::uint8_t> Vzorky() const
    {
        const auto& data = okno_->Snimek().SurovaData;
        return {data.data(), data.data() + data.size()};
    }
    // The displayed bitmap as Sirka·Vyska 32-bit pixels, so that any redraw can be compared whole.
    std::vector<std::uint32_t> Bitmapa() const
    {
        const TBitmapa& b = okno_->VystupniBitmapa();
        const auto* p = b.Pixely.as<std::uint32_t>();
        return {p, p + std::size_t(b.Sirka) * b.Vyska};
    }

    test::DocasnaSlozka konfigurace_, slozka_;
    test::SpusteneOkno okno_;
};

TEST_F(PanelUrovni, PosuvnikyDrziOdstupAPopiskySledujiUrovne)
{
    ZapisObraz(slozka_ / "a.fit", 16, 64, 48, Sum);
    Prvek<QAbstractButton>("rbPamatovat")->click();
    Otevri({"a.fit"});

    // With the upper slider at 1000, setting the lower one to 2000 is clamped to 999. Setting the
    // upper one to 500 is then clamped to 1000.
    Horni()->NastavPozici(1000);
    Spodni()->NastavPozici(2000);
    EXPECT_EQ(Spodni()->Pozice(), 999) << "the lower slider stops at U - 1";
    Horni()->NastavPozici(500);
    EXPECT_EQ(Horni()->Pozice(), 1000) << "the upper slider stops at L + 1";
    // The labels read the file's values: BITPIX 16 without BZERO is signed.
    EXPECT_EQ(Prvek<QLabel>("lbl_Spodni")->text(), QStringLiteral("-31769"));
    EXPECT_EQ(Prvek<QLabel>("lbl_Horni")->text(), QStringLiteral("-31768"));
    EXPECT_EQ(okno_->Limity().SpodniPozice, 999);
}

// The level labels in the file's own values: a signed 16-bit plate scan, an
// unsigned frame of the same values and a float frame stretched
// automatically read levels inside their data (2989 .. 20136).
TEST_F(PanelUrovni, PopiskyUrovniVHodnotachSouboru)
{
    ZapisJednoNebe(slozka_.cesta());
    Otevri({"a_s16.fit"});
    // In automatic mode each file is stretched by its own levels. Rows 0..2 are a_s16, b_u16 and
    // c_f32.
    Prvek<QAbstractButton>("rbAutomaticky")->click();
    QStringList popisky;
    for (int radek : {0, 1, 2}) {
        Vyber(radek);
        const double spodni = Prvek<QLabel>("lbl_Spodni")->text().toDouble(), horni = Prvek<QLabel>("lbl_Horni")->text().toDouble();
        // The float file holds the same sky divided by 8, so its bounds become about 373.6..2517.
        const double deleni = radek == 2 ? 8 : 1;
        EXPECT_GE(spodni, 2989 / deleni) << radek;
        EXPECT_LE(horni, 20136 / deleni) << radek;
        EXPECT_LT(spodni, horni) << radek;
        popisky << Prvek<QLabel>("lbl_Spodni")->text() + QLatin1Char(' ') + Prvek<QLabel>("lbl_Horni")->text();
    }
    EXPECT_EQ(popisky[0], popisky[1]) << "one sky, stored signed or with BZERO";
}

// Without a settings file the level mode is Automatic: the first frame is
// stretched by its own levels, not shown over the class's full range.
TEST_F(PanelUrovni, CerstvaInstalaceZacinaAutomaticky)
{
    ZapisObraz(slozka_ / "a.fit", 16, 64, 48, Rampa); // signed: held 32768 .. 58015
    EXPECT_TRUE(Prvek<QAbstractButton>("rbAutomaticky")->isChecked());
    Otevri({"a.fit"});
    // A signed file sits 32768 higher on the slider scale, so its ramp spans 32768..58015. A
    // stretch has to land strictly inside that range.
    EXPECT_GT(Spodni()->Pozice(), 32768);
    EXPECT_LT(Horni()->Pozice(), 58015);
}

// Remember keeps the file's values: from a signed frame to an unsigned one
// of the same sky, and over a restart.
TEST_F(PanelUrovni, PamatovatNeseHodnotySouboruIPresRestart)
{
    ZapisJednoNebe(slozka_.cesta());
    Otevri({"a_s16.fit"});
    Prvek<QAbstractButton>("rbPamatovat")->click();
    // The upper slider is set first. The lower one can only stop below the upper, and this order
    // lets it reach its target. On the signed file these positions read as 15000 and 4000.
    Horni()->NastavPozici(32768 + 15000);
    Spodni()->NastavPozici(32768 + 4000);
    const auto popisky = [&] {
        return Prvek<QLabel>("lbl_Spodni")->text() + QLatin1Char(' ') + Prvek<QLabel>("lbl_Horni")->text();
    };
    EXPECT_EQ(popisky(), QStringLiteral("4000 15000"));
    Vyber(1);
    // The unsigned file holds its values without an offset, so the same values 4000 and 15000 now
    // put the upper slider at 15000.
    ASSERT_EQ(okno_->Snimek().TypDatSnimku, std::uint32_t(kU16Sedy));
    EXPECT_EQ(popisky(), QStringLiteral("4000 15000"));
    EXPECT_EQ(Horni()->Pozice(), 15000);

    okno_.Zavri(); // writes the settings
    okno_.Otevri();
    okno_->NactiAdresar(slozka_.cesta().string(), "a_s16.fit");
    EXPECT_EQ(popisky(), QStringLiteral("4000 15000"));
    // After the restart the signed file shows the same values again, at the offset positions. The
    // values are what was kept, not the raw positions.
    EXPECT_EQ(Horni()->Pozice(), 32768 + 15000);
}

TEST_F(PanelUrovni, SipkyAKlavesyPosouvajiOKrok)
{
    ZapisObraz(slozka_ / "a.fit", 16, 64, 48, Rampa);
    Otevri({"a.fit"});
    // The stretch leaves a gap wider than 200, so none of the moves below hit the one-apart clamp.
    Prvek<QPushButton>("tl_AutoHist")->click();
    const double l = Spodni()->Pozice(), u = Horni()->Pozice();
    ASSERT_GT(u - l, 200);
    const std::vector<std::uint32_t> predtim = Bitmapa();

    // Arrow1 and Arrow2 move the lower level up and down, and Arrow3 and Arrow4 move the upper
    // one. Traced: u − 10 after Arrow3, back to u with step 10, then u + 50 once the step is 50.
    Klikni("Arrow1");
    EXPECT_EQ(Spodni()->Pozice(), l + 10);
    Klikni("Arrow2");
    Klikni("Arrow2");
    EXPECT_EQ(Spodni()->Pozice(), l - 10);
    Klikni("Arrow3");
    EXPECT_EQ(Horni()->Pozice(), u - 10);
    Klikni("Arrow4");
    Spust("mi_Krok50");
    Klikni("Arrow4");
    EXPECT_EQ(Horni()->Pozice(), u + 50);
    EXPECT_NE(Bitmapa(), predtim) << "every step maps the image again";

    Horni()->setFocus();
    // At step 50, PageUp and Right together take u + 50 to u + 150, and Left and PageDown undo it.
    QTest::keyClick(Horni(), Qt::Key_PageUp);
    QTest::keyClick(Horni(), Qt::Key_Right);
    EXPECT_EQ(Horni()->Pozice(), u + 150);
    QTest::keyClick(Horni(), Qt::Key_Left);
    QTest::keyClick(Horni(), Qt::Key_PageDown);
    EXPECT_EQ(Horni()->Pozice(), u + 50);
    for (Qt::Key jina : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End}) QTest::keyClick(Horni(), jina);
    EXPECT_EQ(Horni()->Pozice(), u + 50) << "the slider's own keys are swallowed";
    // The swallowed keys did not reach the file list either; its selection stays on row 0.
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 0);
}

TEST_F(PanelUrovni, VelkyKrokMimoTridu2PadneNa1000)
{
    ZapisObraz(slozka_ / "a.fit", 16, 64, 48, Sum);
    Otevri({"a.fit"});
    // This 16-bit frame cannot take the 10000 step. The menu falls back to 1000, and both sliders'
    // page size follows.
    Spust("mi_Krok10000");
    EXPECT_TRUE(Prvek<QAction>("mi_Krok1000")->isChecked());
    EXPECT_FALSE(Prvek<QAction>("mi_Krok10000")->isChecked());
    EXPECT_EQ(Horni()->VelikostStranky(), 1000);
    EXPECT_EQ(Spodni()->VelikostStranky(), 1000);
}

// Answers the modal limit dialog with each text in turn; records whether it
// was still open after each OK.
std::vector<bool> OdpovezDialogu(const std::function<void()>& otevri, const std::vector<QString>& odpovedi)
{
    // Polls every 10 ms while `otevri` blocks in the dialog's modal loop. Each tick that still
    // finds the dialog open after an OK records true. Once the answers run out it rejects the
    // dialog. If the dialog closed after the last OK, false is appended. Example: "0" and "256"
    // are refused (true, true), and "" closes it (false).
    std::vector<bool> otevrenoPoOk;
    std::size_t dalsi = 0;
    QTimer hlidac;
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ui::Tfrm_limit*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (dalsi > 0) otevrenoPoOk.push_back(true);
        if (dalsi == odpovedi.size()) {
            dialog->reject();
            return;
        }
        dialog->ZadanyLimit->setText(odpovedi[dalsi++]);
        dialog->tl_OK->click();
    });
    hlidac.start(10);
    otevri();
    hlidac.stop();
    if (otevrenoPoOk.size() < odpovedi.size()) otevrenoPoOk.push_back(false);
    return otevrenoPoOk;
}

TEST_F(PanelUrovni, LimitniDialogOdmitneMimoTriduAPrazdnymZrusi)
{
    ZapisObraz(slozka_ / "a.fit", 8, 64, 48, Sum);
    Otevri({"a.fit"});
    // TridaDat 0 is the 8-bit class, whose limit is 255.
    ASSERT_EQ(okno_->Snimek().TridaDat, 0);
    auto* tl_Limity = Prvek<QPushButton>("tl_Limity");
    ASSERT_EQ(tl_Limity->text(), QStringLiteral("255"));

    const auto zadej = [&] { Spust("mi_ZadejLimit"); };
    EXPECT_EQ(OdpovezDialogu(zadej, {"0", "256", ""}), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(tl_Limity->text(), QStringLiteral("255")) << "cancelled";
    EXPECT_EQ(Horni()->Maximum(), 255);

    // 200 is accepted and the dialog closes. The upper maximum becomes 200 and the lower one 199,
    // keeping the sliders one apart.
    EXPECT_EQ(OdpovezDialogu(zadej, {"200"}), (std::vector<bool>{false}));
    EXPECT_EQ(tl_Limity->text(), QStringLiteral("200"));
    EXPECT_EQ(Horni()->Maximum(), 200);
    EXPECT_EQ(Spodni()->Maximum(), 199);
    EXPECT_LE(Horni()->Pozice(), 200);

    // Restores the class's full limit of 255.
    Spust("mi_Maximum");
    EXPECT_EQ(tl_Limity->text(), QStringLiteral("255"));
    EXPECT_EQ(Horni()->Maximum(), 255);
    okno_.Zavri();
}

// `popis` names the test instance, `rezim` is the object name of the mode button to click, and
// `spodni` and `horni` are the positions expected on the 16-bit frame.
struct PrenosUrovni {
    const char* popis;
    const char* rezim;
    double spodni, horni;
};

class PrenosMeziTridami : public PanelUrovni, public ::testing::WithParamInterface<PrenosUrovni> {};

TEST_P(PrenosMeziTridami, Z8Na16Bitu)
{
    ZapisObraz(slozka_ / "a8.fit", 8, 64, 48, Sum);
    ZapisObraz(slozka_ / "b16.fit", 16, 64, 48, Sum);
    Otevri({"a8.fit"});
    Horni()->NastavPozici(200);
    Spodni()->NastavPozici(10);
    // The mode is picked after the levels are set, so it governs what the switch to 16 bits does
    // with them.
    Prvek<QAbstractButton>(GetParam().rezim)->click();

    Vyber(1);
    ASSERT_EQ(okno_->Snimek().TridaDat, 1);
    EXPECT_EQ(Spodni()->Pozice(), GetParam().spodni);
    EXPECT_EQ(Horni()->Pozice(), GetParam().horni);
    EXPECT_EQ(Horni()->Maximum(), 65535);
}

// Remember scales 8-bit levels by 255 (10 → 2550, 200 → 51000). "Dont remember" resets to the full
// 0..65535.
INSTANTIATE_TEST_SUITE_P(Rezimy, PrenosMeziTridami,
                         ::testing::Values(PrenosUrovni{"Remember", "rbPamatovat", 2550, 51000},
                                           PrenosUrovni{"Dont remember", "rbNepamatovat", 0, 65535}),
                         test::PodlePopisu{});

// The positions are saved on the scale of the last image shown and come back
// on it after a restart.
TEST_F(PanelUrovni, ZapamatovaneUrovne8BituPrezijiRestart)
{
    ZapisObraz(slozka_ / "a8.fit", 8, 64, 48, Sum);
    ZapisObraz(slozka_ / "b8.fit", 8, 64, 48, Sum);
    Otevri({"a8.fit"});
    Prvek<QAbstractButton>("rbPamatovat")->click();
    Horni()->NastavPozici(200);
    Spodni()->NastavPozici(10);
    // The settings are written while an 8-bit image is shown, so the positions are saved on the
    // 0..255 scale.
    okno_.Zavri(); // writes the settings and stops the pools
    okno_.Otevri();

    okno_->NactiAdresar(slozka_.cesta().string(), "b8.fit");
    ASSERT_EQ(okno_->Snimek().TridaDat, 0);
    EXPECT_EQ(Spodni()->Pozice(), 10);
    EXPECT_EQ(Horni()->Pozice(), 200);
    EXPECT_EQ(Horni()->Maximum(), 255);
}

TEST_F(PanelUrovni, KliknutiNaHistogramPrehodiBitmapyASlova)
{
    ZapisObraz(slozka_ / "a.fit", 16, 64, 48, Rampa);
    Otevri({"a.fit"});
    Prvek<QPushButton>("tl_AutoHist")->click();
    auto* panel = Prvek<QWidget>("pnl_histogram");
    // Lime and dark-green pixels right of the gap between the words, where
    // "Stretched" stands, and left of it, where "Original" stands.
    const QFontMetrics miry = panel->fontMetrics();
    // The x where the gap between the two words lies: the panel's width minus a 15-pixel margin,
    // minus the width of "Stretched", minus half a 'W'.
    const int hranice = panel->width() - 15 - miry.horizontalAdvance(QStringLiteral("Stretched")) -
                        miry.horizontalAdvance(QLatin1Char('W')) / 2;
    // The brightest green of the text on either side: 255 for the lime
    // word, 128 for the dark-green one (the edges of a glyph are darker).
    const auto zelena = [&] {
        const QImage obraz = panel->grab().toImage();
        // Indexed by `x >= hranice`, so slot 0 collects the left word and slot 1 the right.
        std::array<int, 2> nejvic{}; // left, right
        // Only the top rows, down to 5 plus one line height, are scanned, which covers the words'
        // line.
        for (int y = 0; y < 5 + miry.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x) {
                const QRgb p = obraz.pixel(x, y);
                // Red and blue of zero single out the pure greens of the words.
                if (qRed(p) == 0 && qBlue(p) == 0)
                    nejvic[x >= hranice] = std::max(nejvic[x >= hranice], qGreen(p));
            }
        return nejvic;
    };
    EXPECT_EQ(zelena(), (std::array<int, 2>{128, 255})) << "\"Stretched\" in lime, \"Original\" in dark green";
    const QImage predtim = panel->grab().toImage();

    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(zelena(), (std::array<int, 2>{255, 128})) << "\"Original\" in lime, \"Stretched\" in dark green";
    // The band below the words is compared to show that the other histogram is drawn.
    EXPECT_NE(panel->grab().toImage().copy(0, 30, 255, 70), predtim.copy(0, 30, 255, 70))
        << "the other histogram is drawn";
}

TEST_F(PanelUrovni, RotaceVlevoAVpravoVratiVzorkyIUhel)
{
    ZapisObraz(slozka_ / "a.fit", 16, 30, 20, Sum);
    ZapisObraz(slozka_ / "b.fit", 16, 30, 20, Sum);
    Otevri({"a.fit"});
    const std::vector<std::uint8_t> puvodni = Vzorky();

    // Turning a 30×20 frame left gives 20×30 at an angle of 270.
    Spust("mi_doleva");
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 20u);
    EXPECT_EQ(okno_->VystupniBitmapa().Sirka, 20u);
    EXPECT_EQ(okno_->VystupniBitmapa().Vyska, 30u);
    EXPECT_EQ(okno_->Orientace().UhelOtoceni, 270);
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 20 × 30 (0.0 Mpix)"));
    EXPECT_NE(Vzorky(), puvodni);
    Spust("mi_doprava");
    // Turning right restores the exact original samples.
    EXPECT_EQ(Vzorky(), puvodni);
    EXPECT_EQ(okno_->Orientace().UhelOtoceni, 0);
    EXPECT_EQ(okno_->VystupniBitmapa().Sirka, 30u);
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 30 × 20 (0.0 Mpix)"));

    // Applied to every file loaded next; without it a new file starts unturned.
    Spust("mi_aplikuj_na_vsechny");
    EXPECT_FALSE(Prvek<QAction>("mi_ignoruj_otaceni_z_exifu")->isEnabled());
    Spust("mi_doprava");
    Spust("mi_horizontalne");
    Vyber(1);
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 20u);
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 20 × 30 (0.0 Mpix)"));
    EXPECT_EQ(okno_->Orientace().UhelOtoceni, 90);
    EXPECT_TRUE(okno_->Orientace().PrevracenoHorizontalne);
    Spust("mi_aplikuj_na_vsechny");
    // Both options are turned off. a.fit then reloads unturned, with its original samples.
    Spust("mi_ignoruj_otaceni_z_exifu"); // no EXIF turn for FITS, and no angle left over
    Vyber(0);
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 30u);
    EXPECT_EQ(Vzorky(), puvodni);
    EXPECT_EQ(okno_->Orientace().UhelOtoceni, 0);
    EXPECT_FALSE(okno_->Orientace().PrevracenoHorizontalne);
}

TEST_F(PanelUrovni, BayerNaZrcadlenemSnimkuPouzijeUpravenyVzor)
{
    // b.fit holds a.fit mirrored left-right: RGGB read mirrored is GRBG.
    ZapisObraz(slozka_ / "a.fit", 16, 32, 24, Sum);
    // Column x of b.fit holds column 31 − x of a.fit, so b.fit is a.fit mirrored across its 32
    // columns.
    ZapisObraz(slozka_ / "b.fit", 16, 32, 24, [](int x, int y) { return Sum(31 - x, y); });
    Otevri({"a.fit"});
    Spust("mi_horizontalne");
    Spust("mi_b_rggb");
    const std::vector<std::uint32_t> zrcadleny = Bitmapa();

    Vyber(1);
    EXPECT_TRUE(Prvek<QAction>("mi_b_zadny")->isChecked()) << "a pattern applies to one file";
    Spust("mi_b_grbg");
    // The same pixels show that mirroring a.fit and debayering it as RGGB matches debayering b.fit
    // as GRBG.
    EXPECT_EQ(zrcadleny, Bitmapa());
    Spust("mi_b_rggb");
    EXPECT_NE(zrcadleny, Bitmapa()) << "the pattern matters for this image";
}

// A frame that names its pattern (BAYERPAT) is debayered with it by
// default; a choice in the menu overrides it for that file only.
TEST_F(PanelUrovni, VzorZeSouboruJeVychozi)
{
    std::vector<std::int16_t> vzorky;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) vzorky.push_back(std::int16_t(Sum(x, y)));
    // The BAYERPAT card names RGGB. b.fit has no card.
    test::FitsFixture::Obraz(16, 32, 24).Karta("BAYERPAT", "'RGGB'").Data(test::BigEndian(vzorky)).Zapis(slozka_ / "a.fit");
    ZapisObraz(slozka_ / "b.fit", 16, 32, 24, Sum);
    Otevri({"a.fit"});
    EXPECT_TRUE(Prvek<QAction>("mi_b_rggb")->isChecked());
    const std::vector<std::uint32_t> debayerovany = Bitmapa();
    Spust("mi_b_zadny");
    EXPECT_NE(Bitmapa(), debayerovany);
    Spust("mi_b_rggb");
    // Switching the pattern off and back on gives the identical bitmap.
    EXPECT_EQ(Bitmapa(), debayerovany);

    Vyber(1);
    EXPECT_TRUE(Prvek<QAction>("mi_b_zadny")->isChecked());
    Vyber(0);
    // Returning to a.fit brings back its pattern from the card.
    EXPECT_TRUE(Prvek<QAction>("mi_b_rggb")->isChecked());
}

TEST_F(PanelUrovni, PrepnutiJazykaPrepiseTextySouboru)
{
    // Index 0 selects Czech, as the panel text checked next shows.
    okno_->NastavJazyk(0);
    ZapisObraz(slozka_ / "a.fit", 16, 300, 200, Sum);
    Otevri({"a.fit"});
    // 300·200 = 60000 pixels, which is 0.06 Mpix shown as 0.1. The 20×30 frame earlier gave 0.0.
    ASSERT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Rozlišení 300 × 200 (0.1 Mpix)"));
    const QString typCesky = okno_->TextPanelu(kPanelTypuDat);
    auto* panel = Prvek<QWidget>("pnl_histogram");
    const QImage slovaCesky = panel->grab().toImage();

    Spust("mi_JazykAnglicky");
    EXPECT_NE(panel->grab().toImage(), slovaCesky) << "the histogram's words in English";
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 300 × 200 (0.1 Mpix)"));
    EXPECT_NE(okno_->TextPanelu(kPanelTypuDat), typCesky);
    EXPECT_EQ(Prvek<QAction>("mi_doleva")->text(), QStringLiteral("Rotate left"));
    EXPECT_EQ(Prvek<QAbstractButton>("rbPamatovat")->text(), QStringLiteral("Remember (p)"));
}

TEST_F(PanelUrovni, ProcentaSeNepotkajiAEnterRoztahne)
{
    // Every row is 0, 100, …, 6300.
    ZapisObraz(slozka_ / "a.fit", 16, 64, 48, [](int x, int) { return x * 100; });
    Otevri({"a.fit"});
    auto* minimum = Prvek<QDoubleSpinBox>("proMinimum");
    auto* maximum = Prvek<QDoubleSpinBox>("proMaximum");
    minimum->setValue(60);
    maximum->setValue(40);
    maximum->setFocus();
    QTest::keyClick(maximum, Qt::Key_Enter);
    // The minimum of 60 is above the maximum of 40. Enter raises the maximum to 0.1 above the
    // minimum and then stretches.
    EXPECT_DOUBLE_EQ(maximum->value(), 60.1);
    EXPECT_EQ(okno_->Snimek().NacitaniBezi, false);
    EXPECT_GT(Spodni()->Pozice(), 0) << "Enter ran the stretch";
    EXPECT_LT(Horni()->Pozice(), 65535);
    EXPECT_LT(Spodni()->Pozice(), Horni()->Pozice());
}

TEST_F(PanelUrovni, KlavesyAGammaMeniZobrazeni)
{
    ZapisObraz(slozka_ / "a.fit", 16, 64, 48, Rampa);
    // In Remember mode the load keeps the full range, so P can be checked against 65535.
    Prvek<QAbstractButton>("rbPamatovat")->click(); // the load keeps the full range
    Otevri({"a.fit"});
    // Key clicks need an active window; the letters go to the file list, which has the focus.
    okno_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno_.get()));
    QWidget* cil = okno_->SeznamSouboru();
    cil->setFocus();

    QTest::keyClick(cil, Qt::Key_N);
    EXPECT_TRUE(Prvek<QAbstractButton>("rbNepamatovat")->isChecked());
    QTest::keyClick(cil, Qt::Key_P);
    EXPECT_TRUE(Prvek<QAbstractButton>("rbPamatovat")->isChecked());
    EXPECT_EQ(Horni()->Pozice(), 65535);
    QTest::keyClick(cil, Qt::Key_A);
    EXPECT_TRUE(Prvek<QAbstractButton>("rbAutomaticky")->isChecked());
    EXPECT_LT(Horni()->Pozice(), 65535) << "A stretched the levels";
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 0);

    const std::vector<std::uint32_t> primy = Bitmapa();
    QTest::keyClick(cil, Qt::Key_I);
    EXPECT_TRUE(Prvek<QAction>("mi_Inverze")->isChecked());
    const std::vector<std::uint32_t> inverzni = Bitmapa();
    // Every 97th pixel is checked. Inversion complements the colour's low 24 bits, and the top
    // byte is left out of the comparison.
    for (std::size_t i = 0; i < primy.size(); i += 97)
        ASSERT_EQ(inverzni[i] & 0xFFFFFFu, ~primy[i] & 0xFFFFFFu) << "pixel " << i;
    Prvek<QAction>("mi_Inverze")->trigger();
    // The menu action and the inversion check box stay in step.
    EXPECT_FALSE(Prvek<QAbstractButton>("cbInverze")->isChecked());
    EXPECT_EQ(Bitmapa(), primy);

    QTest::keyClick(cil, Qt::Key_Q);
    EXPECT_TRUE(Prvek<QAction>("mi_SuperpixelCFA")->isChecked());
    QTest::keyClick(cil, Qt::Key_Q);
    EXPECT_FALSE(Prvek<QAction>("mi_SuperpixelCFA")->isChecked());

    Prvek<QDoubleSpinBox>("fseGamma")->setValue(3.0);
    // The gamma value changes nothing until gamma correction is switched on. After that, each new
    // value redraws.
    EXPECT_EQ(Bitmapa(), primy) << "gamma is off";
    Prvek<QAbstractButton>("cbGammaKorekce")->click();
    const std::vector<std::uint32_t> gama3 = Bitmapa();
    EXPECT_NE(gama3, primy);
    Prvek<QDoubleSpinBox>("fseGamma")->setValue(1.5);
    EXPECT_NE(Bitmapa(), gama3);
}

// The program as `kveldor FILE` runs it on a real 16-bit FITS file: A stretches
// automatically, Ctrl+Q closes, and the settings file keeps the level mode
// and the levels that kveldor-cli computes for the same percentages.
TEST(ProgramUrovni, KlavesaAPakCtrlQUloziAutomatickeUrovne)
{
    test::DocasnaSlozka konfigurace, slozka;
    // Points the configuration at an empty temporary folder. There a settings file is written with
    // pamatovat=2 and the percentages 1 and 99.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace.cesta().string()));
    fs::create_directories(konfigurace / "kveldor");
    std::ofstream(konfigurace / "kveldor" / "nastaveni.ini")
        << "[nastaveni]\npamatovat=2\nproMinimum=1.0\nproMaximum=99.0\n";
    const fs::path soubor = slozka / "fixed-1890.fits";
    fs::copy_file(test::SdilenaData("fits/fixed-1890.fits"), soubor);

    // The timer drives the real program from inside its own event loop. On the first tick with a
    // FITS frame loaded and no load running it presses A; on the next it stops and presses Ctrl+Q.
    // Until then it reactivates the visible main window and waits.
    int krok = 0;
    QTimer ovladac;
    QObject::connect(&ovladac, &QTimer::timeout, [&] {
        auto* hlavni = qobject_cast<Tfrm_hlavni*>(QApplication::activeWindow());
        if (!hlavni || hlavni->Snimek().DruhSouboru != kDruhFits || hlavni->Snimek().NacitaniBezi) {
            for (QWidget* okno : QApplication::topLevelWidgets())
                if (qobject_cast<Tfrm_hlavni*>(okno) && okno->isVisible()) okno->activateWindow();
            return;
        }
        // Keys go to the focused widget, or to the main window when nothing has focus.
        QWidget* cil = QApplication::focusWidget() ? QApplication::focusWidget() : hlavni;
        if (krok++ == 0) {
            QTest::keyClick(cil, Qt::Key_A);
        } else {
            ovladac.stop();
            QTest::keyClick(cil, Qt::Key_Q, Qt::ControlModifier);
        }
    });
    ovladac.start(20);
    // Blocks until Ctrl+Q closes the window, and the program must exit with 0.
    ASSERT_EQ(SpustProgram({QStringLiteral("kveldor"), QString::fromStdString(soubor.string())}), 0);

    std::ifstream ini(konfigurace / "kveldor" / "nastaveni.ini");
    std::string obsah((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // The CLI computes levels for the same 1 and 99 percentages that the settings file holds.
    const test::VysledekProcesu cli = test::SpustCli({"levels", soubor.string(), "--auto", "1", "99"});
    ASSERT_EQ(cli.kod, 0) << cli.vystup;
    std::smatch urovne;
    ASSERT_TRUE(std::regex_search(cli.vystup, urovne, std::regex("lower: (\\d+)\nupper: (\\d+)"))) << cli.vystup;
    // After A, the written mode is 3.
    EXPECT_NE(obsah.find("pamatovat=3"), std::string::npos) << obsah;
    // limit2pozice must equal the CLI's lower level and limit1pozice its upper one. The trailing
    // newline keeps a longer number from matching by its prefix.
    EXPECT_NE(obsah.find("limit2pozice=" + urovne[1].str() + "\n"), std::string::npos) << obsah << cli.vystup;
    EXPECT_NE(obsah.find("limit1pozice=" + urovne[2].str() + "\n"), std::string::npos) << obsah << cli.vystup;
}

} // namespace
} // namespace kveldor
