// The stretch as an independent numpy implementation of the documented
// formulas computes it, on real files and on files astropy writes.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kveldor::test {
namespace {

TEST(ZobrazeniReferenceTest, LevelsAndEveryRenderedByteAgreeWithNumpy)
{
    KVELDOR_VYZADUJ_ORAKULUM(PythonMa({"numpy", "astropy"}), "numpy and astropy are needed");
    DocasnaSlozka slozka;
    std::string prikaz = Uvozovky(Python()) + " " + Uvozovky(SkriptTestu("zobrazeni_reference.py")) + " " +
                         Uvozovky(KVELDOR_CLI) + " " + Uvozovky(slozka.cesta().string());
    for (const char* soubor : {"fits/checksum.fits", "fits/fixed-1890.fits"})
        prikaz += " " + Uvozovky(SdilenaData(soubor).string());
    const VysledekProcesu vysledek = Spust(prikaz + " 2>&1");
    EXPECT_EQ(vysledek.kod, 0) << vysledek.vystup;
    EXPECT_NE(vysledek.vystup.find(", 0 mismatches"), std::string::npos) << vysledek.vystup;
}

} // namespace
} // namespace kveldor::test
