// The real main window under the offscreen platform: loading, the error
// view, sorting, moving files out, zoom, keys and the settings round trip.
#include "hlavni.h"

#include "engine/Vlakna.h"
#include "formats/NactiRaw.h"
#include "formats/knihovna_raw.h"
#include "support/Dialog.h"

#include "HlaseniDialogu.h"
#include "../formats/SerFixture.h"
#include "ObrazkyProOkno.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"
#include "UpravaVEditoru.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;
using test::ZapisFits;

// Writes `text` as the whole file with no FITS structure, for a corrupt image, a companion file or
// a file whose bytes must survive. The temporary stream is closed at the end of the statement, so
// the file is complete before the window reads the folder.
void ZapisText(const fs::path& cesta, const std::string& text) { std::ofstream(cesta) << text; }

// Returns the captions of the file list in display order, so one comparison with an expected
// vector checks both the names and their order.
std::vector<std::string> RadkySeznamu(const Tfrm_hlavni& okno)
{
    std::vector<std::string> radky;
    for (int i = 0; i < okno.SeznamSouboru()->count(); ++i)
        radky.push_back(okno.SeznamSouboru()->item(i)->text().toStdString());
    return radky;
}

// Adresar() is expected to return the folder with a trailing slash even though NactiAdresar is
// given the path without one.
std::string AdresarSOddelovacem(const fs::path& slozka) { return slozka.string() + "/"; }

// How many of this process's descriptors are open on `cesta`.
int OtevrenoNa(const fs::path& cesta)
{
    int pocet = 0;
    std::error_code chyba;
    // Each entry of /proc/self/fd is a symlink to whatever that descriptor holds. The error_code
    // overloads keep the walk from throwing when a descriptor vanishes midway. The comparison is
    // exact, so `cesta` must be in the same canonical form the links show, which is why the SER
    // test passes fs::canonical.
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", chyba))
        if (fs::read_symlink(fd.path(), chyba) == cesta) ++pocet;
    return pocet;
}

// Each test gets its own settings folder and image folder, and a window opened by SetUp and closed
// by TearDown. Members are destroyed in reverse order of declaration, so okno_ goes before the
// folders it reads and writes are removed.
class HlavniOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        // XDG_CONFIG_HOME is set before the first Otevri, so the window reads and saves its
        // settings in the fresh temporary folder, at konfigurace_/kveldor/nastaveni.ini. A Zavri
        // followed by Otevri within one test keeps this folder, so state saved on close is read on
        // the next open.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        Otevri();
    }

    void TearDown() override { Zavri(); }

    void Otevri() { okno_.Otevri(); }
    void Zavri() { okno_.Zavri(); }

    // Sends the key to the widget that has focus, as a real press would go, or to the window when
    // nothing has focus. Tests that need the view's key handling first give the scroll area focus.
    void Klavesa(Qt::Key klavesa, Qt::KeyboardModifiers modifikatory = Qt::NoModifier)
    {
        QWidget* cil = QApplication::focusWidget() ? QApplication::focusWidget() : okno_.get();
        QTest::keyClick(cil, klavesa, modifikatory);
    }

    // Sends one wheel event to the scroll area's viewport at (10, 10). `krok` is the vertical
    // angle delta: 120 is one notch, and a negative value turns the wheel toward the user.
    // sendEvent is synchronous, so the zoom it causes can be checked on the next line.
    void Kolecko(int krok, Qt::KeyboardModifiers modifikatory)
    {
        auto* box = okno_->findChild<QScrollArea*>();
        QWheelEvent udalost(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, krok), Qt::NoButton,
                            modifikatory, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &udalost);
    }

    // The zoom button is found by its caption ending in " %", as in "30 %". An empty string means
    // no such button was found.
    QString TextTlacitkaPriblizeni() const
    {
        for (auto* tlacitko : okno_->findChildren<QAbstractButton*>())
            if (tlacitko->text().endsWith(QStringLiteral(" %"))) return tlacitko->text();
        return {};
    }

    // Settings folder that XDG_CONFIG_HOME points to for this test.
    DocasnaSlozka konfigurace_;
    // Folder of the test's images; its path is what every test passes to NactiAdresar.
    DocasnaSlozka slozka_;
    // The window under test; -> reaches the window itself.
    test::SpusteneOkno okno_;
};

TEST_F(HlavniOkno, NacteFitsVyplniStavAHlavicku)
{
    // 300 × 200 is 60000 pixels, which the status panel is expected to round to 0.1 Mpix.
    ZapisFits(slozka_ / "snimek.fit", 300, 200);
    okno_->NactiAdresar(slozka_.cesta().string(), "snimek.fit");

    EXPECT_EQ(okno_->Adresar(), AdresarSOddelovacem(slozka_.cesta()));
    EXPECT_EQ(okno_->Snimek().DruhSouboru, kDruhFits);
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 1"));
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Resolution 300 × 200 (0.1 Mpix)"));
    // The title is expected to read: file name, position "1 / 1" in the list, then the folder's
    // own name.
    EXPECT_EQ(okno_->windowTitle(),
              QStringLiteral("snimek.fit — 1 / 1 — ") + QString::fromStdString(slozka_.cesta().filename().string()));
    EXPECT_FALSE(okno_->TextPanelu(kPanelTypuDat).isEmpty());
    EXPECT_EQ(okno_->VystupniBitmapa().Sirka, 300u);
    EXPECT_EQ(okno_->VystupniBitmapa().Vyska, 200u);
    // The header table must hold an OBJECT card read from the written FITS file.
    const TabulkaHlavicky& hlavicka = okno_->Parametry();
    EXPECT_TRUE(std::any_of(hlavicka.begin(), hlavicka.end(), [](const RadekTabulky& r) { return r.Klic == "OBJECT"; }));
    EXPECT_EQ(okno_->Priblizeni(), 100);
}

TEST_F(HlavniOkno, PoskozenySouborUkazeCervenouChybuAProgramJedeDal)
{
    // The "a_" and "b_" prefixes put the corrupt file in row 0 and the good one in row 1 of the
    // list.
    ZapisText(slozka_ / "a_poskozeny.fit", "this is not a FITS file at all");
    ZapisFits(slozka_ / "b_dobry.fit", 120, 120);
    okno_->NactiAdresar(slozka_.cesta().string(), "a_poskozeny.fit");

    const QString zprava = QStringLiteral("File is corrupted or has an unsupported format!");
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, kPoskozeny);
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), zprava);
    // The viewport is grabbed as drawn and its pure red pixels counted. More than 20 shows that
    // the error is painted in the view itself, not only in the status bar.
    const QImage pohled = okno_->findChild<QScrollArea*>()->viewport()->grab().toImage();
    int cervenych = 0;
    for (int y = 0; y < pohled.height(); ++y)
        for (int x = 0; x < pohled.width(); ++x) cervenych += pohled.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(cervenych, 20) << "the message is drawn in red in the view";

    // Selecting row 1 must load the good file and clear the error, so one bad file does not stop
    // later loads.
    okno_->SeznamSouboru()->setCurrentRow(1);
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
    EXPECT_EQ(okno_->Snimek().DruhSouboru, kDruhFits);
}

TEST_F(HlavniOkno, ChybejiciSouborAChybejiciLibRaw)
{
    ZapisFits(slozka_ / "a.fit", 120, 120);
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    // The name is not in the folder, so the load must fail with "Cannot read file" and not with a
    // format error.
    okno_->NactiSoubor("neni.fit");
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Cannot read file"));

    // The LibRaw half runs only when the library failed to load. With LibRaw present, the test
    // ends here as skipped after the first check.
    if (KnihovnaRaw()) GTEST_SKIP() << "LibRaw is loaded; the run with KVELDOR_LIBRAW=/nonexistent checks this";
    fs::copy_file(test::SdilenaData("raw/Panasonic.rw2"), slozka_ / "b.rw2");
    okno_->NactiAdresar(slozka_.cesta().string(), "b.rw2");
    EXPECT_EQ(okno_->TextPanelu(kPanelSouboru), QStringLiteral("Library LibRAW not found"));
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, kChybiLibRaw);
}

TEST_F(HlavniOkno, RawKteryLibRawOdmitneUkazeJejiText)
{
    KVELDOR_VYZADUJ_ORAKULUM(KnihovnaRaw(), "LibRaw is not loaded");
    // 4096 'x' bytes behind a .cr2 name: not raw data, so LibRaw must refuse it.
    ZapisText(slozka_ / "a.cr2", std::string(4096, 'x'));
    TVysledekNacteni cteni;
    // The file is first read directly so the test gets LibRaw's exact text. The assert pins that
    // text to the unsupported-file message, which the window must then show.
    NactiRaw(cteni, (slozka_ / "a.cr2").string(), true, nullptr, nullptr, nullptr);
    ASSERT_EQ(cteni.Chyba, KnihovnaLibRaw()->libraw_strerror(LIBRAW_FILE_UNSUPPORTED));

    QStringList texty;
    QString titulek;
    // The timer is started before the load so it can find the modal error dialog while
    // NactiAdresar is still running. It stops at the first dialog found and gathers every label's
    // text, so the test does not depend on which label carries the message.
    QTimer hlidac;
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        hlidac.stop();
        titulek = dialog->windowTitle();
        for (const QLabel* popisek : dialog->findChildren<QLabel*>()) texty << popisek->text();
        dialog->close();
    });
    hlidac.start(20);
    okno_->NactiAdresar(slozka_.cesta().string(), "a.cr2");

    // The dialog text is expected to be LibRaw's message after the fixed prefix "An error
    // occurred: \n". On failure, all collected texts are printed joined by '|'.
    EXPECT_TRUE(texty.contains(QStringLiteral("An error occurred: \n") + QString::fromStdString(cteni.Chyba))) << texty.join('|').toStdString();
    EXPECT_EQ(titulek, QStringLiteral("Error"));
    // The frame still ends with the ordinary corrupt-file state, not with an error code of its
    // own.
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, kPoskozeny);
}

// Every caption the English window shows, menus and tool tips included, is
// free of Czech letters; the language's own name is the one exception.
TEST_F(HlavniOkno, AnglickeOknoBezCeskychTextu)
{
    // Czech letters with diacritics in both cases. Plain ASCII letters, which Czech shares with
    // English, are not flagged.
    const QRegularExpression cesky(QStringLiteral("[ěščřžýáíéúůťďňĚŠČŘŽÝÁÍÉÚŮŤĎŇ]"));
    const auto over = [&](const QString& text, const QObject* co) {
        // The language menu's entry for Czech is the one caption allowed to keep them.
        if (text == QStringLiteral("Česky")) return;
        EXPECT_FALSE(text.contains(cesky)) << co->metaObject()->className() << ": " << text.toStdString();
    };
    // findChildren searches recursively, so menus, hidden panels and dialogs owned by the window
    // are checked too. Titles and tool tips are checked everywhere, and the text of buttons and
    // labels.
    for (const QWidget* w : okno_->findChildren<QWidget*>()) {
        over(w->windowTitle(), w);
        over(w->toolTip(), w);
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) over(b->text(), w);
        if (const auto* l = qobject_cast<const QLabel*>(w)) over(l->text(), w);
    }
    // Actions carry menu and toolbar captions and tips that no widget holds.
    for (const QAction* a : okno_->findChildren<QAction*>()) {
        over(a->text(), a);
        over(a->toolTip(), a);
    }
}

// A DNG without an embedded preview after a FITS frame, in the RAW preview
// mode: decoded without a dialog, the status bar says so, and the table
// shows none of the FITS cards; a change of the RAW mode loads it again.
TEST_F(HlavniOkno, DngBezNahleduPoFitsDekodovanyBezDialogu)
{
    if (!KnihovnaRaw()) GTEST_SKIP() << "LibRaw is not loaded";
    ZapisFits(slozka_ / "a.fit", 30, 20);
    fs::copy_file(test::SdilenaData("raw/colorchart.dng"), slozka_ / "b.dng");
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    // This precondition shows the FITS frame filled the header table. An empty table after the DNG
    // load therefore proves the table was cleared, not that it was empty all along.
    ASSERT_FALSE(okno_->Parametry().empty());

    // HlaseniDialogu returns an empty string when no message box opened during the load.
    EXPECT_EQ(test::HlaseniDialogu([&] { okno_->NactiAdresar(slozka_.cesta().string(), "b.dng"); }), QString());
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
    EXPECT_EQ(okno_->Snimek().TypDatSnimku, std::uint32_t(kRawDekodovany));
    EXPECT_TRUE(okno_->Parametry().empty());
    EXPECT_TRUE(okno_->TextPanelu(kPanelTypuDat).endsWith(QStringLiteral(" — no embedded preview, decoded")))
        << okno_->TextPanelu(kPanelTypuDat).toStdString();

    // Leaving the preview mode keeps the frame decoded but must drop the note about the missing
    // preview. Switching back must bring the "decoded" suffix back, so each change of the mode
    // loads the file again.
    okno_->ZmenTypRawDat(false);
    EXPECT_EQ(okno_->Snimek().TypDatSnimku, std::uint32_t(kRawDekodovany));
    EXPECT_FALSE(okno_->TextPanelu(kPanelTypuDat).contains(QStringLiteral("preview"))) << okno_->TextPanelu(kPanelTypuDat).toStdString();
    okno_->ZmenTypRawDat(true);
    EXPECT_TRUE(okno_->TextPanelu(kPanelTypuDat).endsWith(QStringLiteral("decoded")));
}

// Open folder chooses a folder, and an empty one opens too.
TEST_F(HlavniOkno, OtevritSlozkuVybiraSlozku)
{
    ZapisFits(slozka_ / "a.fit", 30, 20);
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    fs::create_directory(slozka_ / "prazdna");
    const QString prazdna = QString::fromStdString((slozka_ / "prazdna").string());
    // The start value differs from Directory and is only replaced if the file dialog is seen, so
    // the check after the click proves the dialog ran in folder mode.
    QFileDialog::FileMode rezim = QFileDialog::AnyFile;
    QTimer hlidac;
    // The dialog is modal, so the timer looks for it while the button's click is still being
    // handled. The timer stops at the first dialog and accepts it with the empty folder's path.
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        hlidac.stop();
        rezim = dialog->fileMode();
        // Typed as a user types it: selectFile() leaves the name field alone
        // while that field has the focus, which it gets at a time of its own.
        auto* nazev = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nazev, nullptr);
        nazev->setText(prazdna);
        static_cast<QDialog*>(dialog)->accept(); // through QDialog: the override is protected
    });
    hlidac.start(20);
    // The Open button is found by its object name tl_Otevri.
    okno_->findChild<QPushButton*>(QStringLiteral("tl_Otevri"))->click();
    EXPECT_EQ(rezim, QFileDialog::Directory);
    // An empty folder opens without error: a folder path with a trailing slash, no files and a
    // count of 0.
    EXPECT_EQ(okno_->Adresar(), prazdna.toStdString() + "/");
    EXPECT_TRUE(okno_->Soubory().empty());
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 0"));
}

// Started without an argument, the program opens the folder it showed last.
TEST_F(HlavniOkno, BezArgumentuOtevrePosledniSlozku)
{
    ZapisFits(slozka_ / "a.fit", 30, 20);
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    // Closing saves the last folder into the test's settings folder, and reopening reads it back.
    Zavri();
    Otevri();
    // An empty argument stands for a start without one.
    okno_->OtevriPrvniAdresar(std::string());
    EXPECT_EQ(okno_->Adresar(), AdresarSOddelovacem(slozka_.cesta()));
    EXPECT_EQ(okno_->Soubory().size(), 1u);
}

TEST_F(HlavniOkno, SeznamJeSerazenPoBajtech)
{
    // Every name is written as a valid FITS file, poznamka.txt included, so that file must be left
    // out by its extension alone, not by its content.
    for (const char* jmeno : {"c.fit", "img2.fit", "a.fit", "img10.fit", "B.fit", "img1.fit", "poznamka.txt"})
        ZapisFits(slozka_ / jmeno, 110, 110);
    okno_->NactiAdresar(slozka_.cesta().string(), "c.fit");
    // Byte order: 'B' (0x42) comes before 'a' (0x61), and digits are compared one at a time, so
    // "img10" sorts before "img2".
    EXPECT_EQ(RadkySeznamu(*okno_),
              (std::vector<std::string>{"B.fit", "a.fit", "c.fit", "img1.fit", "img10.fit", "img2.fit"}));
    // In that order c.fit is at index 2, and as the file that was asked for it is the selected
    // row.
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 2);
}

TEST_F(HlavniOkno, DeletePresuneSouborSDoprovodnymiAVybereDalsi)
{
    // x.fits and x2.fit start like x.fit but are images of their own. x.xml and x.fit.bak are the
    // companions expected to move with x.fit.
    for (const char* jmeno : {"a.fit", "x.fit", "x.fits", "x2.fit", "z.fit"}) ZapisFits(slozka_ / jmeno, 110, 110);
    ZapisText(slozka_ / "x.xml", "<x/>");
    ZapisText(slozka_ / "x.fit.bak", "bak");
    okno_->NactiAdresar(slozka_.cesta().string(), "x.fit");
    // The focus is on the view, so Delete reaches the window's key handling instead of the list
    // widget.
    okno_->findChild<QScrollArea*>()->setFocus();
    // x.fit and x.fits agree over x.fit's length: the folder's order decides between them.
    const int radek = okno_->SeznamSouboru()->currentRow();
    std::vector<std::string> zbyde = RadkySeznamu(*okno_);
    // The list expected after the move: the same rows minus the current one.
    zbyde.erase(zbyde.begin() + radek);

    Klavesa(Qt::Key_Delete);

    // Moved files go into the _smazano_ subfolder of the image folder.
    const fs::path smazane = slozka_ / "_smazano_";
    for (const char* jmeno : {"x.fit", "x.xml", "x.fit.bak"}) EXPECT_TRUE(fs::exists(smazane / jmeno)) << jmeno;
    // Another image sharing the base name is no companion: it stays, listed and loadable.
    EXPECT_TRUE(fs::exists(slozka_ / "x.fits"));
    EXPECT_TRUE(fs::exists(slozka_ / "x2.fit"));
    EXPECT_EQ(RadkySeznamu(*okno_), zbyde);
    // The selection keeps its row index, so it lands on the file that followed the moved one, and
    // that file must load without error.
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), radek);
    EXPECT_EQ(okno_->Snimek().DruhSouboru, kDruhFits);
    EXPECT_EQ(okno_->Snimek().ChybaSouboru, 0);
    // Five images minus the moved one leaves 4. The companions count neither in the list nor in "1
    // file".
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 4  Moved to _smazano_: 1 file — Ctrl+Z to undo"));
}

// Ctrl+Z takes the moves back, newest first, companions included, byte for
// byte, and selects what came back; a name taken meanwhile is not replaced:
// that file stays in _smazano_ and the status bar says why.
TEST_F(HlavniOkno, CtrlZVratiPresunyOdPoslednihoANicNeprepise)
{
    // The widths 40 + 'a' = 137 up to 140 make each file's bytes differ, so a restore that mixed
    // files up would fail the byte comparison.
    for (const char* jmeno : {"a.fit", "b.fit", "c.fit", "d.fit"}) ZapisFits(slozka_ / jmeno, 40 + int(jmeno[0]), 30);
    ZapisText(slozka_ / "b.xml", "<b/>");
    std::map<std::string, std::vector<std::uint8_t>> obsah;
    // The bytes are taken before any move, to compare against after the undo.
    for (const char* jmeno : {"a.fit", "b.fit", "b.xml", "c.fit", "d.fit"}) obsah[jmeno] = test::CtiSoubor(slozka_ / jmeno);
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    okno_->findChild<QScrollArea*>()->setFocus();
    // Selects exactly the named rows. front() needs each name to be listed.
    const auto vyber = [&](std::initializer_list<const char*> jmena) {
        okno_->SeznamSouboru()->clearSelection();
        for (const char* jmeno : jmena)
            okno_->SeznamSouboru()->findItems(QString::fromLatin1(jmeno), Qt::MatchExactly).front()->setSelected(true);
    };
    // Two separate moves: first a.fit alone, then b.fit and c.fit together. Undo must take them
    // back newest first.
    vyber({"a.fit"});
    Klavesa(Qt::Key_Delete);
    vyber({"b.fit", "c.fit"});
    Klavesa(Qt::Key_Delete);
    EXPECT_EQ(RadkySeznamu(*okno_), (std::vector<std::string>{"d.fit"}));
    // "2 files" counts the images of the last move. b.xml travels with b.fit but is not counted.
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 1  Moved to _smazano_: 2 files — Ctrl+Z to undo"));

    // The first Ctrl+Z must undo only the newer move: b.fit with b.xml, and c.fit, each byte for
    // byte.
    Klavesa(Qt::Key_Z, Qt::ControlModifier);
    for (const char* jmeno : {"b.fit", "b.xml", "c.fit"}) EXPECT_EQ(test::CtiSoubor(slozka_ / jmeno), obsah[jmeno]) << jmeno;
    EXPECT_EQ(RadkySeznamu(*okno_), (std::vector<std::string>{"b.fit", "c.fit", "d.fit"}));
    std::vector<std::string> vybrane;
    for (const QListWidgetItem* radek : okno_->SeznamSouboru()->selectedItems()) vybrane.push_back(radek->text().toStdString());
    // Sorted because selectedItems() is not assumed to follow the list order.
    std::sort(vybrane.begin(), vybrane.end());
    EXPECT_EQ(vybrane, (std::vector<std::string>{"b.fit", "c.fit"}));
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 3  Back from _smazano_: 2 files"));

    // a.fit's name is taken meanwhile: the new file stays, the old one waits in _smazano_.
    ZapisText(slozka_ / "a.fit", "new");
    // The second undo meets a.fit's name already taken by the new file. The new file must be kept
    // and the moved one left in _smazano_.
    Klavesa(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(test::CtiSoubor(slozka_ / "a.fit"), std::vector<std::uint8_t>({'n', 'e', 'w'}));
    EXPECT_EQ(test::CtiSoubor(slozka_ / "_smazano_/a.fit"), obsah["a.fit"]);
    // 4 counts the new a.fit with b, c and d. "0 files" came back, and the reason is given for the
    // one that stayed.
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 4  Back from _smazano_: 0 files; a.fit stays in "
                                                   "_smazano_: a file of that name is in the folder"));
    // With both moves taken back, the history is empty.
    Klavesa(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(okno_->TextPanelu(kPanelPoctuSouboru), QStringLiteral("Number of files: 4  Nothing to undo"));
}

TEST_F(HlavniOkno, VideoSeZavreSeSvymSnimkem)
{
    // A SER video of two 4 × 3 frames: 24 samples, one byte each.
    test::SerFixture ser;
    ser.sirka = 4;
    ser.vyska = 3;
    ser.snimku = 2;
    ser.data.assign(24, 7);
    const std::vector<std::uint8_t> bajty = ser.Bajty();
    // Canonical, to match the form of the /proc/self/fd link targets that OtevrenoNa compares
    // against.
    const fs::path video = fs::canonical(slozka_.cesta()) / "v.ser";
    std::ofstream(video, std::ios::binary).write(reinterpret_cast<const char*>(bajty.data()), std::streamsize(bajty.size()));
    ZapisFits(slozka_ / "w.fit", 110, 110);

    okno_->NactiAdresar(slozka_.cesta().string(), "v.ser");
    ASSERT_EQ(okno_->Snimek().DruhSouboru, kDruhSer);
    // While the video is shown, exactly one descriptor is held on it.
    EXPECT_EQ(OtevrenoNa(video), 1);
    okno_->SeznamSouboru()->setCurrentRow(1);
    ASSERT_EQ(okno_->Snimek().DruhSouboru, kDruhFits);
    // Moving to another file must release that descriptor.
    EXPECT_EQ(OtevrenoNa(video), 0);
}

TEST_F(HlavniOkno, SouborKteryNelzePresunoutZustaneVSeznamu)
{
    ZapisFits(slozka_ / "a.fit", 110, 110);
    ZapisFits(slozka_ / "b.fit", 110, 110);
    // An a.fit already in _smazano_ makes the move collide.
    fs::create_directory(slozka_ / "_smazano_");
    ZapisText(slozka_ / "_smazano_" / "a.fit", "an older a.fit");
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");

    // The failed move must show the message box and change nothing: both rows stay listed and
    // a.fit stays in the folder.
    EXPECT_EQ(test::HlaseniDialogu([&] { okno_->PresunDoSmazanych(); }), QStringLiteral("Failed to move file!"));
    EXPECT_EQ(RadkySeznamu(*okno_), (std::vector<std::string>{"a.fit", "b.fit"}));
    EXPECT_TRUE(fs::exists(slozka_ / "a.fit"));
}

TEST_F(HlavniOkno, PriblizeniKoleckemMenuAKlavesouS)
{
    ZapisFits(slozka_ / "a.fit", 600, 400);
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    ASSERT_EQ(okno_->Priblizeni(), 100);

    // -120 is one notch toward the user. Without Ctrl it must scroll, not zoom.
    Kolecko(-120, Qt::NoModifier);
    EXPECT_EQ(okno_->Priblizeni(), 100) << "without Ctrl the wheel scrolls";
    // Twenty notches down end at 30, the lowest zoom.
    for (int i = 0; i < 20; ++i) Kolecko(-120, Qt::ControlModifier);
    EXPECT_EQ(okno_->Priblizeni(), 30);
    EXPECT_EQ(TextTlacitkaPriblizeni(), QStringLiteral("30 %"));
    // One notch up from 30 gives 35.
    Kolecko(120, Qt::ControlModifier);
    EXPECT_EQ(okno_->Priblizeni(), 35);

    // A value below the range set directly is raised to the same minimum of 30.
    okno_->NastavPriblizeni(10);
    EXPECT_EQ(okno_->Priblizeni(), 30);

}

// Past 100 %: Ctrl + wheel steps up to 800 % keeping the image point under
// the pointer, each image pixel drawn as a square; + and - step around the
// view's centre, the zoom menu offers 200, 400 and 800 %.
TEST_F(HlavniOkno, PriblizeniNad100DrziBodPodUkazatelem)
{
    ZapisFits(slozka_ / "a.fit", 600, 400);
    okno_->NactiAdresar(slozka_.cesta().string(), "a.fit");
    ASSERT_EQ(okno_->Priblizeni(), 100);
    auto* box = okno_->findChild<QScrollArea*>();
    // One third into the viewport, off its centre, so a zoom that only kept the centre fixed would
    // fail.
    const QPoint bod(box->viewport()->width() / 3, box->viewport()->height() / 3);
    // Maps the viewport point onto the image widget and divides by the zoom factor, giving the
    // image point under the pointer; for example, widget x 800 at 400 % is image x 200.
    const auto podUkazatelem = [&] {
        return QPointF(box->widget()->mapFrom(box->viewport(), bod)) / (okno_->Priblizeni() * 0.01);
    };
    const auto kolecko = [&](int krok) {
        QWheelEvent udalost(bod, box->viewport()->mapToGlobal(bod), QPoint(), QPoint(0, krok), Qt::NoButton,
                            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &udalost);
    };
    const QPointF pred = podUkazatelem();
    for (int i = 0; i < 5; ++i) kolecko(120); // 125, 150, 200, 300, 400
    ASSERT_EQ(okno_->Priblizeni(), 400);
    EXPECT_EQ(TextTlacitkaPriblizeni(), QStringLiteral("400 %"));
    // Half an image pixel of tolerance for the rounding of the scroll positions.
    EXPECT_NEAR(podUkazatelem().x(), pred.x(), 0.5);
    EXPECT_NEAR(podUkazatelem().y(), pred.y(), 0.5);

    // Squares of 4 × 4: a row of the view changes colour only at whole image pixels.
    const QImage pohled = box->viewport()->grab().toImage();
    // At 400 % image pixel edges fall where the viewport x plus the scroll value is a multiple of
    // 4; for example, a scroll of 6 gives posun 2 and edges at x = 2, 6, 10.
    const int posun = box->horizontalScrollBar()->value() % 4;
    // zmen counts the colour changes along row 50, and mimo counts those that fall off a 4-pixel
    // edge.
    int zmen = 0, mimo = 0;
    for (int x = 1; x < pohled.width(); ++x)
        if (pohled.pixel(x, 50) != pohled.pixel(x - 1, 50)) {
            ++zmen;
            mimo += (x + posun) % 4 != 0;
        }
    // At least one change is required, so a uniform row cannot pass the edge check.
    EXPECT_GT(zmen, 0);
    EXPECT_EQ(mimo, 0);

    kolecko(120);
    kolecko(120);
    kolecko(120);
    // Three more notches up from 400 reach 800, the top.
    EXPECT_EQ(okno_->Priblizeni(), 800);
    // Minus steps down to 600, one level below 800, and Plus goes back.
    Klavesa(Qt::Key_Minus);
    EXPECT_EQ(okno_->Priblizeni(), 600);
    Klavesa(Qt::Key_Plus);
    EXPECT_EQ(okno_->Priblizeni(), 800);
    // The zoom menu's action has data 200 and the text "200%", without the space the button's
    // caption has.
    for (QAction* polozka : okno_->findChildren<QAction*>())
        if (polozka->data() == 200 && polozka->text() == QStringLiteral("200%")) polozka->trigger();
    EXPECT_EQ(okno_->Priblizeni(), 200);
}

TEST_F(HlavniOkno, KlavesaSPrepinaSkalovaniDoOkna)
{
    // 2000 × 1500 is larger than the default window of 1000 × 650 that the settings test expects,
    // so fitting must give less than 100 %.
    ZapisFits(slozka_ / "velky.fit", 2000, 1500);
    okno_->NactiAdresar(slozka_.cesta().string(), "velky.fit");
    okno_->findChild<QScrollArea*>()->setFocus();

    Klavesa(Qt::Key_S);
    const int doOkna = okno_->Priblizeni();
    EXPECT_LT(doOkna, 100);
    EXPECT_EQ(TextTlacitkaPriblizeni(), QString::number(doOkna) + QStringLiteral(" %"));

    // A second S leaves fitting and goes back to 100 %.
    Klavesa(Qt::Key_S);
    EXPECT_EQ(okno_->Priblizeni(), 100);
    EXPECT_EQ(TextTlacitkaPriblizeni(), QStringLiteral("100 %"));
}

// Columns of 0 and 255 scaled into the window: averaging shows every block
// as the same grey between the two, skipping shows the first column only.
TEST_F(HlavniOkno, ZmensenyPohledPrumerujeNeboPreskakujeBloky)
{
    const int sirka = 2000, vyska = 1500;
    std::vector<std::uint8_t> vzorky(std::size_t(sirka) * vyska);
    // Even columns are 0 and odd columns 255.
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = (i % sirka) % 2 ? 255 : 0;
    // Written as an 8-bit FITS image, so the samples are stored as they are.
    test::FitsFixture::Obraz(8, sirka, vyska).Data(vzorky).Zapis(slozka_ / "sloupce.fit");
    okno_->NactiAdresar(slozka_.cesta().string(), "sloupce.fit");
    okno_->findChild<QScrollArea*>()->setFocus();
    Klavesa(Qt::Key_S);
    // At 50 % or less each screen pixel covers at least two columns, one dark and one bright.
    ASSERT_LE(okno_->Priblizeni(), 50) << "the reductions run at half size or less";

    // Collects the distinct RGB colours of a 40 × 40 patch, 20 pixels in from the image widget's
    // corner, with alpha masked off.
    const auto pohled = [this] {
        QWidget* plocha = okno_->findChild<QScrollArea*>()->widget();
        const QImage obraz = plocha->grab().toImage();
        std::set<QRgb> barvy;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) barvy.insert(obraz.pixel(x + 20, y + 20) & 0xFFFFFF);
        return barvy;
    };
    const std::set<QRgb> prumery = pohled();
    ASSERT_EQ(prumery.size(), 1u) << "every block averages to the same grey";
    const int seda = qRed(*prumery.begin());
    // The mean of 0 and 255 lies near mid grey. The bounds 60 and 200 leave room for the display
    // stretch.
    EXPECT_GT(seda, 60);
    EXPECT_LT(seda, 200);

    QAction* preskakovani = nullptr;
    for (QAction* akce : okno_->findChildren<QAction*>())
        if (akce->text() == QStringLiteral("Skip pixels")) preskakovani = akce;
    ASSERT_NE(preskakovani, nullptr);
    preskakovani->trigger();
    const std::set<QRgb> preskocene = pohled();
    ASSERT_EQ(preskocene.size(), 1u);
    // Skipping shows the first column of each block, which is 0, so the single colour must be
    // darker than the average.
    EXPECT_LT(qRed(*preskocene.begin()), seda) << "each block shows its first, dark column";
}

TEST_F(HlavniOkno, SipkyAPageDownProchaziSeznam)
{
    // Fifteen files, f10 to f24, in rows 0 to 14.
    for (int i = 10; i < 25; ++i) ZapisFits(slozka_ / QStringLiteral("f%1.fit").arg(i).toStdString(), 110, 110);
    // An empty name selects row 0.
    okno_->NactiAdresar(slozka_.cesta().string(), "");
    okno_->findChild<QScrollArea*>()->setFocus();
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 0);

    Klavesa(Qt::Key_Right);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 1);
    // PageDown moves ten rows, from 1 to 11. The next one stops at the last row, 14.
    Klavesa(Qt::Key_PageDown);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 11);
    Klavesa(Qt::Key_PageDown);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 14);
    // Right on the last row does not wrap to the first.
    Klavesa(Qt::Key_Right);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 14);
    Klavesa(Qt::Key_Home);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 0);
    Klavesa(Qt::Key_End);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 14);
    // Backspace goes back one row, and the file there must load.
    Klavesa(Qt::Key_Backspace);
    EXPECT_EQ(okno_->SeznamSouboru()->currentRow(), 13);
    EXPECT_EQ(okno_->Snimek().DruhSouboru, kDruhFits);
}

TEST_F(HlavniOkno, NastaveniSeZapiseSVychozimiHodnotamiAObnoviOkno)
{
    // Closing writes the settings file. Because the settings folder is fresh, every value in it is
    // a default.
    Zavri();
    const fs::path ini = konfigurace_ / "kveldor" / "nastaveni.ini";
    ASSERT_TRUE(fs::exists(ini));
    std::ifstream soubor(ini);
    std::vector<std::string> radky;
    for (std::string radek; std::getline(soubor, radek);) radky.push_back(radek);
    // Each expected line must appear somewhere in the file. Their order and any other lines are
    // not checked.
    for (const char* ocekavany :
         {"[okno]", "shora=100", "zleva=100", "sirka=1000", "vyska=650", "maximalizovano=0", "[nastaveni]",
          "sirkapanelu=275", "vlastnilimit=0", "limit1max=65535", "limit1pozice=65535", "limit2pozice=0", "gamma_korekce=0", "pamatovat=3",
          "skalovat=0", "inverzne=0", "ukazinformace=0", "sirkainformaci=270", "zobrazeni=0", "razeni=1", "vzestupne=1",
          "kvalita_kom=4", "interpolace=1", "metoda_prekresleni=2", "jazyk=ENG", "exif_rotace=0", "barevne_schema=0",
          "b1=30", "b2=90", "b3=90", "b4=41160"})
        EXPECT_NE(std::find(radky.begin(), radky.end(), ocekavany), radky.end()) << ocekavany;

    Otevri();
    // Closing must save this geometry, and the next open must restore it exactly.
    okno_->setGeometry(150, 120, 1100, 760);
    Zavri();
    Otevri();
    EXPECT_EQ(okno_->geometry(), QRect(150, 120, 1100, 760));
}

TEST_F(HlavniOkno, UlozenaHlavickaZobrazenehoSouboruSeObnoviVTabulce)
{
    ZapisFits(slozka_ / "snimek.fit", 30, 20);
    okno_->NactiAdresar(slozka_.cesta().string(), "snimek.fit");
    // UlozVEditoru saves OBJECT = 'Jupiter' through the header editor; the quotes belong to the
    // FITS string value.
    test::UlozVEditoru(*okno_, "OBJECT", "'Jupiter'");
    // The table must show the saved value without the test loading the folder again.
    const TabulkaHlavicky& hlavicka = okno_->Parametry();
    EXPECT_TRUE(std::any_of(hlavicka.begin(), hlavicka.end(),
                            [](const RadekTabulky& r) { return r.Klic == "OBJECT" && r.Hodnota == "'Jupiter'"; }));
}

} // namespace
} // namespace kveldor
