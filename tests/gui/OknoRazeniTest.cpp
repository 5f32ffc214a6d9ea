// The custom sort order dialog: its editing clicks as a table of cases, its
// closing rules against the settings file, and the header table of the main
// window it reorders on a real FITS file.
#include "OknoRazeni.h"

#include "Nastaveni.h"
#include "formats/PoradiKlicu.h"
#include "jazyk.h"

#include "OdpovediDialogu.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace kveldor::ui {
namespace {

namespace fs = std::filesystem;
using Klice = std::vector<std::string>;
using test::DocasnaSlozka;
using test::OdpovediDialogu;

// Row texts from top to bottom.
Klice Radky(const QListWidget* seznam)
{
    Klice radky;
    for (int i = 0; i < seznam->count(); ++i) radky.push_back(seznam->item(i)->text().toStdString());
    return radky;
}

// The row of the first selected item, or -1 when nothing is selected.
int Vybrany(const QListWidget* seznam)
{
    const auto vybrane = seznam->selectedItems();
    return vybrane.isEmpty() ? -1 : seznam->row(vybrane.front());
}

// Raw bytes, so a close without saving can be shown to leave the file byte-identical.
std::string Obsah(const fs::path& cesta)
{
    std::ifstream vstup(cesta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(vstup), {});
}

void UlozPoradi(const fs::path& cesta, const std::string& seznam)
{
    // A fatal assertion here ends only this helper: the calling test goes on.
    ASSERT_TRUE(UlozSeznamRazeni(cesta, seznam));
}

void Pretahni(QListWidget* seznam, int z, int na)
{
    QWidget* plocha = seznam->viewport();
    const QPoint a = seznam->visualItemRect(seznam->item(z)).center();
    const QPoint b = seznam->visualItemRect(seznam->item(na)).center();
    // Press at the centre of row z, move through the midpoint to the centre of row na, then
    // release. The view sees motion between press and release, as in a real drag.
    QTest::mousePress(plocha, Qt::LeftButton, {}, a);
    QTest::mouseMove(plocha, (a + b) / 2);
    QTest::mouseMove(plocha, b);
    QTest::mouseRelease(plocha, Qt::LeftButton, {}, b);
}

class OknoRazeni : public ::testing::Test {
protected:
    // The fixture compares English labels and restores Czech afterwards.
    void SetUp() override { PrepniJazyk(kAnglictina); }
    void TearDown() override { PrepniJazyk(kCestina); }

    // The dialog shown over `dostupne` with `seznam` stored in the file.
    void Otevri(const std::string& seznam, const Klice& dostupne)
    {
        // The list must be in the file before Priprav, which reads it from there.
        UlozPoradi(nastaveni_, seznam);
        okno_.Priprav(dostupne, nastaveni_);
        okno_.show();
        // Clicks and drags need the window mapped, with real item geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno_));
    }

    // Declared before nastaveni_, because members are built in declaration order and the path is
    // built from this folder.
    DocasnaSlozka slozka_;
    fs::path nastaveni_ = slozka_ / "nastaveni.ini";
    Tfrm_razeni okno_;
    // Its timer answers the message and input boxes that the dialog's buttons open.
    OdpovediDialogu odpovedi_;
};

TEST_F(OknoRazeni, UpravySeznamu)
{
    struct Pripad {
        const char* popis;
        const char* ulozeno;
        Klice dostupne;
        int vyber; // the selected line of the preferred list before the clicks
        std::function<void(Tfrm_razeni&, OdpovediDialogu&)> akce;
        Klice ocekavano;
        int ocekavanyVyber;
    };
    // Selects one row of the offered keys and clicks Add.
    const auto pridej = [](int radek) {
        return [radek](Tfrm_razeni& o, OdpovediDialogu&) {
            o.lbDostupne->setCurrentRow(radek);
            o.tl_pridat->click();
        };
    };
    // Rules these cases show. A key already listed is not added again, but custom text is: it is
    // trimmed, may repeat, and blank text adds nothing. Remove selects the line above, or the new
    // first line. Up, Down and dragging swap two lines (dragging A onto D gives D,B,C,A,E). The
    // selection follows the moved key, and with nothing selected nothing moves.
    const Pripad pripady[] = {
        {"Add of a keyword not listed", "A", {"B", "A"}, 0, pridej(0), {"A", "B"}, 0},
        {"Add of a keyword listed already", "A", {"B", "A"}, 0, pridej(1), {"A"}, 0},
        {"Custom twice, padded, then blank", "", {}, -1,
         [](Tfrm_razeni& o, OdpovediDialogu& d) {
             d.vstupy = {"  X  ", "X", "   "};
             for (int i = 0; i < 3; ++i) o.tl_vlastni->click();
         },
         {"X", "X"}, -1},
        {"Remove of the first line", "A;B;C", {}, 0, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_odebrat->click(); },
         {"B", "C"}, 0},
        {"Remove of line 3 of 5", "A;B;C;D;E", {}, 3, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_odebrat->click(); },
         {"A", "B", "C", "E"}, 2},
        {"Remove of the only line", "A", {}, 0, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_odebrat->click(); }, {}, -1},
        {"Up on line 0", "A;B", {}, 0, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_nahoru->click(); }, {"A", "B"}, 0},
        {"Up on line 2", "A;B;C", {}, 2, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_nahoru->click(); },
         {"A", "C", "B"}, 1},
        {"Down on the last line", "A;B", {}, 1, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_dolu->click(); },
         {"A", "B"}, 1},
        {"Down with nothing selected", "A;B", {}, -1, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_dolu->click(); },
         {"A", "B"}, -1},
        {"Add into an unselected list, then Down", "", {"K"}, -1,
         [](Tfrm_razeni& o, OdpovediDialogu&) {
             o.tl_pridat->click();
             o.tl_dolu->click();
         },
         {"K"}, -1},
        {"Down on line 0", "A;B;C", {}, 0, [](Tfrm_razeni& o, OdpovediDialogu&) { o.tl_dolu->click(); },
         {"B", "A", "C"}, 1},
        {"Drag of line 0 onto line 3 of 5", "A;B;C;D;E", {}, 0,
         [](Tfrm_razeni& o, OdpovediDialogu&) { Pretahni(o.lbSeznamRazeni, 0, 3); }, {"D", "B", "C", "A", "E"}, 3},
        {"Drag onto the dragged line itself", "A;B;C", {}, 1,
         [](Tfrm_razeni& o, OdpovediDialogu&) { Pretahni(o.lbSeznamRazeni, 1, 1); }, {"A", "B", "C"}, 1},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        Otevri(p.ulozeno, p.dostupne);
        // Sets the preferred list's selection before the action, because some cases depend on
        // nothing being selected.
        if (p.vyber < 0) okno_.lbSeznamRazeni->clearSelection();
        else okno_.lbSeznamRazeni->setCurrentRow(p.vyber);
        p.akce(okno_, odpovedi_);
        EXPECT_EQ(Radky(okno_.lbSeznamRazeni), p.ocekavano);
        EXPECT_EQ(Vybrany(okno_.lbSeznamRazeni), p.ocekavanyVyber);
        // ZmenyRazeni is true exactly when the list differs from the stored order as parsed.
        EXPECT_EQ(okno_.ZmenyRazeni, p.ocekavano != NactiPoradiKlicu(p.ulozeno));
        // No busy cursor may be left over.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Clearing the flag lets Zavrit close without the save question, which keeps the question
        // list empty for the check after the loop.
        okno_.ZmenyRazeni = false;
        okno_.tl_zavrit->click();
        EXPECT_FALSE(okno_.isVisible());
    }
    EXPECT_TRUE(odpovedi_.otazky.empty());
}

TEST_F(OknoRazeni, OtevreniCteSouborABezPrazdnychKlicu)
{
    UlozPoradi(nastaveni_, "EXPTIME;;FILTER");
    // Empty keys are dropped from both lists. Duplicates among offered keys stay, in their
    // original order.
    okno_.Priprav({"SIMPLE", "", "HISTORY", "HISTORY", ""}, nastaveni_);
    EXPECT_EQ(Radky(okno_.lbSeznamRazeni), (Klice{"EXPTIME", "FILTER"}));
    // Opening selects the first row of each list.
    EXPECT_EQ(Vybrany(okno_.lbSeznamRazeni), 0);
    EXPECT_EQ(Radky(okno_.lbDostupne), (Klice{"SIMPLE", "HISTORY", "HISTORY"}));
    EXPECT_EQ(Vybrany(okno_.lbDostupne), 0);
    EXPECT_EQ(okno_.PoradiKlicu(), (Klice{"EXPTIME", "FILTER"}));
    // Unsaved edits of an earlier opening are gone at the next.
    okno_.lbSeznamRazeni->clear();
    // Priprav reloads from the file, discards the edit and clears the change flag.
    okno_.Priprav({}, nastaveni_);
    EXPECT_EQ(Radky(okno_.lbSeznamRazeni), (Klice{"EXPTIME", "FILTER"}));
    EXPECT_EQ(okno_.lbDostupne->count(), 0);
    EXPECT_FALSE(okno_.ZmenyRazeni);
}

TEST_F(OknoRazeni, ZavreniSeZmenamiAbezNich)
{
    // Adds FILTER through the custom-text button, which makes the list differ from the file.
    const auto zmen = [this] {
        odpovedi_.vstupy = {"FILTER"};
        okno_.tl_vlastni->click();
    };

    // Unchanged: no question, the file's bytes untouched.
    Otevri("EXPTIME", {});
    const std::string puvodni = Obsah(nastaveni_);
    okno_.tl_zavrit->click();
    EXPECT_FALSE(okno_.isVisible());
    EXPECT_TRUE(odpovedi_.otazky.empty());
    // A close without changes asks nothing and leaves the file byte-identical.
    EXPECT_EQ(Obsah(nastaveni_), puvodni);

    // Changed, then Cancel: the dialog stays open with its edits.
    Otevri("EXPTIME", {});
    zmen();
    odpovedi_.odpoved = VysledekDialogu::Zrusit;
    okno_.tl_zavrit->click();
    ASSERT_EQ(odpovedi_.otazky.size(), 1u);
    EXPECT_EQ(odpovedi_.otazky[0].titulek, "Save");
    EXPECT_EQ(odpovedi_.otazky[0].text, "Changes were made, would you like to save them?");
    EXPECT_TRUE(okno_.isVisible());
    EXPECT_EQ(Radky(okno_.lbSeznamRazeni), (Klice{"EXPTIME", "FILTER"}));

    // No: closes, nothing written.
    odpovedi_.odpoved = VysledekDialogu::Ne;
    okno_.close(); // the close box asks the same question
    EXPECT_EQ(odpovedi_.otazky.size(), 2u);
    EXPECT_FALSE(okno_.isVisible());
    EXPECT_EQ(Obsah(nastaveni_), puvodni);
    // After No, PoradiKlicu is still the last saved order.
    EXPECT_EQ(okno_.PoradiKlicu(), (Klice{"EXPTIME"}));

    // Yes: saves.
    Otevri("EXPTIME", {});
    zmen();
    odpovedi_.odpoved = VysledekDialogu::Ano;
    // Escape goes through the same question, and Yes writes before closing.
    QTest::keyClick(&okno_, Qt::Key_Escape);
    EXPECT_EQ(odpovedi_.otazky.size(), 3u);
    EXPECT_FALSE(okno_.isVisible());
    EXPECT_EQ(NactiSeznamRazeni(nastaveni_), "EXPTIME;FILTER");
    EXPECT_EQ(okno_.PoradiKlicu(), (Klice{"EXPTIME", "FILTER"}));

    // Save: without asking.
    Otevri("EXPTIME", {});
    okno_.lbSeznamRazeni->setCurrentRow(0);
    okno_.tl_odebrat->click();
    // Save writes the empty list without asking, so the question count stays at 3.
    okno_.tl_ulozit->click();
    EXPECT_EQ(odpovedi_.otazky.size(), 3u);
    EXPECT_FALSE(okno_.isVisible());
    EXPECT_EQ(NactiSeznamRazeni(nastaveni_), "");
    EXPECT_TRUE(okno_.PoradiKlicu().empty());
}

TEST_F(OknoRazeni, NepovedeneUlozeniNicNemeni)
{
    // A folder where the file goes: no write succeeds, also for root.
    fs::create_directory(nastaveni_);
    okno_.Priprav({"EXPTIME"}, nastaveni_);
    okno_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno_));
    okno_.tl_pridat->click();
    okno_.tl_ulozit->click();
    ASSERT_EQ(odpovedi_.otazky.size(), 1u);
    EXPECT_EQ(odpovedi_.otazky[0].titulek, "Error");
    EXPECT_EQ(odpovedi_.otazky[0].text, "Can not write to file");
    EXPECT_TRUE(okno_.isVisible());
    EXPECT_EQ(Radky(okno_.lbSeznamRazeni), (Klice{"EXPTIME"}));
    // After a failed save, the list keeps the edit, PoradiKlicu stays empty and the folder is
    // untouched.
    EXPECT_TRUE(okno_.PoradiKlicu().empty());
    EXPECT_TRUE(fs::is_directory(nastaveni_));
    // Yes to the question on closing fails the same way and keeps it open.
    odpovedi_.odpoved = VysledekDialogu::Ano;
    okno_.tl_zavrit->click();
    EXPECT_TRUE(okno_.isVisible());
    // Three messages so far: the first error, the closing question, and the error from its Yes.
    EXPECT_EQ(odpovedi_.otazky.size(), 3u);
    odpovedi_.odpoved = VysledekDialogu::Ne;
    okno_.tl_zavrit->click();
    EXPECT_FALSE(okno_.isVisible());
}

TEST_F(OknoRazeni, PopiskyVeDvouJazycich)
{
    EXPECT_EQ(okno_.windowTitle(), "Customize order");
    EXPECT_EQ(okno_.tl_pridat->text(), "Add");
    EXPECT_EQ(okno_.Label1->text(), "Prefered order");
    PrepniJazyk(kCestina);
    EXPECT_EQ(okno_.windowTitle(), QString::fromUtf8("Upravit řazení"));
    EXPECT_EQ(okno_.tl_dolu->text(), QString::fromUtf8("Dolů"));
    EXPECT_EQ(okno_.Label2->text(), QString::fromUtf8("Dostupné položky"));
    // The fixed size applies after switching to Czech as well.
    EXPECT_EQ(okno_.size(), QSize(459, 345));
}

// The main window's header table after the dialog.
class RazeniVOkne : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window reads and writes its settings under a temporary folder, which must be set
        // before Otevri.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        fs::copy_file(test::SdilenaData("fits/fixed-1890.fits"), slozka_ / "fixed-1890.fits");
        fs::copy_file(test::SdilenaData("fits/checksum.fits"), slozka_ / "checksum.fits");
        // One 2880-byte FITS block of 'x', which cannot be read as a header.
        test::ZapisSoubor(slozka_ / "vadny.fits", std::vector<std::uint8_t>(2880, 'x'));
        Otevri();
    }
    void TearDown() override { Zavri(); }

    void Otevri() { okno_.Otevri(); }
    void Zavri() { okno_.Zavri(); }
    // Loads the whole folder with the named file chosen.
    void Nacti(const std::string& jmeno) { okno_->NactiAdresar(slozka_.cesta().string(), jmeno); }

    // Opens the dialog from the window's button, runs `uprava` on it and
    // closes it; the keywords it offered.
    Klice Uprav(const std::function<void(Tfrm_razeni&)>& uprava)
    {
        Klice nabidnuto;
        // The answer timer calls this for a modal window that is neither a message box nor an
        // input box. It records the offered keys, runs the edit, saves, and returns true so the
        // answerer clears it.
        odpovedi_.jineOkno = [&](QWidget* okno) {
            auto* razeni = qobject_cast<Tfrm_razeni*>(okno);
            if (!razeni) return false;
            nabidnuto = Radky(razeni->lbDostupne);
            uprava(*razeni);
            razeni->tl_ulozit->click();
            return true;
        };
        okno_->findChild<QPushButton*>("tl_VlastniRazeni")->click();
        // The click returns only after the modal dialog has closed. A cleared callback proves the
        // dialog opened and was handled.
        EXPECT_TRUE(odpovedi_.jineOkno == nullptr); // the dialog was seen and handled
        return nabidnuto;
    }

    Klice Tabulka() const
    {
        const auto* tabulka = okno_->findChild<QTableWidget*>();
        Klice radky;
        // Rows without an item in column 0 are skipped. The rest read "key = value".
        for (int i = 0; i < tabulka->rowCount(); ++i)
            if (const auto* polozka = tabulka->item(i, 0))
                radky.push_back(polozka->text().toStdString() + " = " + tabulka->item(i, 1)->text().toStdString());
        return radky;
    }

    static void Pridej(Tfrm_razeni& razeni, const char* klic)
    {
        // The key must be on offer: front() on an empty match list is undefined.
        razeni.lbDostupne->setCurrentItem(razeni.lbDostupne->findItems(klic, Qt::MatchExactly).front());
        razeni.tl_pridat->click();
    }

    DocasnaSlozka konfigurace_, slozka_;
    test::SpusteneOkno okno_;
    OdpovediDialogu odpovedi_;
};

TEST_F(RazeniVOkne, UlozenePoradiTabulkyAJehoOdvolani)
{
    Nacti("fixed-1890.fits");
    const Klice vSouboru = Tabulka();
    // Enough rows that moving two of them to the top is visible.
    ASSERT_GT(vSouboru.size(), 20u);
    // File-order rows minus those that start with one of the given keys followed by " = ".
    const auto bez = [&](std::initializer_list<std::string> klice) {
        Klice zbytek;
        for (const std::string& radek : vSouboru)
            if (std::none_of(klice.begin(), klice.end(), [&](const std::string& k) { return radek.rfind(k + " = ", 0) == 0; }))
                zbytek.push_back(radek);
        return zbytek;
    };

    const Klice nabidnuto = Uprav([](Tfrm_razeni& r) {
        Pridej(r, "EXPTIME");
        Pridej(r, "ORIGIN");
    });
    EXPECT_EQ(nabidnuto.size(), vSouboru.size());
    Klice tabulka = Tabulka();
    ASSERT_EQ(tabulka.size(), vSouboru.size());
    EXPECT_EQ(tabulka[0].rfind("EXPTIME = ", 0), 0u);
    EXPECT_EQ(tabulka[1].rfind("ORIGIN = ", 0), 0u);
    // The two chosen keys lead, and the rest keep file order.
    EXPECT_EQ(Klice(tabulka.begin() + 2, tabulka.end()), bez({"EXPTIME", "ORIGIN"}));

    // What the command-line tool prints for the same order.
    const auto cli = test::SpustCli({"info", (slozka_ / "fixed-1890.fits").string(), "--order", "EXPTIME;ORIGIN"});
    std::string ocekavano;
    for (const std::string& radek : tabulka) ocekavano += "card: " + radek + "\n";
    // The command-line tool with the same --order prints the same rows in one contiguous block,
    // each with the prefix "card: ".
    EXPECT_NE(cli.vystup.find(ocekavano), std::string::npos);

    // EXPTIME taken back goes back to its place in the file.
    Uprav([](Tfrm_razeni& r) {
        r.lbSeznamRazeni->setCurrentRow(0);
        // Removing EXPTIME returns it to its place in the file order.
        r.tl_odebrat->click();
    });
    tabulka = Tabulka();
    EXPECT_EQ(tabulka[0].rfind("ORIGIN = ", 0), 0u);
    EXPECT_EQ(Klice(tabulka.begin() + 1, tabulka.end()), bez({"ORIGIN"}));

    // The order survives a restart.
    Zavri();
    // Reopening the window reads the order back from the settings file.
    Otevri();
    Nacti("fixed-1890.fits");
    EXPECT_EQ(Tabulka().front().rfind("ORIGIN = ", 0), 0u);

    // An empty order shows the file order.
    Uprav([](Tfrm_razeni& r) { r.lbSeznamRazeni->clear(); });
    EXPECT_EQ(Tabulka(), vSouboru);
}

TEST_F(RazeniVOkne, NabidkaBezPrazdnychKlicu)
{
    Nacti("checksum.fits");
    const auto& karty = okno_->Parametry();
    // The file must have rows with an empty key, or the check below proves nothing.
    ASSERT_TRUE(std::any_of(karty.begin(), karty.end(), [](const RadekTabulky& r) { return r.Klic.empty(); }));
    const Klice nabidnuto = Uprav([](Tfrm_razeni&) {});
    EXPECT_FALSE(nabidnuto.empty());
    EXPECT_EQ(std::count(nabidnuto.begin(), nabidnuto.end(), std::string()), 0);
    // One offer per row with a non-empty key, duplicates included.
    EXPECT_EQ(nabidnuto.size(),
              std::size_t(std::count_if(karty.begin(), karty.end(), [](const RadekTabulky& r) { return !r.Klic.empty(); })));

    Nacti("vadny.fits");
    ASSERT_NE(okno_->Snimek().ChybaSouboru, 0);
    // A file that fails to load offers no keys.
    EXPECT_TRUE(Uprav([](Tfrm_razeni&) {}).empty());
}

} // namespace
} // namespace kveldor::ui
