#include "TestSupport.h"
#include "formats/pripony.h"

#include <gtest/gtest.h>

namespace kveldor {
namespace {

struct PripadDruhu {
    const char* jmeno;
    bool fits, raw, ser;
};

class DruhSouboru : public ::testing::TestWithParam<PripadDruhu> {};

TEST_P(DruhSouboru, PodlePriponyPoVelkychPismenech)
{
    const PripadDruhu& p = GetParam();
    EXPECT_EQ(JeFits(p.jmeno), p.fits) << p.jmeno;
    EXPECT_EQ(JeRaw(p.jmeno), p.raw) << p.jmeno;
    EXPECT_EQ(JeSer(p.jmeno), p.ser) << p.jmeno;
    EXPECT_EQ(JePodporovany(p.jmeno), p.fits || p.raw || p.ser) << p.jmeno;
}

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
                                           PripadDruhu{"obraz.jpg", false, false, false}),
                         [](const auto& info) { return test::NazevPripadu(info.param.jmeno); });

TEST(Pripony, TabulkaMaSpravnyPocetARozdeleni)
{
    ASSERT_EQ(Pripony.size(), 43u);
    EXPECT_EQ(Pripony[0], "FIT");
    EXPECT_EQ(Pripony[3], "3FR");
    EXPECT_EQ(Pripony[41], "X3F");
    EXPECT_EQ(Pripony[42], "SER");
}

TEST(Pripony, FiltrOtevreniMaCtyriSkupiny)
{
    const std::string filtr = FiltrOtevreni(Jazyk::Cestina);
    std::vector<std::string> casti;
    std::size_t od = 0;
    for (std::size_t kde; (kde = filtr.find('|', od)) != std::string::npos; od = kde + 1)
        casti.push_back(filtr.substr(od, kde - od));
    casti.push_back(filtr.substr(od));
    ASSERT_EQ(casti.size(), 8u);
    EXPECT_EQ(casti[0], "FITS");
    EXPECT_EQ(casti[1], "*.FIT;*.FITS;*.FTS;*.FITS.GZ;*.FIT.GZ;*.FTS.GZ;*.FZ");
    EXPECT_EQ(casti[2], "RAW");
    EXPECT_EQ(std::count(casti[3].begin(), casti[3].end(), ';'), 38);
    EXPECT_EQ(casti[3].substr(0, 14), "*.3FR;*.ARI;*.");
    EXPECT_EQ(casti[4], "SER");
    EXPECT_EQ(casti[5], "*.SER");
    EXPECT_EQ(casti[6], "Podporované");
    EXPECT_EQ(std::count(casti[7].begin(), casti[7].end(), ';'), 46);
    EXPECT_EQ(casti[7].substr(0, 6), "*.FIT;");
    EXPECT_EQ(casti[7].substr(casti[7].size() - 6), ";*.SER");
    // Only the group of every supported name speaks the interface's language.
    EXPECT_EQ(FiltrOtevreni(Jazyk::Anglictina), filtr.substr(0, filtr.rfind("|Podporované|")) + "|Supported|" + casti[7]);
}

} // namespace
} // namespace kveldor
