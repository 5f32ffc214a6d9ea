/*
 * Checks how file kinds are recognised from the last extension, in any letter case, including FITS
 * compressed as .gz or .fz. It also checks the layout of the Pripony extension table and the
 * open-dialog filter built from it. The filter is split on '|' into label and pattern pairs, and
 * its counts are tied to the table: 3 FITS, 39 raw, 1 SER and 5 other entries make the 48.
 */
#include "TestSupport.h"
#include "formats/pripony.h"

#include <gtest/gtest.h>

namespace kveldor {
namespace {

// Each flag says whether the name must be recognised as that kind. The last three default to
// false, so most rows give only the first three.
struct PripadDruhu {
    const char* jmeno;
    bool fits, raw, ser;
    bool xisf = false, tiff = false, png = false;
};

class DruhSouboru : public ::testing::TestWithParam<PripadDruhu> {};

TEST_P(DruhSouboru, PodlePriponyPoVelkychPismenech)
{
    const PripadDruhu& p = GetParam();
    EXPECT_EQ(JeFits(p.jmeno), p.fits) << p.jmeno;
    EXPECT_EQ(JeRaw(p.jmeno), p.raw) << p.jmeno;
    EXPECT_EQ(JeSer(p.jmeno), p.ser) << p.jmeno;
    EXPECT_EQ(JeXisf(p.jmeno), p.xisf) << p.jmeno;
    EXPECT_EQ(JeTiff(p.jmeno), p.tiff) << p.jmeno;
    EXPECT_EQ(JePng(p.jmeno), p.png) << p.jmeno;
    // A name counts as supported exactly when it is recognised as at least one kind.
    EXPECT_EQ(JePodporovany(p.jmeno), p.fits || p.raw || p.ser || p.xisf || p.tiff || p.png) << p.jmeno;
}

// The rows show that a name with nothing before ".fits.gz" is not FITS, and that ".tar.gz" alone
// is not FITS. A ".fit" in a folder name does not count, an empty extension matches nothing, and
// in "m42.fits.png" only the last extension decides.
INSTANTIATE_TEST_SUITE_P(Tabulka, DruhSouboru,
                         ::testing::Values(PripadDruhu{"m31.fits", true, false, false},
                                           PripadDruhu{"M31.FIT", true, false, false},
                                           PripadDruhu{"m31.Fts", true, false, false},
                                           PripadDruhu{"m31.fits.gz", true, false, false},
                                           PripadDruhu{"M31.FIT.GZ", true, false, false},
                                           PripadDruhu{"m31.fts.gz", true, false, false},
                                           PripadDruhu{"m31.fits.fz", true, false, false},
                                           PripadDruhu{"archiv.tar.gz", false, false, false},
                                           PripadDruhu{".fits.gz", false, false, false},
                                           PripadDruhu{"img.raw", false, true, false},
                                           PripadDruhu{"IMG.RWL", false, true, false},
                                           PripadDruhu{"a.3fr", false, true, false},
                                           PripadDruhu{"a.x3f", false, true, false},
                                           PripadDruhu{"jupiter.ser", false, false, true},
                                           PripadDruhu{"bezpripony", false, false, false},
                                           PripadDruhu{"konci.", false, false, false},
                                           PripadDruhu{"slozka.fit/soubor", false, false, false},
                                           PripadDruhu{"obraz.jpg", false, false, false},
                                           PripadDruhu{"m42.xisf", false, false, false, true},
                                           PripadDruhu{"M42.XISH", false, false, false, true},
                                           PripadDruhu{"stack.tif", false, false, false, false, true},
                                           PripadDruhu{"stack.TIFF", false, false, false, false, true},
                                           PripadDruhu{"export.png", false, false, false, false, false, true},
                                           PripadDruhu{"m42.fits.png", false, false, false, false, false, true}),
                         [](const auto& info) { return test::NazevPripadu(info.param.jmeno); });

TEST(Pripony, TabulkaMaSpravnyPocetARozdeleni)
{
    // Indexes 3..41 are the 39 raw extensions, 42 is SER, and the named constants mark where XISF,
    // TIFF and PNG begin.
    ASSERT_EQ(Pripony.size(), 48u);
    EXPECT_EQ(Pripony[0], "FIT");
    EXPECT_EQ(Pripony[3], "3FR");
    EXPECT_EQ(Pripony[41], "X3F");
    EXPECT_EQ(Pripony[42], "SER");
    EXPECT_EQ(Pripony[kPrvniXisf], "XISF");
    EXPECT_EQ(Pripony[kPrvniTiff], "TIF");
    EXPECT_EQ(Pripony[kIndexPng], "PNG");
}

TEST(Pripony, FiltrOtevreniMaPetSkupin)
{
    // The filter alternates a label and its patterns, separated by '|', so five groups split into
    // ten parts.
    const std::string filtr = FiltrOtevreni(Jazyk::Cestina);
    std::vector<std::string> casti;
    std::size_t od = 0;
    // Each step takes the text up to the next '|'. The part after the last '|' is added after the
    // loop.
    for (std::size_t kde; (kde = filtr.find('|', od)) != std::string::npos; od = kde + 1)
        casti.push_back(filtr.substr(od, kde - od));
    casti.push_back(filtr.substr(od));
    ASSERT_EQ(casti.size(), 10u);
    EXPECT_EQ(casti[0], "FITS");
    EXPECT_EQ(casti[1], "*.FIT;*.FITS;*.FTS;*.FITS.GZ;*.FIT.GZ;*.FTS.GZ;*.FZ");
    EXPECT_EQ(casti[2], "RAW");
    // 38 semicolons mean 39 raw patterns, one for each raw entry of the table.
    EXPECT_EQ(std::count(casti[3].begin(), casti[3].end(), ';'), 38);
    EXPECT_EQ(casti[3].substr(0, 14), "*.3FR;*.ARI;*.");
    EXPECT_EQ(casti[4], "SER");
    EXPECT_EQ(casti[5], "*.SER");
    EXPECT_EQ(casti[6], "XISF, TIFF, PNG");
    EXPECT_EQ(casti[7], "*.XISF;*.XISH;*.TIF;*.TIFF;*.PNG");
    // The group index counts from 1, so 2 × k − 2 is the place of its label. Here that is part 8,
    // the label of the fifth group.
    EXPECT_EQ(casti[2 * kIndexFiltruOtevreni - 2], "Podporované");
    // 51 semicolons mean 52 patterns: 7 FITS, 39 raw, 1 SER and 5 XISF, TIFF and PNG.
    EXPECT_EQ(std::count(casti[9].begin(), casti[9].end(), ';'), 51);
    EXPECT_EQ(casti[9].substr(0, 6), "*.FIT;");
    EXPECT_EQ(casti[9].substr(casti[9].size() - 6), ";*.PNG");
    // Only the group of every supported name speaks the interface's language.
    EXPECT_EQ(FiltrOtevreni(Jazyk::Anglictina), filtr.substr(0, filtr.rfind("|Podporované|")) + "|Supported|" + casti[9]);
}

} // namespace
} // namespace kveldor
