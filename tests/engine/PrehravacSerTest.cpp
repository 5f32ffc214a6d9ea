// The SER frame player: frames that hold their own number come out as that
// frame, plain, through a colour-filter pattern and in the orientation the
// user gave the first frame; the buffers stay put from frame to frame.
#include "TestovaciVlakna.h"

#include "../formats/SerFixture.h"
#include "TestSupport.h"

#include "engine/Histogram.h"
#include "engine/MaskaFiltru.h"
#include "engine/PrehravacSer.h"
#include "engine/Rotace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kveldor {
namespace {

namespace fs = std::filesystem;

class PrehravacSerTest : public test::SPracovnimiVlakny {};

// The player and the reference path in Ocekavany both take their worker pool from here, so their
// results are computed with the same workers.
TVlaknaPrepoctu& Pool() { return test::TestovaciVlakna().VlaknaPrepoctu; }

// 7 × 9 pixels: the three workers get bands of 2, 2 and 5 rows, and a turn
// changes the shape. Sample j of frame k is 64 k + j (8-bit), or that value
// in the high byte with j in the low byte (16-bit).
constexpr std::int32_t kSirka = 7, kVyska = 9, kSnimku = 3;

// Worked values: with k = 2 and j = 5 at 8 bits the sample is 133. With k = 2 and j = 70 at 16
// bits it is (128 + 6) << 8 | 70 = 34374. The j % 64 term keeps the 8-bit value at 191 or below
// for k ≤ 2, so the frame number can still be read back as value / 64.
std::uint32_t Vzorek(int k, std::size_t j, bool sestnact)
{
    const auto hodnota = std::uint32_t(64 * k + j % 64);
    return sestnact ? (hodnota << 8) | std::uint32_t(j & 0xFF) : hodnota;
}

// Writes kSnimku frames of Vzorek samples into an SER fixture inside the given folder and returns
// that file's path. The caller opens the file with TSERsoubor::Otevri.
fs::path ZapisVideo(const test::DocasnaSlozka& slozka, std::int32_t colorId, std::int32_t hloubka)
{
    test::SerFixture f;
    f.colorId = colorId;
    f.hloubka = hloubka;
    f.sirka = kSirka;
    f.vyska = kVyska;
    f.snimku = kSnimku;
    // Any depth above 8 is stored in two bytes, so the 12-bit case further down is written exactly
    // as the 16-bit one is.
    const bool sestnact = hloubka > 8;
    // colorId 100 stores three samples per pixel, so one frame holds 7 × 9 × 3 = 189 samples;
    // every other colorId here holds 63.
    const std::size_t vzorku = std::size_t(kSirka) * kVyska * (colorId == 100 ? 3 : 1);
    for (int k = 0; k < kSnimku; ++k)
        for (std::size_t j = 0; j < vzorku; ++j) {
            const std::uint32_t v = Vzorek(k, j, sestnact);
            // The low byte is pushed before the high byte, so 34374 is written as 70 and then 134.
            f.data.push_back(std::uint8_t(v));
            if (sestnact) f.data.push_back(std::uint8_t(v >> 8));
        }
    const fs::path cesta = slozka / "video.ser";
    test::ZapisSoubor(cesta, f.Bajty());
    return cesta;
}

// One window step: an angle of -90, 90 or 180 with kBezZrcadleni, or angle 0 with a mirror kind.
struct Krok {
    std::int16_t uhel;
    std::uint8_t zrcadleni;
};

// The window's own way to turn the shown frame.
void Proved(TStavSnimku& s, const Krok& k)
{
    // The mirror is checked first, so a mirrored step ignores its angle. 180 goes to
    // RotujObraz180, and any other angle picks direction 0 when negative and 1 otherwise.
    if (k.zrcadleni == kZrcadleniHorizontalni) PrevratHorizontalne(s, Pool());
    else if (k.zrcadleni == kZrcadleniVertikalni) PrevratVertikalne(s, Pool());
    else if (k.uhel == 180) RotujObraz180(s, Pool());
    else RotujObraz(s, k.uhel < 0 ? 0 : 1, Pool());
}

// Everything the test compares for one shown frame: output pixels, input histogram, output
// histogram groups, and the frame size after any turn.
struct Vysledek {
    std::vector<std::uint32_t> pixely;
    THistogram histogram;
    TSkupinyHistogramu vystup;
    std::uint32_t sirka = 0, vyska = 0;
};

Vysledek Zachyt(const TStavSnimku& s, const THistogramSnimku& h, const TZobrazeni& z)
{
    // Copies Sirka × Vyska pixels from row 0 onward, reading the rows as one block. Because it is
    // a copy, showing a later frame cannot change a result already taken.
    const TBitmapa& b = z.VystupniBitmapa;
    return {{b.Radek(0), b.Radek(0) + std::size_t(b.Sirka) * b.Vyska}, h.Histogram, z.HistogramVystupu,
            s.SirkaSnimku, s.VyskaSnimku};
}

// Frame k loaded afresh, turned by the window's operations and mapped: what
// the player must show.
Vysledek Ocekavany(TSERsoubor& video, int k, const std::vector<Krok>& kroky, const TNastaveniZobrazeni& n)
{
    // Uses a new state, histogram and display on every call, so nothing from an earlier frame or
    // from the player can leak into the expected result.
    TStavSnimku s;
    s.SurovaData.Reserve(std::size_t(video.VelikostSnimku));
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // returns a value; a failed read is still reported.
    EXPECT_TRUE(video.CtiSnimek(std::uint64_t(k), s.SurovaData.data()));
    s.SirkaSnimku = video.Sirka;
    s.VyskaSnimku = video.Vyska;
    s.TypDatSnimku = video.TypDat;
    s.TridaDat = TridaDatKodu(video.TypDat);
    s.PocetPrvku = std::uint64_t(video.PixeluNaSnimek);
    s.DruhSouboru = kDruhSer;
    // The steps are applied in the order the user gave them, because turns and mirrors do not
    // commute.
    for (const Krok& krok : kroky) Proved(s, krok);
    THistogramSnimku h;
    TZobrazeni z;
    PrekresliObraz(Pool(), s, n, h, z, nullptr);
    return Zachyt(s, h, z);
}

TEST_F(PrehravacSerTest, AfterFrameKTheBitmapAndHistogramAreFrameKs)
{
    struct Pripad {
        const char* popis;
        std::int32_t colorId, hloubka;
        std::int32_t maska;
        std::vector<Krok> kroky;
    };
    const Krok vlevo{-90, kBezZrcadleni}, zrcadlo{0, kZrcadleniHorizontalni};
    // The cases cover mono, RGB (colorId 100) and RGGB (colorId 8). The last case stores 12-bit
    // samples in two bytes and combines a turn with a mirror.
    const std::vector<Pripad> pripady{
        {"8-bit mono, plain", 0, 8, kMaskaZadna, {}},
        {"16-bit RGB, plain", 100, 16, kMaskaZadna, {}},
        {"8-bit RGGB", 8, 8, kRggb, {}},
        {"16-bit mono, turned left", 0, 16, kMaskaZadna, {vlevo}},
        {"8-bit mono, mirrored", 0, 8, kMaskaZadna, {zrcadlo}},
        {"16-bit RGGB, turned left then mirrored", 8, 12, kRggb, {vlevo, zrcadlo}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        const test::DocasnaSlozka slozka;
        TSERsoubor video;
        // Otevri returns the frame count, which must be kSnimku (3) before any frame is read.
        ASSERT_EQ(video.Otevri(ZapisVideo(slozka, p.colorId, p.hloubka).string()), kSnimku);

        // The first frame as the viewer loads and turns it.
        TStavSnimku snimek = [&] {
            TStavSnimku s;
            s.SurovaData.Reserve(std::size_t(video.VelikostSnimku));
            video.CtiSnimek(0, s.SurovaData.data());
            s.SirkaSnimku = video.Sirka;
            s.VyskaSnimku = video.Vyska;
            s.TypDatSnimku = video.TypDat;
            s.PocetPrvku = std::uint64_t(video.PixeluNaSnimek);
            s.DruhSouboru = kDruhSer;
            return s;
        }();
        TPrehravacSer prehravac(Pool());
        // Zacni must come before ZobrazSnimek; the last test shows the player refuses frames until
        // it has been called.
        prehravac.Zacni(video);
        TNastaveniZobrazeni n;
        // Sets the upper level to the full storage range, 65535 for the 12- and 16-bit cases and
        // 255 otherwise.
        n.HorniMez = p.hloubka > 8 ? 65535 : 255;
        n.TypMasky = p.maska;
        TOrientace orientace;
        for (const Krok& k : p.kroky) {
            Proved(snimek, k);
            prehravac.Otoc(k.uhel, k.zrcadleni);
            // Folds each step into one orientation, which is then copied into the settings so the
            // player and the reference path map with the same n.
            AktualizujOrientaci(orientace, k.uhel, k.zrcadleni);
        }
        n.UhelOtoceni = orientace.UhelOtoceni;
        n.PrevracenoHorizontalne = orientace.PrevracenoHorizontalne;
        n.PrevracenoVertikalne = orientace.PrevracenoVertikalne;

        THistogramSnimku histogram;
        histogram.VzorkySpocitany = true; // counts of frame 1 that must not stand
        TZobrazeni zobrazeni;
        // Shows frame 2 and then frame 1, so each call replaces a frame whose samples and counts
        // differ from the new one.
        for (int k : {2, 1}) {
            // Set before every call so the EXPECT_FALSE below proves that ZobrazSnimek clears the
            // flag itself.
            snimek.HistogramZjisten = true;
            ASSERT_TRUE(prehravac.ZobrazSnimek(std::uint64_t(k), snimek, n, histogram, zobrazeni, nullptr));
            // AktualniSnimek counts from one: showing index 2 must report 3.
            EXPECT_EQ(snimek.AktualniSnimek, k + 1);
            EXPECT_FALSE(snimek.HistogramZjisten);
            const Vysledek dostal = Zachyt(snimek, histogram, zobrazeni);
            const Vysledek chce = Ocekavany(video, k, p.kroky, n);
            EXPECT_EQ(dostal.sirka, chce.sirka);
            EXPECT_EQ(dostal.vyska, chce.vyska);
            EXPECT_EQ(dostal.pixely, chce.pixely) << "frame " << k;
            EXPECT_EQ(dostal.histogram.Kanal, chce.histogram.Kanal) << "frame " << k;
            EXPECT_EQ(dostal.vystup.Skupina, chce.vystup.Skupina) << "frame " << k;
        }
    }
}

TEST_F(PrehravacSerTest, FramesHoldTheirOwnNumbersPlainTurnedAndMirrored)
{
    // Independent of the reference path: the samples themselves and their
    // counts, 8-bit mono.
    const test::DocasnaSlozka slozka;
    TSERsoubor video;
    ASSERT_EQ(video.Otevri(ZapisVideo(slozka, 0, 8).string()), kSnimku);
    struct Pripad {
        std::vector<Krok> kroky;
        std::uint32_t sirka;
        std::vector<std::size_t> prvniRadek; // stored pixel index of the first row's pixels
    };
    // After a left turn the 7 × 9 frame is 9 wide and its first row runs down the old right
    // column: 6, 13, … 62. After a right turn it runs up the old left column from 56. A mirror
    // reverses the row.
    const std::vector<Pripad> pripady{
        {{}, 7, {0, 1, 2, 3, 4, 5, 6}},
        {{{-90, kBezZrcadleni}}, 9, {6, 13, 20, 27, 34, 41, 48, 55, 62}},
        {{{0, kZrcadleniHorizontalni}}, 7, {6, 5, 4, 3, 2, 1, 0}},
        {{{90, kBezZrcadleni}}, 9, {56, 49, 42, 35, 28, 21, 14, 7, 0}},
    };
    for (const Pripad& p : pripady) {
        TPrehravacSer prehravac(Pool());
        prehravac.Zacni(video);
        for (const Krok& k : p.kroky) prehravac.Otoc(k.uhel, k.zrcadleni);
        TStavSnimku snimek;
        THistogramSnimku histogram;
        TZobrazeni zobrazeni;
        TNastaveniZobrazeni n;
        n.HorniMez = 255;
        ASSERT_TRUE(prehravac.ZobrazSnimek(2, snimek, n, histogram, zobrazeni, nullptr));
        ASSERT_EQ(zobrazeni.VystupniBitmapa.Sirka, p.sirka);
        ASSERT_EQ(snimek.SirkaSnimku, p.sirka);
        // The samples are 8-bit, so the stored byte at x must equal Vzorek of frame 2 at the
        // stored index expected for that spot.
        for (std::size_t x = 0; x < p.prvniRadek.size(); ++x)
            EXPECT_EQ(snimek.SurovaData.data()[x], Vzorek(2, p.prvniRadek[x], false)) << x;
        // The 63 samples of frame 2 are 128 to 190, all distinct, so each bin holds exactly 1.
        // Bins are indexed by value << 8, so sample 128 lands in bin 32768.
        for (std::size_t j = 0; j < std::size_t(kSirka) * kVyska; ++j)
            EXPECT_EQ(histogram.Histogram.Kanal[0][Vzorek(2, j, false) << 8], 1u) << j;
    }
}

TEST_F(PrehravacSerTest, BuffersStayPutOverAHundredFrames)
{
    const test::DocasnaSlozka slozka;
    test::SerFixture f;
    f.sirka = 64;
    f.vyska = 48;
    f.hloubka = 16;
    f.snimku = 100;
    f.data.resize(std::size_t(64) * 48 * 2 * 100);
    // Byte i belongs to frame i / (64 × 48 × 2), so every byte of frame k equals k and each 16-bit
    // sample is k × 257. For frame 1 that is 257.
    for (std::size_t i = 0; i < f.data.size(); ++i) f.data[i] = std::uint8_t(i / (64 * 48 * 2));
    test::ZapisSoubor(slozka / "v.ser", f.Bajty());
    TSERsoubor video;
    ASSERT_EQ(video.Otevri((slozka / "v.ser").string()), 100);
    // Runs once plain and once after a quarter turn, because a turn changes the shape from 64 × 48
    // to 48 × 64.
    for (bool otocit : {false, true}) {
        TPrehravacSer prehravac(Pool());
        prehravac.Zacni(video);
        if (otocit) prehravac.Otoc(90, kBezZrcadleni);
        TStavSnimku snimek;
        THistogramSnimku histogram;
        TZobrazeni zobrazeni;
        TNastaveniZobrazeni n;
        n.HorniMez = 65535;
        // Frame 0 is shown first so the buffers exist. Their addresses, captured next, must then
        // hold for frames 1 to 99.
        ASSERT_TRUE(prehravac.ZobrazSnimek(0, snimek, n, histogram, zobrazeni, nullptr));
        const std::uint8_t* vzorky = snimek.SurovaData.data();
        const std::uint8_t* pixely = zobrazeni.VystupniBitmapa.Pixely.data();
        for (std::uint64_t k = 1; k < 100; ++k) {
            ASSERT_TRUE(prehravac.ZobrazSnimek(k, snimek, n, histogram, zobrazeni, nullptr));
            ASSERT_EQ(snimek.SurovaData.data(), vzorky) << k;
            ASSERT_EQ(zobrazeni.VystupniBitmapa.Pixely.data(), pixely) << k;
            // Every sample of frame k holds k in both bytes.
            ASSERT_EQ(histogram.Histogram.Kanal[0][k * 257], 64u * 48) << k;
        }
    }
}

TEST_F(PrehravacSerTest, NoFrameBeyondTheLastNorWithoutAFile)
{
    const test::DocasnaSlozka slozka;
    TSERsoubor video;
    ASSERT_EQ(video.Otevri(ZapisVideo(slozka, 0, 8).string()), kSnimku);
    TPrehravacSer prehravac(Pool());
    TStavSnimku snimek;
    THistogramSnimku histogram;
    TZobrazeni zobrazeni;
    TNastaveniZobrazeni n;
    EXPECT_FALSE(prehravac.ZobrazSnimek(0, snimek, n, histogram, zobrazeni, nullptr)); // not started
    prehravac.Zacni(video);
    // Showing index 1 leaves AktualniSnimek at 2; the failed call below must leave both that
    // number and the samples as they are.
    ASSERT_TRUE(prehravac.ZobrazSnimek(1, snimek, n, histogram, zobrazeni, nullptr));
    const std::vector<std::uint8_t> pred(snimek.SurovaData.data(), snimek.SurovaData.data() + kSirka * kVyska);
    // With three frames, index kSnimku is one past the last.
    EXPECT_FALSE(prehravac.ZobrazSnimek(kSnimku, snimek, n, histogram, zobrazeni, nullptr));
    EXPECT_EQ(snimek.AktualniSnimek, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(snimek.SurovaData.data(), snimek.SurovaData.data() + kSirka * kVyska), pred);
    // Once the file is closed the player must refuse frames even though it was started.
    video.Zavri();
    EXPECT_FALSE(prehravac.ZobrazSnimek(0, snimek, n, histogram, zobrazeni, nullptr));
    // After Ukonci the player must also refuse frames.
    prehravac.Ukonci();
    EXPECT_FALSE(prehravac.ZobrazSnimek(0, snimek, n, histogram, zobrazeni, nullptr));
}

} // namespace
} // namespace kveldor
