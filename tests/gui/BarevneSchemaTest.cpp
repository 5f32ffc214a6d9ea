// Colour schemes: the palettes of every kind of control under the own and
// the default scheme, windows made after a switch, the areas never
// recoloured, the level arrows, the scheme dialog and the settings keys.
#include "BarevneSchema.h"
#include "Dialog.h"
#include "Nastaveni.h"
#include "OknoBarevnaSchemata.h"
#include "Sipka.h"
#include "jazyk.h"

#include "OdpovediDialogu.h"
#include "SpusteneOkno.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <fstream>

namespace kveldor::ui {
namespace {

namespace fs = std::filesystem;

// Four custom colours in the index order given in Pripad: background, buttons, input fields, font.
// Each one is distinct, so every checked colour shows which slot it came from.
const std::array<QColor, 4> kVlastni{QColor(0x10, 0x20, 0x30), QColor(0x40, 0x50, 0x60), QColor(0x70, 0x80, 0x90),
                                      QColor(0xE0, 0xD0, 0xC0)};

// TBarevneSchema is one shared instance, so changes made in one test would otherwise carry into
// the next. SetUp saves the custom colours, starts from the default scheme and switches to
// English. TearDown restores the colours, switches back to the default scheme and returns to
// Czech.
class BarevneSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        puvodni_ = schema_.VlastniBarvy();
        schema_.PouzijVychoziSchema();
        schema_.NastavVlastniBarvy(kVlastni);
        PrepniJazyk(kAnglictina);
    }
    void TearDown() override
    {
        schema_.NastavVlastniBarvy(puvodni_);
        schema_.PouzijVychoziSchema();
        PrepniJazyk(kCestina);
    }

    // Windows take a new palette from a posted event.
    void PouzijVlastni()
    {
        schema_.PouzijVlastniSchema();
        // Without this, the palette checks that follow would still see the old colours.
        QCoreApplication::processEvents();
    }
    void PouzijVychozi()
    {
        schema_.PouzijVychoziSchema();
        QCoreApplication::processEvents();
    }

    // A reference to the shared instance, so every change affects the whole application.
    TBarevneSchema& schema_ = TBarevneSchema::Instance();
    std::array<QColor, 4> puvodni_;
};

TEST_F(BarevneSchema, KazdyDruhOvladaceVlastniAVychozi)
{
    QWidget okno;
    auto* rozlozeni = new QVBoxLayout(&okno);
    auto* tabulka = new QTableWidget(2, 2);
    auto* rozdeleni = new QSplitter;
    rozdeleni->addWidget(new QWidget);
    rozdeleni->addWidget(new QWidget);
    struct Pripad {
        QWidget* ovladac;
        QPalette::ColorRole role;
        int barva; // 0..3: background, buttons, input fields, font
    };
    // Each entry gives a control, a role and the kVlastni index expected for it under the custom
    // scheme. Controls of one class do not all use the same slot. A QComboBox button takes the
    // input-field colour 2, and a QSpinBox base takes 1 while a QDoubleSpinBox base takes 2.
    const Pripad pripady[] = {
        {&okno, QPalette::Window, 0},
        {&okno, QPalette::WindowText, 3},
        {new QPushButton("B"), QPalette::Button, 1},
        {new QPushButton("B"), QPalette::ButtonText, 3},
        {new QLineEdit("E"), QPalette::Base, 2},
        {new QLineEdit("E"), QPalette::Text, 3},
        {new QListWidget, QPalette::Base, 2},
        {new QComboBox, QPalette::Button, 2},
        {new QGroupBox("G"), QPalette::Window, 2},
        {tabulka, QPalette::Base, 2},
        {tabulka->horizontalHeader(), QPalette::Button, 1},
        {new QDoubleSpinBox, QPalette::Base, 2},
        {new QDoubleSpinBox, QPalette::Button, 0},
        {new QSpinBox, QPalette::Base, 1},
        {new QStatusBar, QPalette::Window, 1},
        {new QLabel("L"), QPalette::WindowText, 3},
        {new QCheckBox("C"), QPalette::WindowText, 3},
        {new QRadioButton("R"), QPalette::Window, 0},
        {new QScrollBar, QPalette::Button, 1},
        {rozdeleni->handle(1), QPalette::Button, 1},
    };
    // Controls without a parent are added to the layout so that okno owns them. The header and the
    // splitter handle already have parents, and okno itself is skipped.
    for (const Pripad& p : pripady)
        if (p.ovladac != &okno && !p.ovladac->parentWidget()) rozlozeni->addWidget(p.ovladac);
    rozlozeni->addWidget(tabulka);
    rozlozeni->addWidget(rozdeleni);
    okno.show();

    // The palettes before any switch, so the default scheme can be checked to restore exactly
    // these.
    std::vector<QPalette> predtim;
    for (const Pripad& p : pripady) predtim.push_back(p.ovladac->palette());

    PouzijVlastni();
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(std::string(p.ovladac->metaObject()->className()) + " role " + std::to_string(p.role));
        EXPECT_EQ(p.ovladac->palette().color(p.role), kVlastni[std::size_t(p.barva)]);
        // The Active and Inactive colours must match, so an unfocused window keeps the scheme's
        // colours.
        EXPECT_EQ(p.ovladac->palette().color(p.role), p.ovladac->palette().color(QPalette::Inactive, p.role));
    }
    // Disabled text is told apart from enabled text.
    EXPECT_NE(okno.palette().color(QPalette::Disabled, QPalette::WindowText), kVlastni[3]);
    EXPECT_NE(okno.palette().color(QPalette::Disabled, QPalette::Text), kVlastni[3]);

    PouzijVychozi();
    for (std::size_t i = 0; i < std::size(pripady); ++i) {
        const Pripad& p = pripady[i];
        SCOPED_TRACE(std::string(p.ovladac->metaObject()->className()) + " role " + std::to_string(p.role));
        // Returning to the default scheme restores each control's earlier colour for the role and
        // for disabled window text.
        EXPECT_EQ(p.ovladac->palette().color(p.role), predtim[i].color(p.role));
        EXPECT_EQ(p.ovladac->palette().color(QPalette::Disabled, QPalette::WindowText),
                  predtim[i].color(QPalette::Disabled, QPalette::WindowText));
    }
}

TEST_F(BarevneSchema, NahledBarviJakoSchema)
{
    // The colours are in the same slot order as kVlastni.
    const TBarvySchematu barvy{kVlastni[0], kVlastni[1], kVlastni[2], kVlastni[3]};
    QPushButton tlacitko;
    QLineEdit pole;
    QLabel souradnice;
    // Under this object name the label keeps its font colour, as the check below on its WindowText
    // shows.
    souradnice.setObjectName("lbl_Souradnice");
    const QColor popisek = souradnice.palette().color(QPalette::WindowText);
    // ObarviOvladac colours one control with the given colours without switching the scheme.
    TBarevneSchema::ObarviOvladac(&tlacitko, barvy);
    TBarevneSchema::ObarviOvladac(&pole, barvy);
    TBarevneSchema::ObarviOvladac(&souradnice, barvy);
    EXPECT_EQ(tlacitko.palette().color(QPalette::Button), kVlastni[1]);
    EXPECT_EQ(pole.palette().color(QPalette::Base), kVlastni[2]);
    EXPECT_EQ(souradnice.palette().color(QPalette::WindowText), popisek);
    // The application stays as it was.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), schema_.PaletaPriSpusteni().color(QPalette::Window));
}

TEST_F(BarevneSchema, OknoVytvorenePoPrepnutiHoNasleduje)
{
    PouzijVlastni();
    Tfrm_dialog zprava;
    zprava.Priprav("x", "y", TypDialogu::Varovani);
    // A dialog made after the switch has the custom colours as soon as it is prepared, with no
    // further event processing.
    EXPECT_EQ(zprava.palette().color(QPalette::Window), kVlastni[0]);
    EXPECT_EQ(zprava.tl_OK->palette().color(QPalette::Button), kVlastni[1]);
    EXPECT_EQ(zprava.Label1->palette().color(QPalette::WindowText), kVlastni[3]);
    // Menus keep the start-up colours: Default stays readable in them.
    QMenu nabidka;
    // Polishing applies the style and palette before they are read.
    nabidka.ensurePolished();
    EXPECT_EQ(nabidka.palette().color(QPalette::Window), schema_.PaletaPriSpusteni().color(QPalette::Window));
    EXPECT_EQ(nabidka.palette().color(QPalette::WindowText), schema_.PaletaPriSpusteni().color(QPalette::WindowText));
}

TEST_F(BarevneSchema, OdvozeneBarvy)
{
    // Under the default scheme, the arrow is black, the changed and deleted cells have fixed light
    // colours, and the arrow under the pointer takes the start-up Highlight.
    EXPECT_EQ(schema_.BarvaSipky(), QColor(Qt::black));
    EXPECT_EQ(schema_.BarvaZmeny(), QColor(255, 255, 200));
    EXPECT_EQ(schema_.BarvaMazani(), QColor(255, 200, 200));
    EXPECT_EQ(schema_.BarvaSipkyPodMysi(), schema_.PaletaPriSpusteni().color(QPalette::Highlight));
    PouzijVlastni();
    // Under the custom scheme, the arrow takes the font colour, and under the pointer and in the
    // editor it takes the input-field colour. The changed and deleted cells take darker fixed
    // colours.
    EXPECT_EQ(schema_.BarvaSipky(), kVlastni[3]);
    EXPECT_EQ(schema_.BarvaSipkyPodMysi(), kVlastni[2]);
    EXPECT_EQ(schema_.BarvaEditoru(), kVlastni[2]);
    EXPECT_EQ(schema_.BarvaZmeny(), QColor(90, 90, 0));
    EXPECT_EQ(schema_.BarvaMazani(), QColor(200, 0, 0));
    // The default own font (red 200, green 160) on the changed and deleted
    // cells gives less than 3:1: black or white is offered instead.
    schema_.NastavVlastniBarvy({BarvaZHodnoty(30), BarvaZHodnoty(90), BarvaZHodnoty(90), BarvaZHodnoty(41160)});
    PouzijVlastni();
    // The font colour from BarvaZHodnoty(41160), which is (200, 160, 0), falls below 3:1 against
    // the changed-cell colour. BarvaTextuNa must return a colour that reaches at least 3:1 on both
    // the changed and the deleted colour.
    EXPECT_LT(Kontrast(schema_.VlastniBarvy()[3], schema_.BarvaZmeny()), 3.0);
    EXPECT_GE(Kontrast(schema_.BarvaTextuNa(schema_.BarvaZmeny()), schema_.BarvaZmeny()), 3.0);
    EXPECT_GE(Kontrast(schema_.BarvaTextuNa(schema_.BarvaMazani()), schema_.BarvaMazani()), 3.0);
    // On black, the custom font colour itself is returned.
    EXPECT_EQ(schema_.BarvaTextuNa(QColor(Qt::black)), schema_.VlastniBarvy()[3]);
}

TEST(BarevneSchemaNastaveni, BarvyMimoRozsahDajiVychozi)
{
    test::DocasnaSlozka slozka;
    const fs::path cesta = slozka / "nastaveni.ini";
    // b2 = 16777215 is the highest value kept. b3 is one above it, and b4 is negative, so each of
    // them falls back to its own default: 90 for b3 and 41160 for b4.
    std::ofstream(cesta) << "[nastaveni]\nbarevne_schema=1\nb1=30\nb2=16777215\nb3=16777216\nb4=-2147483633\n";
    TNastaveni n = TNastaveni::Nacti(cesta, false);
    EXPECT_EQ(n.barevne_schema, 1);
    EXPECT_EQ(n.b1, 30);
    EXPECT_EQ(n.b2, 16777215);
    EXPECT_EQ(n.b3, 90);
    EXPECT_EQ(n.b4, 41160);
    // A non-numeric b1 falls back to 30 and a negative b2 falls back to 90. Keys that are not in
    // the file also take their defaults.
    std::ofstream(cesta) << "[nastaveni]\nb1=x\nb2=-1\n";
    n = TNastaveni::Nacti(cesta, false);
    EXPECT_EQ(n.b1, 30);
    EXPECT_EQ(n.b2, 90);
    // 41160 = 200 + 160 × 256: red is in the low byte and green in the next byte. The conversion
    // works in both directions.
    EXPECT_EQ(BarvaZHodnoty(41160), QColor(200, 160, 0));
    EXPECT_EQ(HodnotaBarvy(QColor(200, 160, 0)), 41160);
}

// The main window under the schemes.
class SchemaVOkne : public BarevneSchema {
protected:
    void SetUp() override
    {
        BarevneSchema::SetUp();
        // Pointing XDG_CONFIG_HOME at a temporary folder keeps the window's settings file under
        // konfigurace_/kveldor, which the save test reads.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(konfigurace_.cesta().string()));
        okno_.Otevri();
        schema_.NastavVlastniBarvy(kVlastni); // the start read the settings' colours
    }
    void TearDown() override
    {
        okno_.Zavri();
        BarevneSchema::TearDown();
    }

    // Finds a menu action of the main window by object name. The result is null if there is none.
    QAction* Polozka(const char* jmeno) const { return okno_->findChild<QAction*>(jmeno); }

    // Opens the scheme dialog from the menu and runs `akce` on it.
    void Uprav(const std::function<void(Tfrm_barevna_schemata&)>& akce)
    {
        // The handler gets any other window shown. It runs akce only on the scheme dialog and
        // reports whether it did.
        odpovedi_.jineOkno = [&](QWidget* okno) {
            auto* dialog = qobject_cast<Tfrm_barevna_schemata*>(okno);
            if (dialog) akce(*dialog);
            return dialog != nullptr;
        };
        Polozka("mi_Upravit_vlastni")->trigger();
        QCoreApplication::processEvents();
        // The handler is expected to be cleared once used, which shows that the dialog did open.
        EXPECT_TRUE(odpovedi_.jineOkno == nullptr);
    }

    test::DocasnaSlozka konfigurace_;
    test::SpusteneOkno okno_;
    test::OdpovediDialogu odpovedi_;
};

TEST_F(SchemaVOkne, VlastniSchemaObrazoveplochyASipky)
{
    const QPalette& puvodni = schema_.PaletaPriSpusteni();
    auto* box = okno_->findChild<QScrollArea*>();
    auto* histogram = okno_->findChild<QWidget*>("pnl_histogram");
    auto* ukazatel = okno_->findChild<QWidget*>("pnl_ukazatel");
    auto* sipka = okno_->findChild<TSipka*>("Arrow1");
    ASSERT_TRUE(box && histogram && ukazatel && sipka);
    // The level indicator panel is 8 pixels high.
    EXPECT_EQ(ukazatel->height(), 8);

    Polozka("mi_VlastniBarevneSchema")->trigger();
    QCoreApplication::processEvents();
    // BarevneSchema() is 1 for the custom scheme and 0 for the default.
    EXPECT_EQ(schema_.BarevneSchema(), 1);
    EXPECT_TRUE(Polozka("mi_VlastniBarevneSchema")->isChecked());
    EXPECT_EQ(okno_->palette().color(QPalette::Window), kVlastni[0]);
    EXPECT_EQ(okno_->findChild<QListWidget*>()->palette().color(QPalette::Base), kVlastni[2]);
    // The areas never recoloured, and what is inside them.
    EXPECT_EQ(box->verticalScrollBar()->palette().color(QPalette::Button), puvodni.color(QPalette::Button));
    // The view's empty area follows the custom background (black by default).
    EXPECT_EQ(box->viewport()->palette().color(QPalette::Window), kVlastni[0]);
    // Grabbing the viewport checks the colour actually painted, not only the palette.
    EXPECT_EQ(box->viewport()->grab().toImage().pixelColor(2, 2), kVlastni[0]);
    // The histogram keeps the start-up window colour, and the indicator stays black.
    EXPECT_EQ(histogram->palette().color(QPalette::Window), puvodni.color(QPalette::Window));
    EXPECT_EQ(ukazatel->palette().color(QPalette::Window), QColor(Qt::black));
    // Arrows: the font colour, the input fields' under the pointer.
    EXPECT_EQ(sipka->BarvaSipky(), kVlastni[3]);
    // A synthetic enter event puts the arrow into its pointer-over colour. The Leave event below
    // returns it to the font colour.
    QEnterEvent vstup(QPointF(5, 5), QPointF(5, 5), sipka->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(sipka, &vstup);
    EXPECT_EQ(sipka->BarvaSipky(), kVlastni[2]);
    QEvent odchod(QEvent::Leave);
    QApplication::sendEvent(sipka, &odchod);
    EXPECT_EQ(sipka->BarvaSipky(), kVlastni[3]);

    Polozka("mi_VychoziBarevneSchema")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(okno_->palette().color(QPalette::Window), puvodni.color(QPalette::Window));
    // Under the default scheme the view's empty area is black.
    EXPECT_EQ(box->viewport()->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(sipka->BarvaSipky(), QColor(Qt::black));
}

TEST_F(SchemaVOkne, DialogZrusitNicNemeniOkPrepneAUlozi)
{
    // A colour that is none of the four custom ones.
    const QColor jina(1, 2, 3);
    QColor tlacitkoOk, tlacitkoNahledu;
    Uprav([&](Tfrm_barevna_schemata& d) {
        EXPECT_EQ(d.Barvy(), kVlastni);
        // Changes the button slot in the dialog only. Button1 belongs to the preview, Button2
        // keeps the start-up look, and clicking Button3 must leave the scheme, the stored colours
        // and the window unchanged.
        d.NastavBarvu(1, jina);
        // The preview shows the new colours while the window keeps its own.
        tlacitkoNahledu = d.Button1->palette().color(QPalette::Button);
        tlacitkoOk = d.Button2->palette().color(QPalette::Button);
        d.Button3->click();
    });
    EXPECT_EQ(tlacitkoNahledu, jina);
    EXPECT_EQ(tlacitkoOk, schema_.PaletaPriSpusteni().color(QPalette::Button));
    EXPECT_EQ(schema_.VlastniBarvy(), kVlastni);
    EXPECT_EQ(schema_.BarevneSchema(), 0);
    EXPECT_EQ(okno_->palette().color(QPalette::Window), schema_.PaletaPriSpusteni().color(QPalette::Window));

    // A fresh opening starts from the scheme's colours, not from the cancelled ones.
    Uprav([&](Tfrm_barevna_schemata& d) {
        EXPECT_EQ(d.Barvy(), kVlastni);
        EXPECT_EQ(d.windowTitle(), "Edit custom scheme");
        d.NastavBarvu(1, jina);
        // Button2 stores the changed colours and switches to the custom scheme. The main window's
        // buttons take the new colour at once.
        d.Button2->click();
    });
    EXPECT_EQ(schema_.BarevneSchema(), 1);
    EXPECT_EQ(schema_.VlastniBarvy()[1], jina);
    EXPECT_EQ(okno_->findChild<QPushButton*>("tl_VlastniRazeni")->palette().color(QPalette::Button), jina);

    // Closing the window writes the settings. Each colour is stored as its HodnotaBarvy value.
    okno_.Zavri();
    const TNastaveni ulozene = TNastaveni::Nacti(konfigurace_ / "kveldor" / "nastaveni.ini", false);
    EXPECT_EQ(ulozene.barevne_schema, 1);
    EXPECT_EQ(ulozene.b2, HodnotaBarvy(jina));
    EXPECT_EQ(ulozene.b1, HodnotaBarvy(kVlastni[0]));

    // The next start applies it again.
    schema_.PouzijVychoziSchema();
    okno_.Otevri();
    QCoreApplication::processEvents();
    EXPECT_EQ(schema_.BarevneSchema(), 1);
    EXPECT_EQ(okno_->palette().color(QPalette::Button), jina);
}

TEST_F(SchemaVOkne, PopiskyVeDvouJazycich)
{
    EXPECT_EQ(Polozka("mi_Upravit_vlastni")->text(), "Edit custom scheme");
    Tfrm_barevna_schemata dialog(schema_);
    EXPECT_EQ(dialog.GroupBox1->title(), "Preview");
    EXPECT_EQ(dialog.Popisky[2]->text(), "Editable objects");
    // Switching the main window's language also relabels the separately created dialog, as the
    // Czech checks on its title and labels show.
    okno_->NastavJazyk(kCestina);
    EXPECT_EQ(okno_->findChild<QMenu*>("mi_BarevnaSchemata")->title(), QString::fromUtf8("Barevná schémata"));
    EXPECT_EQ(Polozka("mi_VychoziBarevneSchema")->text(), QString::fromUtf8("Výchozí"));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Upravit vlastní schéma"));
    EXPECT_EQ(dialog.Button3->text(), QString::fromUtf8("Zrušit"));
    EXPECT_EQ(dialog.Popisky[3]->text(), QString::fromUtf8("Písmo"));
}

} // namespace
} // namespace kveldor::ui
