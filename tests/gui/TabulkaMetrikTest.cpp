// The culling table on a generated night of 30 frames (good, bloated,
// elongated and thin-cloud ones, each with an .xml companion), driven through
// the real window: its measuring in the background, sorting, rules, the
// moves of the marked frames, X, the cache, and work that meets the run.
#include "SpusteneOkno.h"

#include "ListaPravidel.h"
#include "PanelMetrik.h"
#include "TestSupport.h"
#include "UpravaVEditoru.h"

#include "engine/CacheMetrik.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace kveldor {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kNafouknute = {"noc_007.fits", "noc_008.fits", "noc_021.fits"};

class TabulkaMetrik : public ::testing::Test {
protected:
    // The night is drawn once (it takes a while) and copied for each test.
    static void SetUpTestSuite()
    {
        if (!test::PythonMa({"numpy", "astropy"})) return;
        noc_ = new test::DocasnaSlozka;
        const auto v = test::Spust(test::Python() + " " + test::Uvozovky(test::SkriptTestu("hvezdne_snimky.py")) +
                                   " noc " + test::Uvozovky(noc_->cesta().string()) +
                                   " --sirka 400 --vyska 300 --hvezd 40");
        if (v.kod != 0) {
            delete noc_;
            noc_ = nullptr;
        }
        if (noc_) fs::remove(noc_->cesta() / "pravda.json");
    }
    static void TearDownTestSuite()
    {
        delete noc_;
        noc_ = nullptr;
    }

    void SetUp() override
    {
        KVELDOR_VYZADUJ_ORAKULUM(test::PythonMa({"numpy", "astropy"}), "numpy and astropy draw the night");
        ASSERT_NE(noc_, nullptr) << "the night was not drawn";
        for (const auto& s : fs::directory_iterator(noc_->cesta())) fs::copy_file(s.path(), slozka_ / s.path().filename().string());
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache_.cesta().string()));
        okno_.Otevri(QSize(1400, 1000));
    }
    void TearDown() override { okno_.Zavri(); }

    std::string Adresar() const { return slozka_.cesta().string() + "/"; }
    // Shows the table and opens the night on its first frame.
    void Otevri()
    {
        if (!okno_->Metriky().Zobrazena()) okno_->findChild<QAction*>(QStringLiteral("mi_TabulkaMetrik"))->trigger();
        okno_->NactiAdresar(Adresar(), "noc_000.fits");
    }
    void PockejNaKonec(std::size_t souboru = 30)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !okno_->Metriky().MereniBezi() && okno_->Metriky().PocetVysledku() == souboru; }, 180000))
            << okno_->Metriky().PocetVysledku() << " of " << souboru;
    }
    template <typename T> T* Prvek(const char* jmeno) const { return okno_->findChild<T*>(QString::fromLatin1(jmeno)); }
    TPanelMetrik& Panel() const { return *okno_->Metriky().Panel(); }
    // The names of the table's rows, top to bottom.
    std::vector<std::string> Radky() const
    {
        std::vector<std::string> v;
        const auto& m = okno_->Metriky().Model();
        for (int r = 0; r < m.rowCount(); ++r) v.push_back(m.index(r, 0).data().toString().toStdString());
        return v;
    }
    QString Bunka(const std::string& nazev, int sloupec) const
    {
        const auto& m = okno_->Metriky().Model();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.index(r, 0).data().toString().toStdString() == nazev) return m.index(r, sloupec).data().toString();
        return QStringLiteral("(no row)");
    }
    std::set<std::string> Oznacene() const
    {
        std::set<std::string> v;
        const auto* seznam = okno_->SeznamSouboru();
        for (int i = 0; i < seznam->count(); ++i)
            if (okno_->Metriky().Oznaceny(okno_->Soubory()[std::size_t(i)].IndexStruktury))
                v.insert(seznam->item(i)->text().toStdString());
        return v;
    }
    void PravidloFwhm(double limit)
    {
        Prvek<QDoubleSpinBox>("se_pravidlo_fwhm")->setValue(limit);
        Prvek<QCheckBox>("cb_pravidlo_fwhm")->setChecked(true);
    }
    std::string ZobrazenyNazev() const
    {
        const int i = okno_->SeznamSouboru()->currentRow();
        return i >= 0 ? okno_->Soubory()[std::size_t(i)].Nazev : std::string();
    }
    void KlavesaOkna(int klavesa, Qt::KeyboardModifiers modifikatory = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(klavesa), modifikatory);
    }
    std::set<std::string> Smazane() const
    {
        std::set<std::string> v;
        if (fs::exists(slozka_ / "_smazano_"))
            for (const auto& s : fs::directory_iterator(slozka_ / "_smazano_")) v.insert(s.path().filename().string());
        return v;
    }

    static inline test::DocasnaSlozka* noc_ = nullptr;
    test::DocasnaSlozka konfigurace_, cache_, slozka_;
    test::SpusteneOkno okno_;
};

// The run measures every frame; sorted by FWHM the bloated frames come
// last, the second click puts them first, and the list's order comes back.
// A rule FWHM > 5 marks exactly them in the table and the file list, and
// "Move marked" moves them with their companions and nothing else.
TEST_F(TabulkaMetrik, MereniRazeniPravidloAPresunOznacenych)
{
    Otevri();
    PockejNaKonec();
    EXPECT_EQ(okno_->Metriky().PocetMereni(), 30u);
    EXPECT_EQ(Panel().Prubeh()->text(), QStringLiteral("Measured 30 of 30"));
    ASSERT_EQ(Radky().size(), 30u);
    // The shown file's row is the table's selection from the start.
    EXPECT_EQ(Panel().Tabulka()->currentIndex().row(), 0);

    QHeaderView* hlavicka = Panel().Tabulka()->horizontalHeader();
    const int fwhm = TModelMetrik::Fwhm;
    hlavicka->sectionClicked(fwhm);
    std::vector<std::string> radky = Radky();
    EXPECT_EQ(std::set<std::string>(radky.end() - 3, radky.end()), kNafouknute);
    for (std::size_t r = 1; r < radky.size(); ++r)
        EXPECT_LE(Bunka(radky[r - 1], fwhm).toDouble(), Bunka(radky[r], fwhm).toDouble()) << radky[r];
    hlavicka->sectionClicked(fwhm);
    radky = Radky();
    EXPECT_EQ(std::set<std::string>(radky.begin(), radky.begin() + 3), kNafouknute);
    Panel().PoradiSeznamu()->click();
    EXPECT_EQ(Radky().front(), "noc_000.fits");
    EXPECT_EQ(Radky().back(), "noc_029.fits");

    // The shown file's row is the table's selection; a click on a row shows its file.
    auto* tabulka = Panel().Tabulka();
    EXPECT_EQ(tabulka->currentIndex().row(), 0);
    const QRect bunka = tabulka->visualRect(tabulka->model()->index(4, 1));
    QTest::mouseClick(tabulka->viewport(), Qt::LeftButton, {}, bunka.center());
    EXPECT_EQ(ZobrazenyNazev(), "noc_004.fits");

    PravidloFwhm(5);
    EXPECT_EQ(Oznacene(), kNafouknute);
    const QString fwhmNafouknuteho = Bunka("noc_021.fits", fwhm);
    EXPECT_EQ(Bunka("noc_007.fits", 0), QStringLiteral("noc_007.fits"));
    const auto* seznam = okno_->SeznamSouboru();
    EXPECT_EQ(seznam->findItems(QStringLiteral("noc_021.fits"), Qt::MatchExactly).front()->toolTip(),
              QStringLiteral("fwhm>5"));
    EXPECT_TRUE(seznam->findItems(QStringLiteral("noc_020.fits"), Qt::MatchExactly).front()->toolTip().isEmpty());

    const std::set<std::string> presunout = {"noc_007.fits", "noc_007.xml", "noc_008.fits",
                                             "noc_008.xml",  "noc_021.fits", "noc_021.xml"};
    std::map<std::string, std::vector<std::uint8_t>> obsah;
    for (const std::string& nazev : presunout) obsah[nazev] = test::CtiSoubor(slozka_ / nazev);
    ASSERT_TRUE(Panel().PresunOznacene()->isEnabled());
    EXPECT_TRUE(Panel().PresunOznacene()->toolTip().contains(QStringLiteral("Ctrl+Z")));
    Panel().PresunOznacene()->click();
    EXPECT_EQ(Smazane(), presunout);
    EXPECT_EQ(okno_->Soubory().size(), 27u);
    EXPECT_EQ(Radky().size(), 27u);
    EXPECT_TRUE(Oznacene().empty());
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru),
              QStringLiteral("Number of files: 27  Moved to _smazano_: 3 files — Ctrl+Z to undo"));

    // Ctrl+Z brings them back byte for byte; their rows come back from the
    // cache with their figures and marks, nothing is measured again.
    KlavesaOkna(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Smazane().empty());
    for (const auto& [nazev, bajty] : obsah) EXPECT_EQ(test::CtiSoubor(slozka_ / nazev), bajty) << nazev;
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 30  Back from _smazano_: 3 files"));
    EXPECT_EQ(Radky().size(), 30u);
    EXPECT_EQ(okno_->Metriky().PocetVysledku(), 30u);
    EXPECT_EQ(Oznacene(), kNafouknute);
    EXPECT_EQ(Bunka("noc_021.fits", fwhm), fwhmNafouknuteho);
    PockejNaKonec();
    EXPECT_EQ(okno_->Metriky().PocetMereni(), 30u);
}

// X moves the shown frame (and its companion) aside and shows the next.
// X and Delete share one undo with the table's other moves: Ctrl+Z takes
// them back newest first, each time showing the frame that came back.
TEST_F(TabulkaMetrik, XOdmitneZobrazenyAUkazeDalsiCtrlZHoVrati)
{
    Otevri();
    okno_->SeznamSouboru()->setCurrentRow(7);
    okno_->SeznamSouboruClick();
    ASSERT_EQ(ZobrazenyNazev(), "noc_007.fits");
    const auto bajty7 = test::CtiSoubor(slozka_ / "noc_007.fits");
    KlavesaOkna(Qt::Key_X);
    EXPECT_EQ(Smazane(), (std::set<std::string>{"noc_007.fits", "noc_007.xml"}));
    EXPECT_EQ(ZobrazenyNazev(), "noc_008.fits");
    EXPECT_EQ(okno_->Snimek().SirkaSnimku, 400u);
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru),
              QStringLiteral("Number of files: 29  Moved to _smazano_: 1 file — Ctrl+Z to undo"));
    KlavesaOkna(Qt::Key_Delete);
    EXPECT_EQ(ZobrazenyNazev(), "noc_009.fits");
    EXPECT_EQ(Smazane().size(), 4u);
    PockejNaKonec(28);

    KlavesaOkna(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ZobrazenyNazev(), "noc_008.fits");
    EXPECT_EQ(Smazane(), (std::set<std::string>{"noc_007.fits", "noc_007.xml"}));
    KlavesaOkna(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ZobrazenyNazev(), "noc_007.fits");
    EXPECT_TRUE(Smazane().empty());
    EXPECT_EQ(test::CtiSoubor(slozka_ / "noc_007.fits"), bajty7);
    EXPECT_EQ(Radky().size(), 30u);
    // The returned frames are in the table again, measured.
    PockejNaKonec();
    KlavesaOkna(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 30  Nothing to undo"));
}

// "Arcseconds" shows FWHM and HFR of the plate-solved frames at their
// header's scale (1.2"/px), keeps pixels for the two without a world
// coordinate system and says why; sorting does not mix the units. The
// scale comes back from the cache with the figures.
TEST_F(TabulkaMetrik, ObloukoveVteriny)
{
    Otevri();
    PockejNaKonec();
    std::map<std::string, double> pixely;
    for (const std::string& radek : Radky()) pixely[radek] = Bunka(radek, TModelMetrik::Fwhm).toDouble();
    const QString hfrBez = Bunka("noc_029.fits", TModelMetrik::Hfr);
    QHeaderView* hlavicka = Panel().Tabulka()->horizontalHeader();
    hlavicka->sectionClicked(TModelMetrik::Fwhm);

    const auto zapni = [&] {
        Panel().Obloukove()->setChecked(true);
        EXPECT_EQ(okno_->Metriky().Model().headerData(TModelMetrik::Fwhm, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("FWHM (″)"));
    };
    zapni();
    const auto& model = okno_->Metriky().Model();
    const auto tip = [&](const std::string& nazev, int sloupec) {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.index(r, 0).data().toString().toStdString() == nazev)
                return model.index(r, sloupec).data(Qt::ToolTipRole).toString();
        return QString();
    };
    for (const auto& [nazev, px] : pixely) {
        const QString bunka = Bunka(nazev, TModelMetrik::Fwhm);
        if (nazev == "noc_028.fits" || nazev == "noc_029.fits") {
            EXPECT_EQ(bunka, QString::number(px, 'f', 3) + QStringLiteral(" px")) << nazev;
            EXPECT_EQ(tip(nazev, TModelMetrik::Fwhm), QStringLiteral("The file has no world coordinate system: in pixels"));
            continue;
        }
        ASSERT_TRUE(bunka.endsWith(QStringLiteral("″"))) << nazev << " " << bunka.toStdString();
        EXPECT_NEAR(bunka.chopped(1).toDouble(), px * 1.2, 0.0051 + 0.0006) << nazev;
        EXPECT_TRUE(tip(nazev, TModelMetrik::Fwhm).endsWith(QStringLiteral(" px at 1.200″/pixel"))) << nazev;
    }
    EXPECT_EQ(Bunka("noc_029.fits", TModelMetrik::Hfr), hfrBez + QStringLiteral(" px"));
    EXPECT_EQ(tip("noc_020.fits", TModelMetrik::Pozadi), QString());
    // Sorted by the figures in arcseconds, the bloated frames last among
    // them; the frames left in pixels after them, either way.
    std::vector<std::string> radky = Radky();
    EXPECT_EQ(std::set<std::string>(radky.begin() + 25, radky.begin() + 28), kNafouknute);
    EXPECT_EQ(std::set<std::string>(radky.begin() + 28, radky.end()), (std::set<std::string>{"noc_028.fits", "noc_029.fits"}));
    hlavicka->sectionClicked(TModelMetrik::Fwhm);
    radky = Radky();
    EXPECT_EQ(std::set<std::string>(radky.begin(), radky.begin() + 3), kNafouknute);
    EXPECT_EQ(std::set<std::string>(radky.begin() + 28, radky.end()), (std::set<std::string>{"noc_028.fits", "noc_029.fits"}));

    const QString obloukove = Bunka("noc_005.fits", TModelMetrik::Fwhm);
    okno_.Zavri();
    okno_.Otevri(QSize(1400, 1000));
    Otevri();
    zapni();
    EXPECT_EQ(Bunka("noc_005.fits", TModelMetrik::Fwhm), obloukove);
    EXPECT_EQ(okno_->Metriky().PocetMereni(), 0u);
}

// A file rewritten while the run goes gets the values of its new content;
// a header save during the run leaves no row of the old header.
TEST_F(TabulkaMetrik, SouborZmenenyBehemMereni)
{
    Otevri();
    // The last frame in the run's order becomes a bloated one.
    fs::copy_file(slozka_ / "noc_007.fits", slozka_ / "noc_029.fits", fs::copy_options::overwrite_existing);
    // The shown frame's header gets another zero point.
    test::UlozVEditoru(*okno_, "BZERO", "33768");
    PockejNaKonec();
    EXPECT_EQ(Bunka("noc_029.fits", TModelMetrik::Fwhm), Bunka("noc_007.fits", TModelMetrik::Fwhm));
    const double pozadi = Bunka("noc_000.fits", TModelMetrik::Pozadi).toDouble();
    EXPECT_NEAR(pozadi, 2000, 50) << "the row still holds the old header's values";
}

// F5, a folder change and closing the window in the middle of a run: no
// crash, and after F5 every row is there once, measured.
TEST_F(TabulkaMetrik, F5ZmenaSlozkyAZavreniBehemMereni)
{
    Otevri();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    PockejNaKonec();
    const std::vector<std::string> radky = Radky();
    EXPECT_EQ(radky.size(), 30u);
    EXPECT_EQ(std::set<std::string>(radky.begin(), radky.end()).size(), 30u);

    test::DocasnaSlozka jina;
    fs::copy_file(slozka_ / "noc_001.fits", jina / "a.fits");
    okno_->NactiAdresar(Adresar(), "noc_000.fits");
    okno_->NactiAdresar(jina.cesta().string() + "/", "a.fits");
    PockejNaKonec(1);
    EXPECT_EQ(Radky(), std::vector<std::string>{"a.fits"});

    okno_->NactiAdresar(Adresar(), "noc_000.fits");
    okno_->close();
    EXPECT_FALSE(okno_->isVisible());
}

// A second opening of the folder takes every row from the cache and
// measures nothing; a damaged cache file is ignored and written anew.
TEST_F(TabulkaMetrik, CacheADalsiOtevreni)
{
    Otevri();
    PockejNaKonec();
    okno_.Zavri();
    const fs::path soubor = SouborCache(fs::path(cache_.cesta()) / "kveldor", Adresar());
    ASSERT_TRUE(fs::exists(soubor));

    okno_.Otevri(QSize(1400, 1000));
    Otevri();
    EXPECT_EQ(okno_->Metriky().PocetVysledku(), 30u) << "the table is not full at once";
    PockejNaKonec();
    EXPECT_EQ(okno_->Metriky().PocetMereni(), 0u);
    okno_.Zavri();

    // One byte changed in the middle of the file.
    {
        std::fstream f(soubor, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(fs::file_size(soubor) / 2));
        f.put('#');
    }
    okno_.Otevri(QSize(1400, 1000));
    Otevri();
    PockejNaKonec();
    EXPECT_EQ(okno_->Metriky().PocetMereni(), 30u);
    std::string chyba;
    EXPECT_TRUE(CtiCache(soubor, Adresar(), chyba)) << chyba;
}

// "Save table…" writes the figures `kveldor-cli metrics` prints, digit for digit.
TEST_F(TabulkaMetrik, CsvJakoPrikazovaRadka)
{
    Otevri();
    PockejNaKonec();
    const fs::path csv = slozka_ / "tabulka.csv";
    ASSERT_EQ(okno_->Metriky().UlozTabulku(QString::fromStdString(csv.string())), QString());
    std::vector<std::string> argumenty{"metrics", "--format", "csv"};
    for (const TSoubor& s : okno_->Soubory()) argumenty.push_back((slozka_ / s.Nazev).string());
    const auto cli = test::SpustCli(argumenty);
    std::ifstream f(csv);
    const std::string tabulka((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(tabulka, cli.vystup);
}

} // namespace
} // namespace kveldor
