// The information panel in the real window: the loupe and its read-out, the
// checkerboard, the navigator, and the exports and picks it starts.
#include "PanelInformaci.h"
#include "hlavni.h"

#include "engine/Sachovnice.h"
#include "engine/Vlakna.h"
#include "formats/HodnotaPixelu.h"
#include "formats/NacteniSouboru.h"
#include "formats/SouradniceSveta.h"
#include "formats/jpeg.h"
#include "support/Dialog.h"

#include "HlaseniDialogu.h"
#include "PanelStavu.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <fstream>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;

// A 32-bit ramp whose value names its pixel: y * sirka + x.
void ZapisRampu(const fs::path& cesta, int sirka, int vyska, std::int32_t posun = 0)
{
    // The count is multiplied in std::size_t, so a large width times height is not computed in
    // int.
    std::vector<std::int32_t> vzorky(std::size_t(sirka) * std::size_t(vyska));
    // Sample i is i + posun, and i = y * sirka + x, so each pixel holds its own index. In a
    // 400-wide ramp, pixel (236, 136) holds 136 * 400 + 236 = 54636. A nonzero posun keeps a
    // second file's values apart from the first's.
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = std::int32_t(i) + posun;
    // The samples are turned into big-endian bytes, the order FITS stores, and written as a 32-bit
    // integer image.
    test::FitsFixture::Obraz(32, std::uint64_t(sirka), std::uint64_t(vyska)).Data(test::BigEndian(vzorky)).Zapis(cesta);
}

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string.
std::string Text(const fs::path& cesta)
{
    std::ifstream soubor(cesta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(soubor), {});
}

std::vector<std::string> Soubory(const fs::path& slozka)
{
    std::vector<std::string> jmena;
    // Only the names of the folder's direct entries are kept, not their paths.
    for (const auto& polozka : fs::directory_iterator(slozka)) jmena.push_back(polozka.path().filename());
    // Sorted, so a test can compare the result to a fixed list whatever order the directory gives.
    std::sort(jmena.begin(), jmena.end());
    return jmena;
}

// Takes word x of row y and keeps its low 24 bits, the same mask the tests apply to grabbed QImage
// pixels before comparing them.
std::uint32_t BodBitmapy(const TBitmapa& b, std::uint32_t x, std::uint32_t y) { return b.Radek(y)[x] & 0xFFFFFFu; }

// Each test gets its own settings folder, image folder and running window. panel_ points into that
// window and does not own it.
class PanelInformaci : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window opens, so the settings it reads and writes live in the throwaway
        // folder.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri();
        okno_->resize(1500, 860); // a 330 x 330 box fits under half its height
        // Lets the resize and the layout take effect before any widget is measured.
        QCoreApplication::processEvents();
        // Stays valid until TearDown closes the window.
        panel_ = okno_->PanelInformaci();
    }

    void TearDown() override { okno_.Zavri(); }

    // Loads every file of the test folder and shows the named one.
    void Otevri(const std::string& jmeno) { okno_->NactiAdresar(slozka_.cesta().string(), jmeno); }

    // The panel shown, with a 330 x 330 box in the given mode.
    void UkazPanel(int rezim)
    {
        // F toggles the panel, so it is pressed only when the panel is hidden; otherwise it would
        // hide it.
        if (panel_->isHidden()) Klavesa(Qt::Key_F);
        // Equal minimum and maximum widths pin the panel, so the box size does not depend on the
        // rest of the window's layout.
        panel_->setMinimumWidth(334); // 330 inside its margins
        panel_->setMaximumWidth(334);
        panel_->NastavRezim(rezim);
        // The mode change must lay out before the box is measured.
        QCoreApplication::processEvents();
        // In kNicNezobrazeno the box size is not asserted.
        if (rezim != kNicNezobrazeno) {
            // A failed ASSERT here returns only from this helper; the calling test goes on.
            ASSERT_EQ(Box()->size(), QSize(330, 330));
        }
    }

    // The same box widget serves both the loupe and the checkerboard modes.
    QWidget* Box() const { return panel_->Sachovnice(); }

    void Klavesa(Qt::Key klavesa)
    {
        // Sends the key where a real key press would go: the focused widget, else the window.
        QWidget* cil = QApplication::focusWidget() ? QApplication::focusWidget() : okno_.get();
        QTest::keyClick(cil, klavesa);
    }

    void Vyber(const char* jmeno)
    {
        QListWidget* seznam = okno_->SeznamSouboru();
        // Picks the row by exact name. The tests read Snimek() right after this, so the new
        // current row is what brings that file in.
        seznam->setCurrentRow(seznam->row(seznam->findItems(jmeno, Qt::MatchExactly).value(0)));
    }

    void Pohyb(QWidget* cil, QPoint bod, Qt::MouseButtons tlacitka = Qt::NoButton)
    {
        // The buttons argument is the state held during the move: LeftButton makes a drag,
        // NoButton a hover. sendEvent delivers the event before returning.
        QMouseEvent u(QEvent::MouseMove, bod, cil->mapToGlobal(bod), Qt::NoButton, tlacitka, Qt::NoModifier);
        QApplication::sendEvent(cil, &u);
    }
    void Tlacitko(QWidget* cil, QEvent::Type typ, QPoint bod)
    {
        // A press reports LeftButton as held and a release reports nothing held, as real events do
        // after the button comes up.
        QMouseEvent u(typ, bod, cil->mapToGlobal(bod), Qt::LeftButton,
                      typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cil, &u);
    }
    void Klik(QWidget* cil, QPoint bod)
    {
        // A press and a release at one point make a click.
        Tlacitko(cil, QEvent::MouseButtonPress, bod);
        Tlacitko(cil, QEvent::MouseButtonRelease, bod);
    }

    // The loupe at every position of a row: the read-out names the pixel
    // painted under the pointer, in the file's values; nothing on the border
    // or past the image.
    void OverLupu(QPoint bodPohledu, const char* kde)
    {
        SCOPED_TRACE(kde);
        // Asks for the loupe window around the given image point. VyrezLupy() then gives the
        // window as it was placed, in image pixels.
        okno_->NastavVyrezLupy(bodPohledu.x(), bodPohledu.y());
        const QRect vyrez = panel_->VyrezLupy();
        // Grabbed once, before any pointer move, so the painted content is checked independently
        // of hovering.
        const QImage obraz = Box()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TStavSnimku& s = okno_->Snimek();
        const TBitmapa& bitmapa = okno_->VystupniBitmapa();
        // The two border rows, the first inner rows, the middle, the last inner row.
        for (int y : {0, 1, 2, 165, 328, 329})
            for (int x = 0; x < 330; ++x) {
                Pohyb(Box(), {x, y});
                // At 2× with a one-pixel border, box pixel x shows image column left + (x - 1) /
                // 2. Box pixels 1 and 2 show column left, 3 shows left + 1, and 328 shows left +
                // 163, so the window spans 164 image pixels.
                const std::int64_t sloupec = vyrez.left() + (x - 1) / 2, radek = vyrez.top() + (y - 1) / 2;
                // The border ring, and any box pixel whose image point lies past the image's width
                // or height, must read empty and paint black.
                if (x == 0 || y == 0 || x == 329 || y == 329 || sloupec >= s.SirkaSnimku || radek >= s.VyskaSnimku) {
                    ASSERT_TRUE(panel_->HodnotaLupy().isEmpty()) << x << "," << y;
                    ASSERT_EQ(obraz.pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
                    continue;
                }
                // Row-major index of that pixel in the raw samples.
                const std::uint64_t index = std::uint64_t(radek) * s.SirkaSnimku + std::uint64_t(sloupec);
                // The read-out must match TextHodnoty applied to the raw file data at that index,
                // not to the stretched bitmap.
                ASSERT_EQ(panel_->HodnotaLupy().toStdString(),
                          TextHodnoty(s.SurovaData.data(), s.TypDatSnimku, index, s.Hodnoty))
                    << x << "," << y;
                // The painted pixel must be the output bitmap's pixel at the same image point.
                ASSERT_EQ(obraz.pixel(x, y) & 0xFFFFFFu, BodBitmapy(bitmapa, std::uint32_t(sloupec), std::uint32_t(radek)))
                    << x << "," << y;
                // The recorded point has half-pixel steps: box x = 1 gives left + 0, x = 2 gives
                // left + 0.5.
                ASSERT_EQ(panel_->SouradniceHodnoty(), QPointF(vyrez.left() + (x - 1) * 0.5, vyrez.top() + (y - 1) * 0.5));
            }
    }

    DocasnaSlozka konfigurace_;
    DocasnaSlozka slozka_;
    test::SpusteneOkno okno_;
    TPanelInformaci* panel_ = nullptr;
};

TEST_F(PanelInformaci, LupaNaKrajichARozich)
{
    // The two shared FITS files are also checked below, at their own top-left and bottom-right
    // corners.
    ZapisRampu(slozka_ / "rampa.fit", 400, 300);
    fs::copy_file(test::SdilenaData("fits/checksum.fits"), slozka_ / "checksum.fits");
    fs::copy_file(test::SdilenaData("fits/fixed-1890.fits"), slozka_ / "fixed-1890.fits");
    Otevri("rampa.fit");
    UkazPanel(kLupa);
    ASSERT_EQ(okno_->Snimek().SirkaSnimku, 400u);
    struct Misto {
        QPoint bod;
        const char* kde;
    };
    // Nine points over corners, edges and middle, so the window is placed against each side of the
    // image.
    for (const Misto m : {Misto{{0, 0}, "top left"}, Misto{{200, 0}, "top"}, Misto{{399, 0}, "top right"},
                          Misto{{0, 150}, "left"}, Misto{{200, 150}, "middle"}, Misto{{399, 150}, "right"},
                          Misto{{0, 299}, "bottom left"}, Misto{{200, 299}, "bottom"}, Misto{{399, 299}, "bottom right"}})
        OverLupu(m.bod, m.kde);
    // The ramp names its pixel: the read-out at the first inner pixel of
    // the bottom-right window is the window's first pixel.
    Pohyb(Box(), {1, 1});
    // The last window asked for was at (399, 299) and was pushed in to top-left (400 - 164, 300 -
    // 164) = (236, 136). Box point (1, 1) therefore reads 136 * 400 + 236.
    EXPECT_EQ(panel_->HodnotaLupy(), QString::number(136 * 400 + 236));

    for (const char* jmeno : {"checksum.fits", "fixed-1890.fits"}) {
        Vyber(jmeno);
        // A nonzero ChybaSouboru would mean the view shows a load error, not the image.
        ASSERT_EQ(okno_->Snimek().ChybaSouboru, 0) << jmeno;
        OverLupu({0, 0}, jmeno);
        OverLupu({int(okno_->Snimek().SirkaSnimku) - 1, int(okno_->Snimek().VyskaSnimku) - 1}, jmeno);
    }
}

TEST_F(PanelInformaci, CteniVeHodnotachSouboru)
{
    // Stored -32768 and 32767 plus BZERO 32768 give 0 and 65535, so (3, 1) reads 65535.
    test::FitsFixture::Obraz(16, 2, 1).Karta("BZERO", "32768").Data(test::BigEndian<std::int16_t>({-32768, 32767}))
        .Zapis(slozka_ / "a_u16.fit");
    fs::copy_file(test::SdilenaData("fits/checksum.fits"), slozka_ / "b_checksum.fits");
    fs::copy_file(test::SdilenaData("fits/fixed-1890.fits"), slozka_ / "c_fixed.fits");
    fs::copy_file(test::SdilenaData("raw/colorchart.dng"), slozka_ / "d_colorchart.dng");
    // Rescaled onto the 32-bit scale when loaded: the read-out undoes it.
    test::FitsFixture::Obraz(-32, 2, 1).Data(test::BigEndian<float>({-2.5f, 7.25f})).Zapis(slozka_ / "e_f32.fit");
    // With BSCALE 0.5 and BZERO -3, stored -4 reads -4 * 0.5 - 3 = -5.
    test::FitsFixture::Obraz(16, 2, 1).Karta("BSCALE", "0.5").Karta("BZERO", "-3")
        .Data(test::BigEndian<std::int16_t>({-4, 6})).Zapis(slozka_ / "f_bscale.fit");
    // Stored 5 plus BZERO 1000 reads 1005 at (3, 1).
    test::FitsFixture::Obraz(16, 2, 1).Karta("BZERO", "1000").Data(test::BigEndian<std::int16_t>({-32768, 5}))
        .Zapis(slozka_ / "g_bzero.fit");
    // Held as the lowest sample in memory, named by the read-out.
    test::FitsFixture::Obraz(-32, 3, 1)
        .Data(test::BigEndian<float>({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity()}))
        .Zapis(slozka_ / "h_nan.fit");
    struct Pripad {
        const char* soubor;
        QPoint bod; // loupe point: (1, 1) is image pixel (0, 0); (3, 1) is (1, 0)
        std::string text;
    };
    // The DNG's expected read-out comes from loading it directly, decoded rather than previewed,
    // so the test does not depend on the sample's contents.
    NactenySoubor dng;
    VolbyNacteni dekodovany;
    dekodovany.nahledRaw = false;
    NactiSoubor((slozka_ / "d_colorchart.dng").string(), dekodovany, dng);
    ASSERT_EQ(dng.obraz.Stav, kNacteno);
    const auto* rgb = dng.obraz.Data.as<std::uint16_t>();
    // The first three 16-bit samples of the decoded image, written in the read-out's R/G/B form.
    const std::string prvniDng = "R = " + std::to_string(rgb[0]) + " G = " + std::to_string(rgb[1]) +
                                 " B = " + std::to_string(rgb[2]);

    Otevri("a_u16.fit");
    UkazPanel(kLupa);
    // (50, 50) is image pixel (24, 24), because (50 - 1) / 2 = 24. The three h_nan points read
    // samples 0, 1 and 2.
    for (const Pripad& p : {Pripad{"a_u16.fit", {3, 1}, "65535"}, Pripad{"b_checksum.fits", {1, 1}, "7"},
                           Pripad{"c_fixed.fits", {50, 50}, "1890"}, Pripad{"d_colorchart.dng", {1, 1}, prvniDng},
                           Pripad{"e_f32.fit", {1, 1}, "-2.5000000000"}, Pripad{"f_bscale.fit", {1, 1}, "-5.0000000000"},
                           Pripad{"g_bzero.fit", {3, 1}, "1005"}, Pripad{"h_nan.fit", {1, 1}, "NaN"},
                           Pripad{"h_nan.fit", {3, 1}, "+inf"}, Pripad{"h_nan.fit", {5, 1}, "-inf"}}) {
        // Matches the way the reference DNG above was loaded.
        if (std::string(p.soubor).ends_with(".dng")) okno_->ZmenTypRawDat(false); // decoded, not the preview
        Vyber(p.soubor);
        ASSERT_EQ(okno_->Snimek().ChybaSouboru, 0) << p.soubor;
        // With the window at the origin, box point (1, 1) is image pixel (0, 0) in every file.
        okno_->NastavVyrezLupy(0, 0);
        Pohyb(Box(), p.bod);
        EXPECT_EQ(panel_->HodnotaLupy().toStdString(), p.text) << p.soubor;
    }
}


// The loupe's right-click menu sets its magnification: 4 × shows each pixel
// as 4 × 4, and the read-out names the pixel under the pointer.
TEST_F(PanelInformaci, ZvetseniLupyZNabidky)
{
    // The same two-pixel file as a_u16.fit: 0 and 65535.
    test::FitsFixture::Obraz(16, 2, 1).Karta("BZERO", "32768").Data(test::BigEndian<std::int16_t>({-32768, 32767}))
        .Zapis(slozka_ / "a.fit");
    Otevri("a.fit");
    UkazPanel(kLupa);
    okno_->NastavVyrezLupy(0, 0);
    Pohyb(Box(), {3, 1});
    EXPECT_EQ(panel_->HodnotaLupy().toStdString(), "65535") << "2 ×: the second pixel";
    // Reached by object name, as the right-click menu's 4× entry.
    panel_->findChild<QAction*>(QStringLiteral("mi_Lupa4x"))->trigger();
    EXPECT_EQ(panel_->ZvetseniLupy(), 4);
    Pohyb(Box(), {3, 1});
    // At 4×, box x maps to (x - 1) / 4, so x = 3 still gives pixel 0 and x = 5 gives pixel 1.
    EXPECT_EQ(panel_->HodnotaLupy().toStdString(), "0") << "4 ×: still the first pixel";
    Pohyb(Box(), {5, 1});
    EXPECT_EQ(panel_->HodnotaLupy().toStdString(), "65535");
    // At 4× the recorded point has quarter steps: (5 - 1) * 0.25 = 1.
    EXPECT_EQ(panel_->SouradniceHodnoty(), QPointF(1, 0));
}

// An XISF frame with a TAN system: the loupe names the sky position of the
// file's own pixel, also after a turn; the panel shows the scale and field.
TEST_F(PanelInformaci, LupaCteSouradniceNebe)
{
    const fs::path xisf = test::SdilenaData("xisf/gray_u16_zstd_shuffle.xisf");
    // The shared sample may be absent from a checkout; the test is skipped then.
    if (!fs::exists(xisf)) GTEST_SKIP() << "shared sample files are not available";
    fs::copy_file(xisf, slozka_ / "a_m42.xisf");
    ZapisRampu(slozka_ / "b_rampa.fit", 40, 30);
    NactenySoubor m42;
    NactiSoubor(xisf.string(), VolbyNacteni{}, m42);
    // The reference comes from the file's own header table and its size, not from the window.
    const auto wcs = TSouradniceSveta::ZHlavicky(m42.tabulka, m42.obraz.Sirka, m42.obraz.Vyska);
    ASSERT_TRUE(wcs);
    // Formats the sky position of a file pixel the same way the panel is expected to.
    const auto nebe = [&](double x, double y) { return QString::fromStdString(SouradniceText(*wcs->NaNebe(x, y))); };

    Otevri("a_m42.xisf");
    UkazPanel(kLupa);
    ASSERT_EQ(okno_->Snimek().DruhSouboru, kDruhXisf);
    okno_->NastavVyrezLupy(0, 0);
    Pohyb(Box(), {1, 1});
    EXPECT_EQ(panel_->NebeLupy(), nebe(0, 0));
    EXPECT_TRUE(panel_->PopisNebe()->isVisible());
    // The panel line must carry the projection's pixel scale.
    EXPECT_TRUE(panel_->PopisNebe()->text().contains(QStringLiteral("TAN: 1.485\u2033/pixel"))) << panel_->PopisNebe()->text().toStdString();

    // A right turn: the pixel held at (0, 0) is the file's bottom-left one.
    okno_->findChild<QAction*>(QStringLiteral("mi_doprava"))->trigger();
    QCoreApplication::processEvents();
    // A right turn swaps 640 × 480 to 480 × 640.
    ASSERT_EQ(okno_->Snimek().SirkaSnimku, 480u);
    okno_->NastavVyrezLupy(0, 0);
    Pohyb(Box(), {1, 1});
    // After the turn, held (0, 0) is file pixel (0, 479).
    EXPECT_EQ(panel_->NebeLupy(), nebe(0, 479));

    Vyber("b_rampa.fit");
    okno_->NastavVyrezLupy(0, 0);
    Pohyb(Box(), {1, 1});
    // The ramp still shows a value, but with no world coordinate system in its header the sky
    // read-out is empty and its label hidden.
    EXPECT_FALSE(panel_->HodnotaLupy().isEmpty());
    EXPECT_TRUE(panel_->NebeLupy().isEmpty());
    EXPECT_FALSE(panel_->PopisNebe()->isVisible());
}

// "14h 29m 56.02s  −62° 41′ 05.3″" back to degrees.
std::optional<SouradniceNebe> ZTextu(const QString& text)
{
    const std::string t = text.toStdString();
    int h = 0, m = 0, stupne = 0, minuty = 0;
    double s = 0, vteriny = 0;
    // Three bytes plus the terminator: "−" (U+2212) takes three bytes in UTF-8, "+" takes one.
    char znamenko[4] = {};
    // The sign is read apart from the degrees, so a declination between 0° and −1° keeps its sign.
    // Fewer than 7 fields means the text is not in this form.
    if (std::sscanf(t.c_str(), "%dh %dm %lfs  %3[^0-9]%d\u00b0 %d\u2032 %lf\u2033", &h, &m, &s, znamenko, &stupne, &minuty,
                    &vteriny) != 7)
        return std::nullopt;
    // For the example above: 62 + 41/60 + 5.3/3600 ≈ 62.6848, negated because the sign is not "+".
    const double dec = stupne + minuty / 60.0 + vteriny / 3600.0;
    // Hours become degrees times 15. The example gives (14 + 29/60 + 56.02/3600) * 15 ≈ 217.4834.
    return SouradniceNebe{(h + m / 60.0 + s / 3600.0) * 15, std::string(znamenko) == "+" ? dec : -dec};
}

// The status bar names the sky position of the file's pixel under the
// pointer, checked against astropy: at full size, after a right turn and
// in a view reduced to half; off the image, and on a file without a world
// coordinate system, it is not shown.
TEST_F(PanelInformaci, StavovyRadekUkazujeNebePodUkazatelem)
{
    // The reference sky points come from astropy run in python3; without it the test cannot check
    // them.
    KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"astropy"}), "python3 with astropy is not available");
    const fs::path xisf = test::SdilenaData("xisf/gray_u16_zstd_shuffle.xisf");
    if (!fs::exists(xisf)) GTEST_SKIP() << "shared sample files are not available";
    fs::copy_file(xisf, slozka_ / "a_m42.xisf");
    ZapisRampu(slozka_ / "b_rampa.fit", 40, 30);
    // The file's pixels each step below names: 640 x 480, turned right
    // (held (x, y) is the file's (y, 479 - x)), then shown at half size.
    const std::vector<std::pair<QPoint, QPointF>> kroky{{{37, 21}, {37, 21}}, {{37, 21}, {21, 442}}, {{37, 21}, {42, 405}}};
    std::string pozadavek = (slozka_ / "a_m42.xisf").string() + "\t";
    // One request line: the file path, a tab, then the x and y of each step's file pixel.
    for (const auto& krok : kroky) pozadavek += std::to_string(krok.second.x()) + " " + std::to_string(krok.second.y()) + " ";
    const auto astropy = test::NebePodleAstropy({pozadavek}, slozka_.cesta());
    ASSERT_EQ(astropy.size(), 1u);
    // One answer line with one sky point per step is required before anything is compared.
    ASSERT_TRUE(astropy[0] && astropy[0]->size() == kroky.size());

    Otevri("a_m42.xisf");
    ASSERT_EQ(okno_->Snimek().DruhSouboru, kDruhXisf);
    ASSERT_EQ(okno_->Snimek().SirkaSnimku, 640u);
    // The scroll area's content widget, where pointer moves over the image are sent.
    QWidget* plocha = okno_->findChild<QScrollArea*>()->widget();
    const auto* nebe = okno_->findChild<TPanelStavu*>(QStringLiteral("StavNebe"));
    ASSERT_NE(nebe, nullptr);
    EXPECT_TRUE(nebe->isHidden()) << "nothing before the pointer is over the image";
    for (std::size_t i = 0; i < kroky.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 1) {
            okno_->findChild<QAction*>(QStringLiteral("mi_doprava"))->trigger();
            QCoreApplication::processEvents();
            ASSERT_EQ(okno_->Snimek().SirkaSnimku, 480u);
        }
        if (i == 2) {
            okno_->NastavPriblizeni(50);
            QCoreApplication::processEvents();
            // Half of the turned 480 × 640 image.
            ASSERT_EQ(plocha->size(), QSize(240, 320));
        }
        Pohyb(plocha, kroky[i].first);
        ASSERT_FALSE(nebe->isHidden());
        const auto ukazano = ZTextu(nebe->Text());
        ASSERT_TRUE(ukazano) << nebe->Text().toStdString();
        const SouradniceNebe& vzor = (*astropy[0])[i];
        // To the read-out's last digit: 0.01 s of time, 0.1″.
        EXPECT_NEAR(ukazano->ra, vzor.ra, 0.0051 * 15 / 3600) << nebe->Text().toStdString();
        EXPECT_NEAR(ukazano->dec, vzor.dec, 0.051 / 3600) << nebe->Text().toStdString();
    }
    // Beyond the reduced image, then out of the view.
    Pohyb(plocha, {300, 21});
    EXPECT_TRUE(nebe->isHidden());
    Pohyb(plocha, kroky[2].first);
    EXPECT_FALSE(nebe->isHidden());
    // Leaving the view hides the status even though the last move was over the image.
    QEvent odchod(QEvent::Leave);
    QApplication::sendEvent(plocha, &odchod);
    EXPECT_TRUE(nebe->isHidden());

    Vyber("b_rampa.fit");
    // Lets the newly selected file take effect before the move.
    QCoreApplication::processEvents();
    Pohyb(plocha, {5, 5});
    EXPECT_TRUE(nebe->isHidden());
}

TEST_F(PanelInformaci, SachovnicePetDlazdicAMalyNahled)
{
    // 6000 × 4000 is far larger than the 330 × 330 box, so each tile shows a 1:1 part of the
    // image.
    std::vector<std::uint16_t> vzorky(6000u * 4000u);
    // x * 7 + y * 13, wrapped to 16 bits, makes neighbouring pixels differ in both directions.
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = std::uint16_t((i % 6000) * 7 + (i / 6000) * 13);
    test::FitsFixture::Obraz(16, 6000, 4000).Karta("BZERO", "32768").Data(test::BigEndian(vzorky))
        .Zapis(slozka_ / "a_velky.fit");
    fs::copy_file(test::SdilenaData("raw/Panasonic.rw2"), slozka_ / "b_maly.rw2");
    Otevri("a_velky.fit");
    UkazPanel(kSachovnice);
    const QImage obraz = Box()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TBitmapa& bitmapa = okno_->VystupniBitmapa();
    struct Dlazdice {
        int dx, dy;
        std::uint32_t sx, sy;
    };
    // The box is a 3 × 3 grid of 110-pixel cells: the four corners and the middle show image
    // parts. Right and bottom tiles start at 6000 - 110 = 5890 and 4000 - 110 = 3890. The middle
    // tile starts at (5890 / 2, 3890 / 2) = (2945, 1945).
    for (const Dlazdice d : {Dlazdice{0, 0, 0, 0}, Dlazdice{220, 0, 5890, 0}, Dlazdice{110, 110, 2945, 1945},
                             Dlazdice{0, 220, 0, 3890}, Dlazdice{220, 220, 5890, 3890}})
        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 110; ++x)
                ASSERT_EQ(obraz.pixel(d.dx + x, d.dy + y) & 0xFFFFFFu, BodBitmapy(bitmapa, d.sx + x, d.sy + y))
                    << d.dx << "," << d.dy << " + " << x << "," << y;

    // The 8 x 8 preview: each tile clipped to the image, black elsewhere.
    Vyber("b_maly.rw2");
    ASSERT_EQ(okno_->Snimek().ChybaSouboru, 0);
    // The raw file's preview is 8 pixels wide, far smaller than a 110-pixel tile.
    ASSERT_EQ(okno_->VystupniBitmapa().Sirka, 8u);
    const QImage maly = Box()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TBitmapa& nahled = okno_->VystupniBitmapa();
    // Top-left tile: the preview sits at the tile's top-left, so box (3, 5) is pixel (3, 5).
    EXPECT_EQ(maly.pixel(3, 5) & 0xFFFFFFu, BodBitmapy(nahled, 3, 5));
    // Bottom-right tile: the preview sits against the tile's bottom-right, so box columns 322 to
    // 329 hold pixels 0 to 7.
    EXPECT_EQ(maly.pixel(329, 329) & 0xFFFFFFu, BodBitmapy(nahled, 7, 7));
    // Middle tile: the preview is centred, starting at 110 + (110 - 8) / 2 = 161, so box 165 is
    // pixel 4.
    EXPECT_EQ(maly.pixel(165, 165) & 0xFFFFFFu, BodBitmapy(nahled, 4, 4));
    // Past the preview in the top-left tile, just before it in the top-right tile, and in the
    // left-middle cell, which holds no tile.
    for (const QPoint cerny : {QPoint(8, 0), QPoint(100, 100), QPoint(321, 0), QPoint(0, 200)})
        EXPECT_EQ(maly.pixel(cerny) & 0xFFFFFFu, 0u) << cerny.x() << "," << cerny.y();
}

TEST_F(PanelInformaci, NavigaceDrziOkrajAFPrestavi)
{
    ZapisRampu(slozka_ / "a.fit", 3000, 2000);
    Otevri("a.fit");
    // No box is shown, only the navigator.
    UkazPanel(kNicNezobrazeno);
    QScrollBar* vodorovny = okno_->findChild<QScrollArea*>()->horizontalScrollBar();
    QScrollBar* svisly = okno_->findChild<QScrollArea*>()->verticalScrollBar();
    // The 3000-pixel-wide image must scroll, or the drag below would prove nothing.
    ASSERT_GT(vodorovny->maximum(), 0);
    QWidget* navigace = panel_->Navigace();
    // Dragged far past the picture's right and bottom: the view holds there.
    Tlacitko(navigace, QEvent::MouseButtonPress, {navigace->width() / 2, 100});
    Pohyb(navigace, {navigace->width() + 400, 900}, Qt::LeftButton);
    EXPECT_EQ(vodorovny->value(), vodorovny->maximum());
    EXPECT_EQ(svisly->value(), svisly->maximum());
    Pohyb(navigace, {-500, -500}, Qt::LeftButton);
    EXPECT_EQ(vodorovny->value(), 0);
    EXPECT_EQ(svisly->value(), 0);
    // After the release, a move with no button held must not scroll.
    Tlacitko(navigace, QEvent::MouseButtonRelease, {-500, -500});
    Pohyb(navigace, {navigace->width() / 2, 100}); // no button: nothing moves
    EXPECT_EQ(vodorovny->value(), 0);

    // Scaled to the window: F hides the panel and the zoom follows at once.
    Klavesa(Qt::Key_S);
    // The zoom that fits the image with the panel shown.
    const int sPanelem = okno_->Priblizeni();
    Klavesa(Qt::Key_F);
    EXPECT_TRUE(panel_->isHidden());
    EXPECT_GT(okno_->Priblizeni(), sPanelem);
    Klavesa(Qt::Key_F);
    // Showing the panel again gives back the same fitted zoom.
    EXPECT_EQ(okno_->Priblizeni(), sPanelem);
}

TEST_F(PanelInformaci, KlikPoZmeneSouboruZapiseNovyBod)
{
    ZapisRampu(slozka_ / "a.fit", 400, 300);
    ZapisRampu(slozka_ / "b.fit", 200, 150, 1000000);
    Otevri("a.fit");
    UkazPanel(kLupa);
    // Turns on writing the pointed pixel to a coordinates file on each loupe click.
    panel_->PolozkaUlozSouradnice()->trigger();
    okno_->NastavVyrezLupy(399, 299);
    // The window is pushed in against the bottom-right: (400 - 164, 300 - 164).
    ASSERT_EQ(panel_->VyrezLupy().topLeft(), QPoint(236, 136));
    Pohyb(Box(), {11, 21});
    // (11 - 1) * 0.5 = 5 and (21 - 1) * 0.5 = 10, added to (236, 136).
    EXPECT_EQ(panel_->SouradniceHodnoty(), QPointF(241, 146));
    // A key shows b.fit; the pointer does not move before the click.
    okno_->findChild<QScrollArea*>()->setFocus();
    Klavesa(Qt::Key_Right);
    ASSERT_EQ(okno_->Snimek().SirkaSnimku, 200u);
    // For 200 × 150 the window becomes (200 - 164, 0); the image is shorter than 164 pixels, so
    // top stays 0.
    ASSERT_EQ(panel_->VyrezLupy().topLeft(), QPoint(36, 0));
    Klik(Box(), {11, 21});
    // The click is recorded against the new file and window: 36 + 5 = 41 and 0 + 10 = 10. Each
    // line is name, x, y, tab-separated, one decimal.
    EXPECT_EQ(Text(slozka_ / "coordinates.txt"), "b.fit\t41.0\t10.0\n");
}

TEST_F(PanelInformaci, TriVyberyTriRadkyATeckyVCeskemProstredi)
{
    ZapisRampu(slozka_ / "M31.fit", 400, 300);
    Otevri("M31.fit");
    UkazPanel(kLupa);
    panel_->PolozkaUlozSouradnice()->trigger();
    okno_->NastavVyrezLupy(0, 0);
    // Saved so the process locale can be put back after the test.
    const std::string puvodni = std::setlocale(LC_ALL, nullptr);
    // A locale whose decimal separator is a comma; the lines written must still use dots.
    std::setlocale(LC_ALL, "cs_CZ.UTF-8");
    // Language 0 writes to souradnice.txt and language 1 to coordinates.txt, as the expectations
    // below show.
    okno_->NastavJazyk(0);
    // (2, 1) gives (0.5, 0.0); (3, 4) gives (1.0, 1.5); (328, 328) gives (163.5, 163.5). Each
    // click appends a line.
    for (const QPoint bod : {QPoint(2, 1), QPoint(3, 4), QPoint(328, 328)}) Klik(Box(), bod);
    okno_->NastavJazyk(1);
    Klik(Box(), {1, 1});
    Klik(Box(), {0, 5}); // the border names no pixel
    // Restored before the expectations, so a failure does not leave the process in the Czech
    // locale.
    std::setlocale(LC_ALL, puvodni.c_str());
    EXPECT_EQ(Text(slozka_ / "souradnice.txt"), "M31.fit\t0.5\t0.0\nM31.fit\t1.0\t1.5\nM31.fit\t163.5\t163.5\n");
    EXPECT_EQ(Text(slozka_ / "coordinates.txt"), "M31.fit\t0.0\t0.0\n");
}

TEST_F(PanelInformaci, SelhaniVyberuAUlozeni)
{
    ZapisRampu(slozka_ / "a.fit", 400, 300);
    Otevri("a.fit");
    UkazPanel(kLupa);
    panel_->PolozkaUlozSouradnice()->trigger();
    okno_->NastavVyrezLupy(0, 0);

    // A pipe, then a folder named like the file: refused at once.
    ASSERT_EQ(::mkfifo((slozka_ / "coordinates.txt").c_str(), 0666), 0);
    // HlaseniDialogu returns the text of the dialog the action shows, or an empty string if none
    // appears.
    EXPECT_EQ(test::HlaseniDialogu([&] { Klik(Box(), {5, 5}); }), QStringLiteral("Can not open current file"));
    fs::remove(slozka_ / "coordinates.txt");
    fs::create_directory(slozka_ / "coordinates.txt");
    EXPECT_EQ(test::HlaseniDialogu([&] { Klik(Box(), {5, 5}); }), QStringLiteral("Can not open current file"));
    fs::remove(slozka_ / "coordinates.txt");

    // A file-size limit: no half line, no half JPEG.
    ASSERT_EQ(test::HlaseniDialogu([&] { Klik(Box(), {5, 5}); }), QString());
    const std::string prvni = Text(slozka_ / "coordinates.txt");
    {
        rlimit puvodni{};
        ::getrlimit(RLIMIT_FSIZE, &puvodni);
        // Ignoring SIGXFSZ keeps the process alive; a write past the limit then fails instead.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit maly = puvodni;
        // Four bytes beyond the current file: too few for a whole second line and for any JPEG.
        maly.rlim_cur = prvni.size() + 4;
        ::setrlimit(RLIMIT_FSIZE, &maly);
        EXPECT_EQ(test::HlaseniDialogu([&] { Klik(Box(), {7, 7}); }), QStringLiteral("Can not write to file"));
        // The whole-image save hits the same limit.
        EXPECT_EQ(test::HlaseniDialogu([&] { okno_->NabidkaUlozeni()->actions()[1]->trigger(); }),
                  QStringLiteral("Can not write to file"));
        ::setrlimit(RLIMIT_FSIZE, &puvodni);
        // The old limit and signal handler are put back before any further file is written.
        std::signal(SIGXFSZ, signal);
    }
    // The failed click left no partial line behind.
    EXPECT_EQ(Text(slozka_ / "coordinates.txt"), prvni);
    // No partial JPEG is left either.
    EXPECT_EQ(Soubory(slozka_.cesta()), (std::vector<std::string>{"a.fit", "coordinates.txt"}));

    // The folder gone (as a read-only one would refuse): nothing to create.
    const fs::path jinde = slozka_ / "jinde";
    fs::create_directory(jinde);
    ZapisRampu(jinde / "b.fit", 40, 30);
    okno_->NactiAdresar(jinde.string(), "b.fit");
    // The shown file stays loaded while its folder disappears.
    fs::remove_all(jinde);
    EXPECT_EQ(test::HlaseniDialogu([&] { okno_->NabidkaUlozeni()->actions()[1]->trigger(); }),
              QStringLiteral("Can not create file"));
    EXPECT_EQ(test::HlaseniDialogu([&] { Klik(Box(), {5, 5}); }), QStringLiteral("Can not create file"));
}

TEST_F(PanelInformaci, JmenaAKvalitaExportu)
{
    ZapisRampu(slozka_ / "img_001.fit", 400, 300);
    ZapisRampu(slozka_ / "M31.light.fit", 40, 30);
    ZapisRampu(slozka_ / "dark.fits", 50, 40);
    // An existing export name: numbering skips it and leaves its bytes alone.
    test::ZapisSoubor(slozka_ / "img_001_1.jpg", {'k', 'e', 'e', 'p'});
    // 70000 pixels exceeds the 65535 that a JPEG side can hold, yet the file loads.
    test::FitsFixture::Obraz(8, 70000, 2).Data(std::vector<std::uint8_t>(140000, 9)).Zapis(slozka_ / "w.fit");
    // Two bytes are not a FITS file, so this view is an error view.
    test::ZapisSoubor(slozka_ / "x_broken.fit", {'n', 'o'});
    Otevri("img_001.fit");
    UkazPanel(kSachovnice);
    // In the save menu, item 0 saves the crop and item 1 saves the whole image.
    QAction* vyrez = okno_->NabidkaUlozeni()->actions()[0];
    QAction* cely = okno_->NabidkaUlozeni()->actions()[1];

    vyrez->trigger();
    // Two crop saves take numbers 2 and 3, as 1 is taken.
    vyrez->trigger();
    okno_->NabidkaKvality()->actions()[5]->trigger(); // "95%"
    ASSERT_EQ(okno_->KvalitaJpeg(), 95);
    cely->trigger();
    EXPECT_EQ(test::CtiSoubor(slozka_ / "img_001_1.jpg"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(fs::exists(slozka_ / "img_001_2.jpg"));
    EXPECT_TRUE(fs::exists(slozka_ / "img_001_3.jpg"));
    std::vector<std::uint8_t> ocekavany;
    const TBitmapa& bitmapa = okno_->VystupniBitmapa();
    ASSERT_TRUE(KodujJpeg(bitmapa.Pixely.data(), bitmapa.Sirka, bitmapa.Vyska, 95, ocekavany));
    // The whole-image export must be byte for byte the output bitmap encoded at quality 95.
    EXPECT_EQ(test::CtiSoubor(slozka_ / "img_001_4.jpg"), ocekavany);

    Vyber("M31.light.fit");
    cely->trigger();
    // The export name keeps only the part before the first dot of "M31.light.fit".
    EXPECT_TRUE(fs::exists(slozka_ / "M31_1.jpg"));
    Vyber("dark.fits");
    panel_->PolozkaUlozSachovnici()->trigger();
    TBitmapa rohy;
    // SlozObsah composes the box's contents into a bitmap; the checkerboard export must be that
    // bitmap encoded at quality 95.
    ASSERT_TRUE(panel_->SlozObsah(rohy));
    ASSERT_EQ(rohy.Sirka, 330u); // the box's own size, whatever the pixel ratio
    ASSERT_TRUE(KodujJpeg(rohy.Pixely.data(), rohy.Sirka, rohy.Vyska, 95, ocekavany));
    EXPECT_EQ(test::CtiSoubor(slozka_ / "dark_sachovnice_1.jpg"), ocekavany);

    // A side no JPEG can hold.
    Vyber("w.fit");
    ASSERT_EQ(okno_->Snimek().ChybaSouboru, 0);
    EXPECT_EQ(test::HlaseniDialogu([&] { cely->trigger(); }), QStringLiteral("Can not write to file"));
    // The failed save left no file behind.
    EXPECT_FALSE(fs::exists(slozka_ / "w_1.jpg"));

    // Over an error view there is nothing to save.
    Vyber("x_broken.fit");
    ASSERT_NE(okno_->Snimek().ChybaSouboru, 0);
    EXPECT_FALSE(okno_->NabidkaUlozeni()->isEnabled());
    EXPECT_FALSE(panel_->PolozkaUlozSachovnici()->isEnabled());
    // Triggering the disabled actions must write nothing; the listing below checks that no new
    // file appeared.
    cely->trigger();
    panel_->PolozkaUlozSachovnici()->trigger();
    EXPECT_EQ(Soubory(slozka_.cesta()),
              (std::vector<std::string>{"M31.light.fit", "M31_1.jpg", "dark.fits", "dark_sachovnice_1.jpg", "img_001.fit",
                                        "img_001_1.jpg", "img_001_2.jpg", "img_001_3.jpg", "img_001_4.jpg", "w.fit",
                                        "x_broken.fit"}));
}

// A save asked for while the next file loads and stretches waits for the
// work's end, then saves the image the load brought.
TEST_F(PanelInformaci, UlozeniBehemNacteniAzPoNem)
{
    ZapisRampu(slozka_ / "a.fit", 40, 30);
    ZapisRampu(slozka_ / "b.fit", 60, 50);
    Otevri("a.fit");
    // The automatic stretch makes selecting a file start load and stretch work.
    okno_->findChild<QRadioButton*>(QStringLiteral("rbAutomaticky"))->click();
    bool behemPrace = false, ulozenoBehemPrace = true;
    // A zero-delay timer runs on the first event-loop pass. The test expects that pass to come
    // while the work started by Vyber is still running.
    QTimer::singleShot(0, okno_.get(), [&] {
        behemPrace = okno_->StrazPrace().Bezi();
        okno_->NabidkaUlozeni()->actions()[1]->trigger(); // "Whole image"
        // Either export existing at this point would mean the save did not wait.
        ulozenoBehemPrace = fs::exists(slozka_ / "a_1.jpg") || fs::exists(slozka_ / "b_1.jpg");
    });
    Vyber("b.fit");

    EXPECT_TRUE(behemPrace);
    EXPECT_FALSE(ulozenoBehemPrace);
    // The save runs only after the work ends, so the test waits for it, up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(slozka_ / "b_1.jpg"); }, 30000));
    // The save wrote b.fit's image, not the a.fit image that was shown when it was asked for.
    EXPECT_FALSE(fs::exists(slozka_ / "a_1.jpg"));
    const TBitmapa& bitmapa = okno_->VystupniBitmapa();
    ASSERT_EQ(bitmapa.Sirka, 60u);
    std::vector<std::uint8_t> ocekavany;
    // Encoded at the window's current quality, the same setting the deferred save used.
    ASSERT_TRUE(KodujJpeg(bitmapa.Pixely.data(), bitmapa.Sirka, bitmapa.Vyska, okno_->KvalitaJpeg(), ocekavany));
    EXPECT_EQ(test::CtiSoubor(slozka_ / "b_1.jpg"), ocekavany);
}

} // namespace
} // namespace kveldor
