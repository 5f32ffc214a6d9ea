// The information panel in the real window: the loupe and its read-out, the
// checkerboard, the navigator, and the exports and picks it starts.
#include "PanelInformaci.h"
#include "hlavni.h"

#include "engine/Sachovnice.h"
#include "engine/Vlakna.h"
#include "formats/HodnotaPixelu.h"
#include "formats/NacteniSouboru.h"
#include "formats/jpeg.h"
#include "support/Dialog.h"

#include "HlaseniDialogu.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;

// A 32-bit ramp whose value names its pixel: y * sirka + x.
void ZapisRampu(const fs::path& cesta, int sirka, int vyska, std::int32_t posun = 0)
{
    // Sample i is i + posun and samples are stored row by row, so pixel (x, y) holds y * sirka + x
    // + posun; in a 400-wide ramp, pixel (236, 136) holds 54636.
    std::vector<std::int32_t> vzorky(std::size_t(sirka) * std::size_t(vyska));
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = std::int32_t(i) + posun;
    test::FitsFixture::Obraz(32, std::uint64_t(sirka), std::uint64_t(vyska)).Data(test::BigEndian(vzorky)).Zapis(cesta);
}

// A file that cannot be opened gives an empty string, because the stream iterator starts at its
// end.
std::string Text(const fs::path& cesta)
{
    std::ifstream soubor(cesta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(soubor), {});
}

// Sorted so that comparisons do not depend on the order in which the directory lists its entries.
std::vector<std::string> Soubory(const fs::path& slozka)
{
    std::vector<std::string> jmena;
    for (const auto& polozka : fs::directory_iterator(slozka)) jmena.push_back(polozka.path().filename());
    std::sort(jmena.begin(), jmena.end());
    return jmena;
}

// Only the low 24 bits (RGB) are kept, matching the masked QImage::pixel values compared against
// it.
std::uint32_t BodBitmapy(const TBitmapa& b, std::uint32_t x, std::uint32_t y) { return b.Radek(y)[x] & 0xFFFFFFu; }

class PanelInformaci : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the configuration directory at a temporary folder, so the settings the window
        // reads and writes stay within this test.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        vlakna_ = std::make_unique<TPracovniVlakna>();
        vlakna_->VytvorVlakna(2);
        okno_ = std::make_unique<Tfrm_hlavni>(*vlakna_);
        okno_->PrvotniSpusteni();
        okno_->NastavJazyk(1);
        okno_->resize(1500, 860);
        okno_->show();
        // Key clicks and activation only reach a window that is exposed and active; a failure here
        // aborts SetUp and skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno_.get()));
        okno_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno_.get()));
        // panel_ belongs to the window, so it is valid only while okno_ lives.
        panel_ = okno_->PanelInformaci();
    }

    void TearDown() override
    {
        okno_->close();
        // The window is destroyed before the threads it was built with, since it holds a reference
        // to them.
        okno_.reset();
        vlakna_.reset();
    }

    void Otevri(const std::string& jmeno) { okno_->NactiAdresar(slozka_.cesta().string(), jmeno); }

    // The panel shown, with a 330 x 330 box in the given mode.
    void UkazPanel(int rezim)
    {
        // F is pressed only while the panel is hidden, so a panel that is already shown is left as
        // it is.
        if (panel_->isHidden()) Klavesa(Qt::Key_F);
        panel_->setMinimumWidth(334); // 330 inside its margins
        panel_->setMaximumWidth(334);
        panel_->NastavRezim(rezim);
        // Lets the layout apply the new widths before the box size is checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(Box()->size(), QSize(330, 330));
    }

    QWidget* Box() const { return panel_->Sachovnice(); }

    void Klavesa(Qt::Key klavesa)
    {
        QWidget* cil = QApplication::focusWidget() ? QApplication::focusWidget() : okno_.get();
        QTest::keyClick(cil, klavesa);
    }

    void Vyber(const char* jmeno)
    {
        QListWidget* seznam = okno_->SeznamSouboru();
        seznam->setCurrentRow(seznam->row(seznam->findItems(jmeno, Qt::MatchExactly).value(0)));
    }

    void Pohyb(QWidget* cil, QPoint bod, Qt::MouseButtons tlacitka = Qt::NoButton)
    {
        // Move events carry the held buttons in tlacitka and never a triggering button.
        QMouseEvent u(QEvent::MouseMove, bod, cil->mapToGlobal(bod), Qt::NoButton, tlacitka, Qt::NoModifier);
        QApplication::sendEvent(cil, &u);
    }
    void Tlacitko(QWidget* cil, QEvent::Type typ, QPoint bod)
    {
        // A press reports the left button as held; a release reports no buttons held.
        QMouseEvent u(typ, bod, cil->mapToGlobal(bod), Qt::LeftButton,
                      typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cil, &u);
    }
    void Klik(QWidget* cil, QPoint bod)
    {
        Tlacitko(cil, QEvent::MouseButtonPress, bod);
        Tlacitko(cil, QEvent::MouseButtonRelease, bod);
    }

    // The loupe at every position of a row: the read-out names the pixel
    // painted under the pointer, in the file's values; nothing on the border
    // or past the image.
    void OverLupu(QPoint bodPohledu, const char* kde)
    {
        SCOPED_TRACE(kde);
        // The window the panel actually chose for this point is read back, and its top-left corner
        // is what the checks below use.
        okno_->NastavVyrezLupy(bodPohledu.x(), bodPohledu.y());
        const QRect vyrez = panel_->VyrezLupy();
        // Grabbed once, before any pointer moves, so every pixel check uses the same picture.
        const QImage obraz = Box()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TStavSnimku& s = okno_->Snimek();
        const TBitmapa& bitmapa = okno_->VystupniBitmapa();
        // Rows 0 and 329 are the border, 1, 2 and 328 are the first and last inner rows, and 165
        // is the middle.
        for (int y : {0, 1, 2, 165, 328, 329})
            for (int x = 0; x < 330; ++x) {
                Pohyb(Box(), {x, y});
                // After a 1-pixel border, each image pixel takes two box pixels: x = 1 or 2 is
                // column left + 0, x = 3 or 4 is left + 1, and x = 328 is left + 163, so 164
                // pixels show per side.
                const std::int64_t sloupec = vyrez.left() + (x - 1) / 2, radek = vyrez.top() + (y - 1) / 2;
                // Positions on the border, and positions whose pixel lies past the image's right
                // or bottom edge, must give an empty read-out and a black box pixel.
                if (x == 0 || y == 0 || x == 329 || y == 329 || sloupec >= s.SirkaSnimku || radek >= s.VyskaSnimku) {
                    ASSERT_TRUE(panel_->HodnotaLupy().isEmpty()) << x << "," << y;
                    ASSERT_EQ(obraz.pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
                    continue;
                }
                // Row-major index into the raw data, as the snapshot stores it.
                const std::uint64_t index = std::uint64_t(radek) * s.SirkaSnimku + std::uint64_t(sloupec);
                ASSERT_EQ(panel_->HodnotaLupy().toStdString(),
                          TextHodnoty(s.SurovaData.data(), s.TypDatSnimku, index, MapaHodnotKodu(s.TypDatSnimku)))
                    << x << "," << y;
                ASSERT_EQ(obraz.pixel(x, y) & 0xFFFFFFu, BodBitmapy(bitmapa, std::uint32_t(sloupec), std::uint32_t(radek)))
                    << x << "," << y;
                // The reported coordinate is kept in half pixels: x = 4 gives left + 1.5.
                ASSERT_EQ(panel_->SouradniceHodnoty(), QPointF(vyrez.left() + (x - 1) * 0.5, vyrez.top() + (y - 1) * 0.5));
            }
    }

    DocasnaSlozka konfigurace_;
    DocasnaSlozka slozka_;
    std::unique_ptr<TPracovniVlakna> vlakna_;
    std::unique_ptr<Tfrm_hlavni> okno_;
    TPanelInformaci* panel_ = nullptr;
};

TEST_F(PanelInformaci, LupaNaKrajichARozich)
{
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
    // Four corners, the four edge midpoints and the centre of the image.
    for (const Misto m : {Misto{{0, 0}, "top left"}, Misto{{200, 0}, "top"}, Misto{{399, 0}, "top right"},
                          Misto{{0, 150}, "left"}, Misto{{200, 150}, "middle"}, Misto{{399, 150}, "right"},
                          Misto{{0, 299}, "bottom left"}, Misto{{200, 299}, "bottom"}, Misto{{399, 299}, "bottom right"}})
        OverLupu(m.bod, m.kde);
    // The ramp names its pixel: the read-out at the first inner pixel of
    // the bottom-right window is the window's first pixel.
    Pohyb(Box(), {1, 1});
    // The bottom-right window ends at the image's last pixel, so with 164 pixels per side its
    // top-left is (400 - 164, 300 - 164) = (236, 136).
    EXPECT_EQ(panel_->HodnotaLupy(), QString::number(136 * 400 + 236));

    for (const char* jmeno : {"checksum.fits", "fixed-1890.fits"}) {
        Vyber(jmeno);
        ASSERT_EQ(okno_->Snimek().ChybaSouboru, 0) << jmeno;
        OverLupu({0, 0}, jmeno);
        // Each shared file's last pixel, checked after its first.
        OverLupu({int(okno_->Snimek().SirkaSnimku) - 1, int(okno_->Snimek().VyskaSnimku) - 1}, jmeno);
    }
}

TEST_F(PanelInformaci, CteniVeHodnotachSouboru)
{
    // With BZERO 32768, the stored values -32768 and 32767 read as 0 and 65535; point (3, 1) is
    // pixel (1, 0), so it reads 65535.
    test::FitsFixture::Obraz(16, 2, 1).Karta("BZERO", "32768").Data(test::BigEndian<std::int16_t>({-32768, 32767}))
        .Zapis(slozka_ / "a_u16.fit");
    fs::copy_file(test::SdilenaData("fits/checksum.fits"), slozka_ / "b_checksum.fits");
    fs::copy_file(test::SdilenaData("fits/fixed-1890.fits"), slozka_ / "c_fixed.fits");
    fs::copy_file(test::SdilenaData("raw/colorchart.dng"), slozka_ / "d_colorchart.dng");
    struct Pripad {
        const char* soubor;
        QPoint bod; // loupe point: (1, 1) is image pixel (0, 0); (3, 1) is (1, 0)
        std::string text;
    };
    // The DNG is decoded here directly, not as a preview, so the expected text comes from the same
    // data the panel should show.
    NactenySoubor dng;
    VolbyNacteni dekodovany;
    dekodovany.nahledRaw = false;
    NactiSoubor((slozka_ / "d_colorchart.dng").string(), dekodovany, dng);
    ASSERT_EQ(dng.obraz.Stav, kNacteno);
    const auto* rgb = dng.obraz.Data.as<std::uint16_t>();
    const std::string prvniDng = "R = " + std::to_string(rgb[0]) + " G = " + std::to_string(rgb[1]) +
                                 " B = " + std::to_string(rgb[2]);

    Otevri("a_u16.fit");
    UkazPanel(kLupa);
    for (const Pripad p : {Pripad{"a_u16.fit", {3, 1}, "65535"}, Pripad{"b_checksum.fits", {1, 1}, "7"},
                           Pripad{"c_fixed.fits", {50, 50}, "1890"}, Pripad{"d_colorchart.dng", {1, 1}, prvniDng}}) {
        // Switched before selecting the file, so that the file loads already decoded.
        if (std::string(p.soubor).ends_with(".dng")) okno_->ZmenTypRawDat(false); // decoded, not the preview
        Vyber(p.soubor);
        ASSERT_EQ(okno_->Snimek().ChybaSouboru, 0) << p.soubor;
        // With the window at the origin, box point (50, 50) is image pixel (24, 24).
        okno_->NastavVyrezLupy(0, 0);
        Pohyb(Box(), p.bod);
        EXPECT_EQ(panel_->HodnotaLupy().toStdString(), p.text) << p.soubor;
    }
}

} // namespace
} // namespace kveldor
