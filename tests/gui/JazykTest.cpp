// The language table's shape, the message slots, the settings codes and the
// captions applied to real controls.
#include "OknoLimit.h"
#include "Popisky.h"
#include "jazyk.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kveldor::ui {
namespace {

// The fixture only restores Czech after each test, because PrepniJazyk changes process-wide state
// (IndexJazyka, Texty, the notifier) that every later test reads.
class Jazyk : public ::testing::Test {
protected:
    // Without this reset, a test that ends on English would change the starting language of
    // whichever test runs next.
    void TearDown() override { PrepniJazyk(kCestina); }
};

TEST_F(Jazyk, BothColumnsHoldEveryEntryAsValidUtf8)
{
    // Both columns must have exactly kPocetPolozek entries, each non-null and non-empty.
    for (unsigned jazyk : {kCestina, kAnglictina}) {
        for (std::size_t i = 0; i < kPocetPolozek; ++i) {
            const char* text = PolozkaTabulky(jazyk, i);
            ASSERT_NE(text, nullptr) << jazyk << "/" << i;
            EXPECT_FALSE(std::string_view(text).empty()) << jazyk << "/" << i;
            // The round trip decodes and re-encodes the bytes; invalid UTF-8 would be replaced
            // while decoding, so the re-encoded bytes would no longer equal the raw ones.
            EXPECT_EQ(QString::fromUtf8(text).toUtf8(), QByteArray(text)) << jazyk << "/" << i;
        }
        // One past the last entry, and an unknown language index such as 2, must give null rather
        // than read beyond the table.
        EXPECT_EQ(PolozkaTabulky(jazyk, kPocetPolozek), nullptr);
    }
    EXPECT_EQ(PolozkaTabulky(2, 0), nullptr);
}

TEST_F(Jazyk, EntriesOthersRelyOn)
{
    struct Pripad {
        std::size_t polozka;
        const char* cesky;
        const char* anglicky;
    };
    // These entries are pinned by exact text. Entry 116 keeps its %s placeholder, and entry 151's
    // English ends in a space that the Czech lacks, which is why the bulk-move report reads
    // "Median value for  R" with two spaces.
    const Pripad pripady[] = {
        {0, "Kveldor", "Kveldor"},
        {1, "Soubor je poškozený nebo má nepodporovaný formát!", "File is corrupted or has an unsupported format!"},
        {48, "Soubor se nepodařilo přesunout!", "Failed to move file!"},
        {49, "Varování", "Caution"},
        {76, "Chyba", "Error"},
        {107, "Zavřít", "Close"},
        {116, "Nelze vytvořit cílový adresář:\n\"%s\"", "Cannot create destination folder:\n\"%s\""},
        {122, "Otoč o 180°", "Rotate 180°"},
        {151, "Hodnota mediánu", "Median value for "},
        {152, "Přesunuto", "Moved"},
    };
    for (const Pripad& p : pripady) {
        EXPECT_STREQ(PolozkaTabulky(kCestina, p.polozka), p.cesky) << p.polozka;
        EXPECT_STREQ(PolozkaTabulky(kAnglictina, p.polozka), p.anglicky) << p.polozka;
    }
}

// The core reports load failures in its own words; they must be the table's.
TEST_F(Jazyk, CoreStatusMessagesMatchTheTable)
{
    // Each pair is a core status code and the table entry that must carry the same words; the core
    // gets its language through JazykJadra.
    const std::pair<std::uint8_t, std::size_t> stavy[] = {{kPoskozeny, 1}, {kChybiLibRaw, 2}, {kNeexistuje, 5}, {kRozsirenaData, 6}};
    for (unsigned jazyk : {kCestina, kAnglictina})
        for (auto [stav, polozka] : stavy)
            EXPECT_EQ(ZpravaStavu(stav, JazykJadra(jazyk)), PolozkaTabulky(jazyk, polozka)) << int(stav);
}

TEST_F(Jazyk, SwitchFillsEverySlotFromItsEntryAndNotifiesOnce)
{
    // The spy counts emissions of zmenen on the shared notifier, so a switch that notified per
    // slot or not at all would fail.
    QSignalSpy zmeny(&OznameniJazyka(), &TOznameniJazyka::zmenen);
    PrepniJazyk(kAnglictina);
    EXPECT_EQ(zmeny.count(), 1);
    EXPECT_EQ(IndexJazyka, kAnglictina);
    // Slot i is filled from entry polozkySlotu[i]. For example, slot 16 takes entry 48 ("Failed to
    // move file!"), slot 26 takes entry 80 and slot 34 takes entry 151.
    const std::array<std::size_t, kPocetSlotu> polozkySlotu = {0,  8,  1,  3,  4,  2,  5,  6,  46, 47,  33,  34,
                                                               35, 45, 44, 7,  48, 49, 50, 51, 21, 58,  76,  77,
                                                               78, 79, 80, 93, 94, 96, 97, 95, 137, 136, 151, 152};
    for (std::size_t slot = 0; slot < kPocetSlotu; ++slot)
        EXPECT_EQ(Texty[slot], QString::fromUtf8(PolozkaTabulky(kAnglictina, polozkySlotu[slot]))) << slot;
    EXPECT_EQ(Texty[1], "Smooth interpolation: ");
    EXPECT_EQ(Texty[16], "Failed to move file!");
    EXPECT_EQ(Texty[17], "Caution");
    EXPECT_EQ(Texty[26], "Number of files");
    EXPECT_EQ(Texty[34], "Median value for ");

    // Switching back refills the same slots. Text takes a table entry number, not a slot: Text(9)
    // is entry 9, the entry the button caption uses below.
    PrepniJazyk(kCestina);
    EXPECT_EQ(Texty[17], "Varování");
    EXPECT_EQ(Texty[35], "Přesunuto");
    EXPECT_EQ(Text(9), "Otevřít adresář");
}

TEST_F(Jazyk, SettingsCodes)
{
    EXPECT_EQ(JazykZKodu("CZE"), kCestina);
    // Only the exact upper-case "CZE" selects Czech. Lower case, a trailing space, an empty code
    // or any other code all fall back to English.
    for (const char* jiny : {"ENG", "cze", "CZE ", "", "DEU"}) EXPECT_EQ(JazykZKodu(jiny), kAnglictina) << jiny;
    EXPECT_STREQ(KodJazyka(kCestina), "CZE");
    EXPECT_STREQ(KodJazyka(kAnglictina), "ENG");
    // An index outside the known languages is saved as "ENG".
    EXPECT_STREQ(KodJazyka(7), "ENG");
    EXPECT_EQ(JazykJadra(kCestina), kveldor::Jazyk::Cestina);
    EXPECT_EQ(JazykJadra(kAnglictina), kveldor::Jazyk::Anglictina);
}

TEST_F(Jazyk, CaptionsReachEachKindOfControl)
{
    PrepniJazyk(kAnglictina);
    QDialog okno;
    auto* tlacitko = new QPushButton(&okno);
    auto* popisek = new QLabel(&okno);
    auto* skupina = new QGroupBox(&okno);
    auto* nabidka = new QMenu(&okno);
    auto* akce = nabidka->addAction(QString());
    // Each record names a control, an entry and an optional suffix. A true flag sends the entry to
    // the tooltip instead of the caption, so the same button gets entry 9 as its text and entry
    // 139 as its tooltip. The null control must be passed over without failing.
    PouzijPopisky({{&okno, 43}, {tlacitko, 9}, {popisek, 43, ":"}, {skupina, 112}, {nabidka, 27}, {akce, 26},
                   {tlacitko, 139, "", true}, {nullptr, 1}});
    EXPECT_EQ(okno.windowTitle(), "Histogram limit");
    EXPECT_EQ(tlacitko->text(), "Open folder");
    EXPECT_EQ(tlacitko->toolTip(), "Reload folder (F5)");
    EXPECT_EQ(popisek->text(), "Histogram limit:");
    EXPECT_EQ(skupina->title(), "Settings");
    EXPECT_EQ(nabidka->title(), "Step size");
    EXPECT_EQ(akce->text(), "Set limit");
}

TEST_F(Jazyk, OpenWindowsFollowASwitch)
{
    PrepniJazyk(kCestina);
    // The window is built while Czech is active. The later switch must re-caption it in place,
    // without constructing it again.
    Tfrm_limit limit;
    EXPECT_EQ(limit.windowTitle(), "Limit histogramu");
    EXPECT_EQ(limit.Label1->text(), "Limit histogramu:");
    PrepniJazyk(kAnglictina);
    EXPECT_EQ(limit.windowTitle(), "Histogram limit");
    EXPECT_EQ(limit.Label1->text(), "Histogram limit:");
}

// The English column speaks English: no entry carries a letter of Czech's
// own (the error heading composed around LibRaw's text is one of them).
TEST_F(Jazyk, AnglickySloupecBezCeskychPismen)
{
    // The class holds the letters with diacritics that Czech has and English lacks, in both cases.
    const QRegularExpression cesky(QStringLiteral("[ěščřžýáíéúůťďňĚŠČŘŽÝÁÍÉÚŮŤĎŇ]"));
    for (std::size_t i = 0; i < kPocetPolozek; ++i)
        EXPECT_FALSE(QString::fromUtf8(PolozkaTabulky(kAnglictina, i)).contains(cesky))
            << i << ": " << PolozkaTabulky(kAnglictina, i);
    EXPECT_STREQ(PolozkaTabulky(kCestina, 153), "Nastala chyba: ");
    EXPECT_STREQ(PolozkaTabulky(kAnglictina, 153), "An error occurred: ");
}

} // namespace
} // namespace kveldor::ui
