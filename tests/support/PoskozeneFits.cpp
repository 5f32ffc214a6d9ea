/*
 * Builds the shared table of damaged FITS files from FitsFixture, each case paired with the status
 * the reader must end in. Every case expects kPoskozeny except the NaN-filled one, which must
 * load.
 */
#include "PoskozeneFits.h"

#include "TestSupport.h"

#include "formats/definice.h"

#include <string>

namespace kveldor::test {

namespace {

// Drops the last odebrat bytes; odebrat must not exceed the size.
std::vector<std::uint8_t> Zkraceny(std::vector<std::uint8_t> bajty, std::size_t odebrat)
{
    bajty.resize(bajty.size() - odebrat);
    return bajty;
}

} // namespace

std::vector<PripadPoskozeni> PoskozeneFits()
{
    // 100 x 100 samples of 2 bytes fill exactly 20000 bytes.
    auto obraz16 = FitsFixture::Obraz(16, 100, 100).Data(std::vector<std::uint8_t>(20000, 1));
    FitsFixture dlouhaHlavicka = FitsFixture::Obraz(8, 2, 2).Data({1, 2, 3, 4});
    // 40 HISTORY cards exceed the 36 cards of one 2880-byte block, so the header needs two blocks;
    // keeping 4000 bytes ends the file inside the second one.
    for (int i = 0; i < 40; ++i) dlouhaHlavicka.Karta("HISTORY", std::to_string(i));
    std::vector<std::uint8_t> nanData(4 * 64 * 64);
    // Sets the first two bytes of each big-endian float, so that every value is a NaN.
    for (std::size_t i = 0; i < nanData.size(); i += 4) nanData[i] = 0x7f, nanData[i + 1] = 0xc0;
    const std::string text = "This is not a FITS file at all, just some text with a .fit name.\n";
    std::vector<std::uint8_t> textovy;
    while (textovy.size() < 6000) textovy.insert(textovy.end(), text.begin(), text.end());
    return {
        {"truncated data", Zkraceny(obraz16.BezVyplneDat().Bajty(), 1), kPoskozeny},
        {"truncated inside the header", Zkraceny(dlouhaHlavicka.Bajty(), dlouhaHlavicka.Bajty().size() - 4000), kPoskozeny},
        {"header without END", FitsFixture::Obraz(8, 2, 2).BezEnd().Bajty(), kPoskozeny},
        {"huge NAXIS", FitsFixture::Obraz(16, 777777701, 1000).Data({1, 2, 3, 4}).Bajty(), kPoskozeny},
        {"product overflows 64 bits", FitsFixture::Obraz(64, 4294967296ull, 4294967296ull).Data({1}).Bajty(), kPoskozeny},
        {"NAXIS1 too long for its digits", FitsFixture::Obraz(8, 1, 1).Karta("NAXIS1", "99999999999999999999999").Bajty(), kPoskozeny},
        {"zero NAXIS1", FitsFixture::Obraz(8, 0, 5).Bajty(), kPoskozeny},
        {"cube announcing more planes than stored", FitsFixture::Obraz(8, 10, 10, 255).Data(std::vector<std::uint8_t>(300, 1)).Bajty(), kPoskozeny},
        {"text file with a FITS name", textovy, kPoskozeny},
        {"empty file", {}, kPoskozeny},
        {"NaN-filled float data", FitsFixture::Obraz(-32, 64, 64).Data(nanData).Bajty(), kNacteno},
    };
}

} // namespace kveldor::test
