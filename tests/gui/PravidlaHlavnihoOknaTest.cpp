// The main window's rules that need no window: zoom steps, level carrying
// between data classes, header order, the byte-wise sort, moving files with
// their companions, and the loupe window.
#include "LanczosSkalovani.h"
#include "PrevodLimitu.h"
#include "Priblizeni.h"
#include "engine/SeznamSouboru.h"
#include "PixelPodUkazatelem.h"
#include "VyrezLupy.h"
#include "engine/PresunSouboru.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace kveldor {
namespace {

using test::DocasnaSlozka;
namespace fs = std::filesystem;

struct KrokKolecka {
    int od;
    bool dolu;
    std::uint32_t sirka, vyska;
    int ocekavano;
};

TEST(Priblizeni, KolecekSeZastaviNaNejmensimCitelnemPriblizeni)
{
    const KrokKolecka kroky[] = {
        {100, true, 4000, 3000, 95}, {37, true, 4000, 3000, 35}, {5, true, 4000, 3000, 5},
        {4, true, 4000, 3000, 4},    {30, true, 600, 400, 30},   {27, true, 600, 400, 30},
        {35, true, 600, 400, 30},    {37, false, 600, 400, 40},  {96, false, 600, 400, 100},
        {100, false, 600, 400, 125}, {95, false, 600, 400, 100},  {125, false, 600, 400, 150},
        {600, false, 600, 400, 800}, {800, false, 600, 400, 800}, {800, true, 600, 400, 600},
        {205, true, 50, 50, 205},    {125, true, 600, 400, 100},
    };
    for (const KrokKolecka& k : kroky) {
        const auto p = static_cast<std::int16_t>(k.od);
        const int vysledek = k.dolu ? PriblizeniKolecekDolu(p, std::min(k.sirka, k.vyska)) : PriblizeniKolecekNahoru(p);
        EXPECT_EQ(vysledek, k.ocekavano) << k.od << (k.dolu ? " down on " : " up on ") << k.sirka << "x" << k.vyska;
    }
}

TEST(Priblizeni, KratsiStranaMusiUkazatViceNez100Pixelu)
{
    EXPECT_EQ(PriblizeniProKratsiStranu(10, 600), 20);  // menu "10%" on 800 x 600
    EXPECT_EQ(PriblizeniProKratsiStranu(10, 50), 205);  // menu "10%" on 50 x 50
    EXPECT_EQ(PriblizeniProKratsiStranu(1, 3000), 6);   // a load at 1 % of 4000 x 3000
    EXPECT_EQ(PriblizeniProKratsiStranu(1, 50), 206);
    EXPECT_EQ(PriblizeniProKratsiStranu(100, 3000), 100); // never lowered
}

TEST(Priblizeni, DoOknaZaokrouhluje)
{
    EXPECT_EQ(PriblizeniDoOkna(4000, 3000, 1000, 750), 25);
    EXPECT_EQ(PriblizeniDoOkna(3000, 2000, 1000, 1000), 33);
    EXPECT_EQ(PriblizeniDoOkna(300, 200, 300, 200), 100);
}

TEST(PrevodLimitu, PamatovatPrenasiPoziceMeziTridami)
{
    TLimity limity{10, 200, 254, 255};
    PrevedLimity(limity, 0, 1, false, false);
    EXPECT_DOUBLE_EQ(limity.SpodniPozice, 10 * 255.0);
    EXPECT_DOUBLE_EQ(limity.HorniPozice, 200 * 255.0);
    EXPECT_DOUBLE_EQ(limity.HorniMaximum, 65535);
    EXPECT_DOUBLE_EQ(limity.SpodniMaximum, 65534);

    PrevedLimity(limity, 1, 0, false, false);
    EXPECT_DOUBLE_EQ(limity.SpodniPozice, 10);
    EXPECT_DOUBLE_EQ(limity.HorniPozice, 200);
    EXPECT_DOUBLE_EQ(limity.HorniMaximum, 255);

    PrevedLimity(limity, 0, 2, false, false);
    EXPECT_DOUBLE_EQ(limity.HorniPozice, 200 * 16777215.0);
    EXPECT_DOUBLE_EQ(limity.HorniMaximum, 4294967295.0);
}

TEST(PrevodLimitu, NepamatovatAUzivatelskyLimit)
{
    TLimity limity{10, 200, 254, 255};
    PrevedLimity(limity, 0, 1, true, false);
    EXPECT_DOUBLE_EQ(limity.SpodniPozice, 0);
    EXPECT_DOUBLE_EQ(limity.HorniPozice, 65535);

    TLimity vlastni{100, 1000, 1999, 2000};
    PrevedLimity(vlastni, 1, 0, false, true);
    EXPECT_DOUBLE_EQ(vlastni.HorniMaximum, 7); // trunc(2000 / 255)
    EXPECT_DOUBLE_EQ(vlastni.SpodniMaximum, 6);
    EXPECT_DOUBLE_EQ(vlastni.HorniPozice, 3);
    EXPECT_DOUBLE_EQ(vlastni.SpodniPozice, 0);

    TLimity stejna{5, 50, 99, 100};
    PrevedLimity(stejna, 1, 1, false, false);
    EXPECT_DOUBLE_EQ(stejna.HorniMaximum, 100); // same class: nothing changes
}

// Within one data class the remembered levels keep the file's values: a
// signed frame's levels (held shifted by 32768) on an unsigned frame of the
// same sky, a float frame's under another rescale, held within the maxima
// and apart.
TEST(PrevodLimitu, PamatovatNeseHodnotySouboru)
{
    struct Pripad {
        const char* popis;
        TLimity limity;
        HodnotySouboru puvodni, nove;
        std::int32_t trida;
        double spodni, horni;
    };
    const Pripad pripady[] = {
        {"signed to unsigned", {36047, 49159, 65534, 65535}, {1, -32768}, {}, 1, 3279, 16391},
        {"unsigned to signed", {3279, 16391, 65534, 65535}, {}, {1, -32768}, 1, 36047, 49159},
        {"float under another rescale", {1e9, 3e9, 4294967294.0, 4294967295.0}, {1e-6, -5}, {2e-6, -5}, 2, 5e8, 1.5e9},
        {"held within the maxima", {100, 60000, 65534, 65535}, {}, {1, -32768}, 1, 32868, 65535},
        {"kept apart", {0, 10, 65534, 65535}, {1, -32768}, {}, 1, 0, 1},
    };
    for (const Pripad& p : pripady) {
        TLimity limity = p.limity;
        PrenesHodnotyLimitu(limity, p.puvodni, p.nove, p.trida);
        EXPECT_DOUBLE_EQ(limity.SpodniPozice, p.spodni) << p.popis;
        EXPECT_DOUBLE_EQ(limity.HorniPozice, p.horni) << p.popis;
    }
}

std::vector<std::string> Nazvy(const std::vector<TSoubor>& soubory)
{
    std::vector<std::string> nazvy;
    for (const TSoubor& s : soubory) nazvy.push_back(s.Nazev);
    return nazvy;
}

TEST(SeznamSouboru, RadiPoBajtechBezPrirozenehoPoradi)
{
    std::vector<TSoubor> soubory{{"c.fit", 3, 0}, {"a.fit", 1, 1}, {"B.fit", 2, 2}, {"img2.fit", 0, 3},
                                 {"img10.fit", 0, 4}, {"img1.fit", 0, 5}};
    SeradSoubory(soubory, true, true);
    EXPECT_EQ(Nazvy(soubory),
              (std::vector<std::string>{"B.fit", "a.fit", "c.fit", "img1.fit", "img10.fit", "img2.fit"}));
    SeradSoubory(soubory, true, false);
    EXPECT_EQ(Nazvy(soubory).front(), "img2.fit");
    SeradSoubory(soubory, false, true);
    EXPECT_EQ(Nazvy(soubory).back(), "c.fit");
    // The per-file record index travels with its file.
    const auto b = std::find_if(soubory.begin(), soubory.end(), [](const TSoubor& s) { return s.Nazev == "B.fit"; });
    EXPECT_EQ(b->IndexStruktury, 2);
}

void Vytvor(const fs::path& cesta) { std::ofstream(cesta) << cesta.filename().string(); }

// By DATE-OBS: the night's order whatever the names and write times say;
// equal dates by name; files without one (no card, another kind, damaged)
// last by name, also when the order is turned.
TEST(SeznamSouboru, RadiPodleDataPozorovani)
{
    DocasnaSlozka slozka;
    const auto snimek = [&](const char* jmeno, const char* datum) {
        auto fits = test::FitsFixture::Obraz(8, 1, 1);
        if (datum) fits.Karta("DATE-OBS", datum);
        fits.Data({1}).Zapis(slozka / jmeno);
    };
    snimek("a_3.fit", "'2026-12-16T23:10:00' / start");
    snimek("b_1.fit", "'2026-12-16T21:00:00'");
    snimek("c_2.fit", "'2026-12-16T22:00:00'");
    snimek("d_2.fit", "'2026-12-16T22:00:00'");
    snimek("e_bez.fit", nullptr);
    Vytvor(slozka / "f_poskozeny.fits");
    Vytvor(slozka / "g_video.ser");
    std::vector<TSoubor> soubory = PrectiAdresar(slozka.cesta());
    SeradPodleDataPozorovani(slozka.cesta(), soubory, true);
    EXPECT_EQ(Nazvy(soubory), (std::vector<std::string>{"b_1.fit", "c_2.fit", "d_2.fit", "a_3.fit", "e_bez.fit",
                                                        "f_poskozeny.fits", "g_video.ser"}));
    SeradPodleDataPozorovani(slozka.cesta(), soubory, false);
    EXPECT_EQ(Nazvy(soubory), (std::vector<std::string>{"a_3.fit", "c_2.fit", "d_2.fit", "b_1.fit", "e_bez.fit",
                                                        "f_poskozeny.fits", "g_video.ser"}));
    EXPECT_EQ(soubory.front().DatumPozorovani, "2026-12-16T23:10:00");
}

TEST(SeznamSouboru, CteJenPodporovanePriponyBezOhleduNaVelikostPismen)
{
    DocasnaSlozka slozka;
    for (const char* jmeno : {"img.fit", "img.FIT", "img.Fit", "notes.txt", "x.xml", "raw.CR2", "video.ser"})
        Vytvor(slozka / jmeno);
    fs::create_directory(slozka / "slozka.fit");
    // A pipe named like an image would block whoever opens it; a link to a
    // regular file is that file.
    ASSERT_EQ(::mkfifo((slozka / "roura.fits").c_str(), 0600), 0);
    fs::create_symlink(slozka / "img.fit", slozka / "odkaz.fit");
    fs::create_symlink(slozka / "roura.fits", slozka / "odkaz_na_rouru.fits");
    std::vector<std::string> nazvy = Nazvy(PrectiAdresar(slozka.cesta()));
    std::sort(nazvy.begin(), nazvy.end());
    EXPECT_EQ(nazvy, (std::vector<std::string>{"img.FIT", "img.Fit", "img.fit", "odkaz.fit", "raw.CR2", "video.ser"}));
}

TEST(SeznamSouboru, PresouvaDoprovodneSouboryAleNeJineSnimky)
{
    DocasnaSlozka slozka;
    for (const char* jmeno : {"x.fit", "x.xml", "x.fit.bak", "x.jpg", "x.fits", "x.cr2", "x.ser", "x2.fit", "xy.fit"})
        Vytvor(slozka / jmeno);
    const fs::path cil = slozka / kSlozkaSmazanych;
    ASSERT_TRUE(PresunDoSmazanych(slozka.cesta(), "x.fit", Jazyk::Anglictina).presunut);
    // Exactly the side files move; images that share the base name stay.
    for (const char* jmeno : {"x.fit", "x.xml", "x.fit.bak", "x.jpg"}) EXPECT_TRUE(fs::exists(cil / jmeno)) << jmeno;
    for (const char* jmeno : {"x.fits", "x.cr2", "x.ser", "x2.fit", "xy.fit"})
        EXPECT_TRUE(fs::exists(slozka / jmeno)) << jmeno;
}

TEST(SeznamSouboru, PresunNeprepiseExistujiciSoubor)
{
    DocasnaSlozka slozka;
    const fs::path cil = slozka / kSlozkaSmazanych;
    fs::create_directory(cil);
    std::ofstream(slozka / "a.fit") << "new";
    std::ofstream(cil / "a.fit") << "old";
    const TPresun presun = PresunDoSmazanych(slozka.cesta(), "a.fit", Jazyk::Anglictina);
    EXPECT_FALSE(presun.presunut);
    EXPECT_EQ(presun.chyba, "a file of that name is already in _smazano_");
    EXPECT_TRUE(fs::exists(slozka / "a.fit"));
    std::ifstream stary(cil / "a.fit");
    std::string obsah;
    stary >> obsah;
    EXPECT_EQ(obsah, "old");
}

TEST(VyrezLupy, UBokuObrazuDrziPlnouSirkuUvnitr)
{
    // Loupe box 200 x 200 (99 x 99 image pixels inside its border); the image is 400 x 300.
    const TVyrezLupy u = SpocitejVyrezLupy({390, 150}, 200, 200, 100, false, 400, 300);
    EXPECT_EQ(u.Vyrez, QRect(301, 100, 99, 99)); // ends at the last column, 399
    EXPECT_EQ(u.Ramecek, u.Vyrez);              // the red frame is the window itself

    const TVyrezLupy roh = SpocitejVyrezLupy({3, 2}, 200, 200, 50, false, 400, 300);
    EXPECT_EQ(roh.Vyrez.topLeft(), QPoint(0, 0)); // column 0 and row 0 are shown
    EXPECT_EQ(roh.Ramecek, QRect(0, 0, 50, 50));

    // Superpixel: the view shows half-size pixels, the window counts full ones.
    const TVyrezLupy sp = SpocitejVyrezLupy({190, 140}, 200, 200, 100, true, 200, 150);
    EXPECT_EQ(sp.Vyrez, QRect(301, 201, 99, 99));
    EXPECT_EQ(sp.Ramecek.right() + 1, 200);

    // An image smaller than the loupe: from 0, black beyond (nothing negative).
    EXPECT_EQ(SpocitejVyrezLupy({20, 20}, 330, 330, 100, false, 30, 40).Vyrez, QRect(0, 0, 164, 164));
}

TEST(PixelPodUkazatelem, JakoHoPohledKresli)
{
    const struct {
        QPoint bod;
        QSize plocha, zdroj;
        bool superpixel;
        std::optional<QPointF> pixel;
    } pripady[] = {
        {{37, 21}, {640, 480}, {640, 480}, false, QPointF(37, 21)},   // full size
        {{639, 479}, {900, 700}, {640, 480}, false, QPointF(639, 479)}, // the box larger: the last pixel
        {{640, 21}, {900, 700}, {640, 480}, false, std::nullopt},      // right of the image
        {{37, 21}, {320, 240}, {640, 480}, false, QPointF(74, 42)},    // half size
        {{319, 239}, {320, 240}, {640, 480}, false, QPointF(638, 478)},
        {{100, 30}, {200, 240}, {640, 480}, false, QPointF(320, 96)},  // fitted to the narrower side
        {{100, 160}, {200, 240}, {640, 480}, false, std::nullopt},     // below the fitted image (200 x 150)
        {{10, 5}, {320, 240}, {320, 240}, true, QPointF(20.5, 10.5)}, // superpixel: the 2 x 2 block's centre
        {{-1, 5}, {320, 240}, {320, 240}, false, std::nullopt},
        {{0, 0}, {320, 240}, {0, 0}, false, std::nullopt},             // no image
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::to_string(p.bod.x()) + ", " + std::to_string(p.bod.y()));
        EXPECT_EQ(PixelPodUkazatelem(p.bod, p.plocha, p.zdroj, p.superpixel), p.pixel);
    }
}

TEST(LanczosSkalovani, ZachovaPlochouBarvuAVyhladiSachovnici)
{
    // A flat colour stays that colour; a one-pixel checkerboard halved becomes mid grey.
    std::vector<std::uint32_t> plocha(16 * 12, 0xFF1E140Au), cil(8 * 6, 0);
    ASSERT_TRUE(SkalujLanczos(reinterpret_cast<const std::uint8_t*>(plocha.data()), 16, 12,
                              reinterpret_cast<std::uint8_t*>(cil.data()), 8, 6));
    for (std::uint32_t pixel : cil) {
        EXPECT_NEAR(int(pixel & 0xFF), 0x0A, 1);
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), 0x14, 1);
        EXPECT_NEAR(int((pixel >> 16) & 0xFF), 0x1E, 1);
    }
    std::vector<std::uint32_t> sachovnice(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) sachovnice[std::size_t(y * 32 + x)] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    std::vector<std::uint32_t> polovina(16 * 16, 0);
    ASSERT_TRUE(SkalujLanczos(reinterpret_cast<const std::uint8_t*>(sachovnice.data()), 32, 32,
                              reinterpret_cast<std::uint8_t*>(polovina.data()), 16, 16));
    EXPECT_NEAR(int(polovina[8 * 16 + 8] & 0xFF), 128, 16);
    EXPECT_FALSE(SkalujLanczos(reinterpret_cast<const std::uint8_t*>(plocha.data()), 0, 12,
                               reinterpret_cast<std::uint8_t*>(cil.data()), 8, 6));
}

} // namespace
} // namespace kveldor
