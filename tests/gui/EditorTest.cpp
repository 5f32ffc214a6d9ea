// The header editor's windows driven as a user would: marks, edits back,
// adding to several files, batch edit, the close question and saving.
#include "editor/okno_editace.h"
#include "editor/okno_editor.h"
#include "editor/okno_nastaveni_ukladani.h"
#include "support/Dialog.h"
#include "support/jazyk.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kveldor::ui {
namespace {

namespace fs = std::filesystem;

// Runs `akce` on the next modal window of type T once it is up.
template <typename T> void PoOtevreni(std::function<void(T*)> akce)
{
    // Scheduling with a zero timeout defers the check until the event loop runs again, which
    // happens inside the modal window's own loop. The caller must therefore call this before the
    // click or trigger that opens the window. QTRY_VERIFY keeps polling until the active modal
    // widget is a T, so a window that takes a moment to show still gets handled.
    QTimer::singleShot(0, [akce = std::move(akce)] {
        QTRY_VERIFY(qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr);
        akce(qobject_cast<T*>(QApplication::activeModalWidget()));
    });
}

// Answers the next card-edit dialog. The keyword is typed only when its field is enabled, so an
// empty `klic` suits dialogs that edit an existing card's value. Call it before the action that
// opens the dialog.
void Vypln(const QString& klic, const QString& hodnota)
{
    PoOtevreni<Tfrm_editace>([klic, hodnota](Tfrm_editace* d) {
        if (d->e_vlastnost->isEnabled()) d->e_vlastnost->setText(klic);
        d->e_hodnota->setText(hodnota);
        d->tl_potvrzeni->click();
    });
}

// The fixture switches to English so the messages the tests compare read as expected. It writes
// a.fits and b.fits with an OBJECT card, c.fits without one, and prazdny.fits with no pixels. It
// hands the editor these four plus x.ser, with a.fits selected.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepniJazyk(kAnglictina);
        // Each image is 2×2 at 8 bits. The OBJECT card is added only for a non-null argument, and
        // its value is given already quoted as a FITS string.
        const auto obraz = [](const char* objekt) {
            auto f = test::FitsFixture::Obraz(8, 2, 2);
            if (objekt) f.Karta("OBJECT", objekt);
            return f.Data({1, 2, 3, 4});
        };
        obraz("'M 42'").Zapis(slozka_ / "a.fits");
        obraz("'M 31'").Zapis(slozka_ / "b.fits");
        obraz(nullptr).Zapis(slozka_ / "c.fits");
        test::FitsFixture::Obraz(8, 0, 0).Data({}).Zapis(slozka_ / "prazdny.fits"); // NAXIS1 = 0: read-only
        // x.ser is passed too, but the list keeps only the four FITS names, in this order. The
        // tests address the files by these row numbers.
        editor_.Priprav(slozka_.cesta().string(), {"a.fits", "b.fits", "c.fits", "prazdny.fits", "x.ser"}, "a.fits");
        editor_.show();
    }
    // SetUp switched to English, so this puts the Czech language back for whatever runs next.
    void TearDown() override { PrepniJazyk(kCestina); }

    // Returns the index of the first card with this keyword in the file selected in the list, or
    // -1 when it has none. The tests use the same index as the table's row.
    int Radek(const std::string& klic) const
    {
        const auto& radky = editor_.SouboryEditoru()[editor_.ListBox1->currentRow()].Radky;
        for (std::size_t i = 0; i < radky.size(); ++i)
            if (radky[i].Klic == klic) return int(i);
        return -1;
    }
    // The row is read with at(), so an index that is out of range throws instead of reading past
    // the end.
    const TZaznamHodnot& Karta(int soubor, int radek) const { return editor_.SouboryEditoru()[soubor].Radky.at(radek); }
    QModelIndex Bunka(int radek, int sloupec) const { return editor_.vlParametryEditor->model()->index(radek, sloupec); }
    // Reads the value column's background. An invalid QVariant stands for the plain, unchanged
    // colour.
    QVariant Pozadi(int radek) const { return Bunka(radek, 1).data(Qt::BackgroundRole); }
    // Selects every listed file, the read-only prazdny.fits included.
    void VyberVse()
    {
        for (int i = 0; i < editor_.ListBox1->count(); ++i) editor_.ListBox1->item(i)->setSelected(true);
    }

    test::DocasnaSlozka slozka_;
    Tfrm_editor editor_;
    // A default-constructed scheme, which the editor is expected to use when no other is set.
    TBarvyEditoru barvy_;
};

TEST_F(Editor, JenFitsSouboryANecitelnyJenProCteni)
{
    ASSERT_EQ(editor_.ListBox1->count(), 4);
    EXPECT_EQ(editor_.ListBox1->currentItem()->text(), "a.fits");
    // Row 3 is prazdny.fits, whose NAXIS1 of 0 makes it read-only.
    editor_.ListBox1->setCurrentRow(3);
    EXPECT_FALSE(editor_.lbl_jenProCteni->isHidden());
    EXPECT_TRUE(editor_.lbl_jenProCteni->text().contains("no image this program writes"));
    EXPECT_FALSE(editor_.vlParametryEditor->model()->rowCount() == 0) << "its cards are shown";
    EXPECT_FALSE(Bunka(0, 1).flags() & Qt::ItemIsEditable);
}

TEST_F(Editor, DeletePrepinaZnackuUpravaZpetJeBezZmenyNaxisNelze)
{
    const int objekt = Radek("OBJECT");
    editor_.vlParametryEditor->setCurrentIndex(Bunka(objekt, 0));
    QTest::keyClick(editor_.vlParametryEditor, Qt::Key_Delete);
    EXPECT_TRUE(Karta(0, objekt).Smazat);
    EXPECT_EQ(Pozadi(objekt).value<QColor>(), barvy_.BarvaMazani);
    QTest::keyClick(editor_.vlParametryEditor, Qt::Key_Delete);
    EXPECT_FALSE(Karta(0, objekt).Smazat);
    EXPECT_FALSE(editor_.MaZmeny());

    auto* model = editor_.vlParametryEditor->model();
    // The edit goes through the model, just as a typed cell edit does.
    model->setData(Bunka(objekt, 1), "'M 43'");
    EXPECT_EQ(Pozadi(objekt).value<QColor>(), barvy_.BarvaZmeny);
    model->setData(Bunka(objekt, 1), "'M 42'");
    EXPECT_FALSE(Pozadi(objekt).isValid()) << "edited back: the unchanged colour";
    EXPECT_FALSE(editor_.MaZmeny());

    // The text stays legible on the marked and changed colours of any scheme.
    const auto text = [&](int radek) { return Bunka(radek, 1).data(Qt::ForegroundRole).value<QColor>(); };
    // Marks the card as changed again, so that the text colour can be read on the change colour.
    // Black is expected on the light default and white on the dark olive set next.
    model->setData(Bunka(objekt, 1), "'M 43'");
    EXPECT_EQ(text(objekt), QColor(Qt::black)) << "on the default light yellow";
    TBarvyEditoru tmave = barvy_;
    tmave.BarvaZmeny = QColor(90, 90, 0);
    editor_.NastavBarvy(tmave);
    EXPECT_EQ(text(objekt), QColor(Qt::white)) << "on the custom scheme's dark olive";
    // Restores the default scheme and the card's old value, so that the NAXIS1 part starts with no
    // changes.
    editor_.NastavBarvy(barvy_);
    model->setData(Bunka(objekt, 1), "'M 42'");

    // NAXIS1 describes the image, so Delete must not mark it and its value cell stays locked.
    const int naxis = Radek("NAXIS1");
    editor_.vlParametryEditor->setCurrentIndex(Bunka(naxis, 0));
    QTest::keyClick(editor_.vlParametryEditor, Qt::Key_Delete);
    EXPECT_FALSE(Karta(0, naxis).Smazat);
    EXPECT_FALSE(Bunka(naxis, 1).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(editor_.MaZmeny());
}

TEST_F(Editor, KartaPridanaDoVybranychJePosledniABarevna)
{
    // With all four files selected, the dialog filled in by Vypln adds OBSERVER to each writable
    // one. Rows 0..2 are checked; row 3, the read-only file, must stay unchanged.
    VyberVse();
    Vypln("OBSERVER", "'me'");
    editor_.mi_pridat_vybrane->trigger();
    for (int i = 0; i < 3; ++i) {
        const auto& radky = editor_.SouboryEditoru()[i].Radky;
        EXPECT_EQ(radky.back().Klic, "OBSERVER");
        EXPECT_TRUE(radky.back().Pridana());
    }
    EXPECT_FALSE(editor_.SouboryEditoru()[3].MaZmeny()) << "read-only files are skipped";
    EXPECT_EQ(Pozadi(Radek("OBSERVER")).value<QColor>(), barvy_.BarvaZmeny);
}

TEST_F(Editor, HromadnaUpravaMeniAPridavaKdeChybi)
{
    // A renamed card no longer takes a batch value for its old keyword.
    editor_.ListBox1->setCurrentRow(1);
    // b.fits's OBJECT keyword becomes TARGET, which should exclude that card from the batch edit
    // below.
    editor_.vlParametryEditor->model()->setData(Bunka(Radek("OBJECT"), 0), "TARGET");
    editor_.ListBox1->setCurrentRow(0);
    VyberVse();
    // Only a.fits stays selected, so tl_uprava shows a warning instead of editing. The handler is
    // queued before the click, and OK dismisses it.
    PoOtevreni<Tfrm_dialog>([](Tfrm_dialog* d) { d->tl_OK->click(); });
    for (int i = 1; i < 4; ++i) editor_.ListBox1->item(i)->setSelected(false);
    editor_.tl_uprava->click(); // one file only: the warning
    VyberVse();

    // With OBJECT's value cell current, the edit dialog works on that keyword, so Vypln passes no
    // key.
    editor_.vlParametryEditor->setCurrentIndex(Bunka(Radek("OBJECT"), 1));
    Vypln({}, "'M 1'");
    editor_.tl_uprava->click();
    EXPECT_EQ(Karta(0, Radek("OBJECT")).Hodnota, "'M 1'");
    const auto& b = editor_.SouboryEditoru()[1].Radky;
    // Row 5 of b.fits is the renamed card, which keeps its old value. The batch value goes into a
    // new OBJECT card at the end, as it also does for c.fits, which had none.
    EXPECT_EQ(b[5].Klic, "TARGET");
    EXPECT_EQ(b[5].Hodnota, "'M 31'");
    EXPECT_EQ(b.back().Klic, "OBJECT");
    EXPECT_EQ(b.back().Hodnota, "'M 1'");
    EXPECT_EQ(editor_.SouboryEditoru()[2].Radky.back().Hodnota, "'M 1'");
}

TEST_F(Editor, ZavreniSeZeptaAPoCastecnemUlozeniZustaneOtevreny)
{
    const auto puvodni = test::CtiSoubor(slozka_ / "a.fits");
    editor_.vlParametryEditor->model()->setData(Bunka(Radek("OBJECT"), 1), "'M 43'");
    // The change stays on a.fits while c.fits is shown, and closing must still ask about it.
    editor_.ListBox1->setCurrentRow(2); // an edit of another file still counts

    PoOtevreni<Tfrm_dialog>([](Tfrm_dialog* d) {
        EXPECT_EQ(d->Label1->text(), "Save changes?");
        d->tl_ZRUSIT->click();
    });
    editor_.tl_zavrit->click();
    EXPECT_TRUE(editor_.isVisible());

    // Yes, but one file is refused: a message, nothing written, still open.
    editor_.ListBox1->setCurrentRow(1);
    Vypln("NOTE", "bare word");
    editor_.mi_pridat_aktualni->trigger();
    // Nested handlers: each inner one is queued from inside the outer dialog before that dialog's
    // button is pressed. Its timer therefore fires inside the next modal loop, in the order
    // question, save settings, error message.
    PoOtevreni<Tfrm_dialog>([](Tfrm_dialog* d) {
        PoOtevreni<Tfrm_nastaveni_ukladani>([](Tfrm_nastaveni_ukladani* n) {
            PoOtevreni<Tfrm_dialog>([](Tfrm_dialog* zprava) {
                EXPECT_TRUE(zprava->Label1->text().contains("b.fits: card 7 (NOTE): text must be quoted: 'bare word'"))
                    << zprava->Label1->text().toStdString();
                zprava->tl_OK->click();
            });
            n->tl_ulozit->click();
        });
        d->tl_ANO->click();
    });
    editor_.tl_zavrit->click();
    EXPECT_TRUE(editor_.isVisible());
    // One refused file means nothing is written: a.fits keeps its bytes even though only b.fits
    // had the bad card.
    EXPECT_EQ(test::CtiSoubor(slozka_ / "a.fits"), puvodni);

    // "No" closes without saving, and the file is still unchanged.
    PoOtevreni<Tfrm_dialog>([](Tfrm_dialog* d) { d->tl_NE->click(); });
    editor_.tl_zavrit->click();
    EXPECT_FALSE(editor_.isVisible());
    EXPECT_EQ(test::CtiSoubor(slozka_ / "a.fits"), puvodni);
}

TEST_F(Editor, UlozeniDoKopiiSPredponouAZnovunacteni)
{
    QStringList zapsane;
    // Every emission replaces the list, so `zapsane` holds the paths from the last save.
    QObject::connect(&editor_, &Tfrm_editor::zapsano, [&](const QStringList& c) { zapsane = c; });
    editor_.vlParametryEditor->model()->setData(Bunka(Radek("OBJECT"), 1), "'M 43'");
    PoOtevreni<Tfrm_nastaveni_ukladani>([this](Tfrm_nastaveni_ukladani* n) {
        // The copy settings stay disabled until the copy option is chosen.
        EXPECT_FALSE(n->GroupBox1->isEnabled());
        n->rb_VytvorKopie->setChecked(true);
        EXPECT_TRUE(n->GroupBox1->isEnabled());
        n->le_predpona->setText("k");
        // x/y does not exist yet; the save has to create it.
        n->le_adresar->setText(QString::fromStdString((slozka_ / "x" / "y").string()));
        n->tl_ulozit->click();
    });
    EXPECT_TRUE(editor_.UlozHlavicky());
    ASSERT_EQ(zapsane.size(), 1);
    // fs::equivalent compares the files themselves, so a different spelling of the same path still
    // matches.
    EXPECT_TRUE(fs::equivalent(zapsane[0].toStdString(), slozka_ / "x" / "y" / "k_a.fits"));
    // Card 5 of the copy is OBJECT, carrying the edited value.
    EXPECT_EQ(NactiHlavickuEditoru((slozka_ / "x" / "y" / "k_a.fits").string()).Radky[5].Hodnota, "'M 43'");
    EXPECT_FALSE(editor_.MaZmeny()) << "the written file was read again";

    // Once more into the same folder: the copy made before is never replaced.
    const auto kopie = test::CtiSoubor(slozka_ / "x" / "y" / "k_a.fits");
    editor_.vlParametryEditor->model()->setData(Bunka(Radek("OBJECT"), 1), "'M 44'");
    PoOtevreni<Tfrm_nastaveni_ukladani>([this](Tfrm_nastaveni_ukladani* n) {
        n->rb_VytvorKopie->setChecked(true);
        n->le_predpona->setText("k");
        n->le_adresar->setText(QString::fromStdString((slozka_ / "x" / "y").string()));
        PoOtevreni<Tfrm_dialog>([this](Tfrm_dialog* zprava) {
            EXPECT_TRUE(zprava->Label1->text().contains(QString::fromStdString(
                "a.fits: the copy's target already exists: " + (slozka_ / "x" / "y" / "k_a.fits").string())))
                << zprava->Label1->text().toStdString();
            zprava->tl_OK->click();
        });
        n->tl_ulozit->click();
    });
    EXPECT_FALSE(editor_.UlozHlavicky());
    EXPECT_EQ(test::CtiSoubor(slozka_ / "x" / "y" / "k_a.fits"), kopie);
}

} // namespace
} // namespace kveldor::ui
